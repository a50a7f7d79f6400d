#include "printing/listing/listing_command.h"

#include "core/logbook/log_book_window.h"
#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "platform/paths.h"
#include "platform/rtf/rtf_writer.h"
#include "platform/text_file.h"
#include "printing/listing/log_listing.h"
#include "printing/listing/print_log_window.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTextDocument>

void imprimeLog(const GridModel &log, QWidget *parent)
{
    // The rows as they are now; the log may change while the listing is made.
    const GridModel::Snapshot rows = log.TakeSnapshot();
    const QStringList heading = listingHeading(Form4->Edit3->text(), Form4->Edit1->text(),
                                               QDateTime::currentDateTime());
    QProgressDialog progreso(QString::fromUtf8("Preparando el listado del log..."), QString(), 0, 100, parent);
    // Not modal: a modal progress dialog lets every pending event run, clicks included.
    progreso.setWindowModality(Qt::NonModal);
    progreso.setMinimumDuration(0);
    progreso.setValue(0);

    // Lines go in a slice at a time, each laid out at once, so the windows
    // repaint in between; typing and clicks wait until the listing is made.
    std::shared_ptr<QTextDocument> doc(listingDocument(heading));
    const int last = rows.RowCount() - 2;
    constexpr int kSlice = 2000;
    for (int first = 1; first <= last; first += kSlice) {
        appendListingLines(doc.get(), rows, first, qMin(first + kSlice - 1, last));
        doc->documentLayout()->pageCount();
        progreso.setValue(int(90LL * first / last));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const QString path = programPath("lista.rtf");
    QString error;
    if (!writeFileAtomic(path, writeRtf(*doc), &error))
        Dialogs::error("No se ha podido guardar " + path + ": " + error);
    progreso.setValue(100);
    Form18->RichEdit1 = doc;
    Form18->RenderRichEdit();
    Dialogs::showModal(Form18);
}
