#include "exchange_fixture.h"

#include "app/main_window.h"
#include "exchange/import/adif_importing_window.h"
#include "exchange/import/adif_preview_window.h"
#include "exchange/import/cabrillo_importing_window.h"
#include "exchange/import/cabrillo_preview_window.h"
#include "platform/string_grid.h"
#include "platform/worker.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QThread>

void ExchangeTest::SetUp()
{
    LogBookTest::SetUp();
    createLog(NewLog{});
    dialogs->clear();
}

bool ExchangeTest::espera(const std::function<bool()> &condicion, int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion()) {
        if (reloj.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void ExchangeTest::clic(QWidget *w)
{
    // A check or radio box answers on its mark and caption, not across its whole width.
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    else
        QTest::mouseClick(w, Qt::LeftButton);
}

QString ExchangeTest::fichero(const QString &nombre, const QByteArray &bytes) const
{
    const QString ruta = homePath(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return ruta;
}

QByteArray ExchangeTest::contenido(const QString &ruta) const
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ExchangeTest::abreAdif(const QString &ruta)
{
    dialogs->answerPath(ruta);
    dialogs->onModal([](QWidget *w) {
        w->show();
        return 0;
    });
    Form1->ImportarADIF1->trigger();
    return espera([] { return Worker::running() == 0 && !Form38->isVisible(); }) && Form6->isVisible();
}

bool ExchangeTest::abreCabrillo(const QString &ruta)
{
    dialogs->answerPath(ruta);
    dialogs->onModal([](QWidget *w) {
        w->show();
        return 0;
    });
    Form1->ImportarCabrillo1->trigger();
    return espera([] { return Worker::running() == 0 && Form10->isVisible(); });
}

bool ExchangeTest::importa(ImportPreviewWindow *vista)
{
    clic(vista->SpeedButton2);
    return espera([vista] { return !vista->isVisible() && !Form38->isVisible() && !Form40->isVisible(); });
}

QList<QStringList> ExchangeTest::qsos()
{
    QList<QStringList> out;
    const GridModel *g = Form1->StringGrid1->Model();
    for (int r = 1; r < g->RowCount() - 1; ++r)
        out << g->Rows(r);
    return out;
}
