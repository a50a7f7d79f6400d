// Where the CQ scanner and the PSKReporter reports meet this window. Both come
// with their own work; until then the scanner stays still and nothing is reported.
#include "radio/digital/digital_window.h"

#include "app/styles.h"
#include "radio/modem/tmmvari.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

void TForm11::ScannerStart() {}

void TForm11::ScannerStop()
{
    ScanTimer->stop();
    VARI2->set_bActive(false);
    VARI3->set_bActive(false);
}

void TForm11::ScannerCopyMode()
{
    for (TMMVARI *m : {VARI2, VARI3}) {
        m->set_wMode(VARI->wMode());
        m->set_dblSpeed(VARI->dblSpeed());
    }
}

void TForm11::Memo4SetNormalColor()
{
    const QPalette estilo = QApplication::palette();
    QPalette p = Memo4->palette();
    p.setColor(QPalette::Base, activeStyleName() == u"Windows" ? estilo.color(QPalette::Base)
                                                               : estilo.color(QPalette::Window));
    p.setColor(QPalette::Text, estilo.color(QPalette::Text));
    Memo4->setPalette(p);
}

void TForm11::reporterInicia() {}

void TForm11::reporterPara() {}

void TForm11::enviapskrporter(const QString &, const QString &, const QString &, const QString &, const QString &,
                              const QString &, const QString &)
{
}
