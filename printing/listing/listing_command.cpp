#include "app/main_window.h"

#include "core/logbook/log_book_window.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/rtf/rtf_writer.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "printing/listing/log_listing.h"
#include "printing/listing/print_log_window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <atomic>

void TForm1::ImprimirLog1Click()
{
    // The rows as they are now; the log may change while the listing is made.
    const GridModel::Snapshot rows = StringGrid1->Model()->TakeSnapshot();
    const QStringList heading = listingHeading(Form4->Edit3->text(), Form4->Edit1->text(),
                                               QDateTime::currentDateTime());

    QProgressDialog progreso(QString::fromUtf8("Preparando el listado del log..."), QString(), 0, 100, this);
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(0);
    progreso.setValue(0);
    std::atomic<int> hecho{0};
    std::unique_ptr<QTextDocument> doc;
    QByteArray rtf;
    QThread *worker = QThread::create([&] {
        doc = buildListing(heading, rows, [&hecho](int v) { hecho = v; });
        rtf = writeRtf(*doc);
        // Fonts belong to the thread that uses them: the layout is made where the pages are drawn.
        doc->moveToThread(QCoreApplication::instance()->thread());
        hecho = 90;
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &progreso, [&] { progreso.setValue(hecho); });
    tick.start(50);
    worker->start();
    // Typing and clicks wait until the listing is made.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    tick.stop();
    progreso.setValue(100);

    const QString path = programPath("lista.rtf");
    QString error;
    if (!writeFileAtomic(path, rtf, &error))
        Dialogs::error("No se ha podido guardar " + path + ": " + error);
    Form18->RichEdit1 = std::shared_ptr<QTextDocument>(doc.release());
    Form18->RenderRichEdit();
    Dialogs::showModal(Form18);
}
