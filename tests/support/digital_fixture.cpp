#include "digital_fixture.h"

#include "app/main_window.h"
#include "core/logbook/log_book_window.h"
#include "radio/digital/digital_window.h"
#include "radio/digital/macro_editor_window.h"
#include "radio/modem/shared_capture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

void DigitalFixture::SetUp()
{
    RigPanelFixture::SetUp();
    other.setAudioBackend(air.endpoint());
    QObject::connect(&other, &TMMVARI::OnRxChar, [this](int, const QString &s, int) { otherReceived += s; });
    QObject::connect(&other, &TMMVARI::OnGetTxChar, [this] {
        if (otherNext < otherText.size())
            other.SendText(otherText.mid(otherNext++, 1));
    });
    tuneOther(4, 31.25);
    other.set_bNET(true);
    other.set_bActive(true);
}

void DigitalFixture::TearDown()
{
    other.set_bActive(false);
    RigPanelFixture::TearDown();
}

void DigitalFixture::openWindow()
{
    // The window's modems share one capture: the air stands in for the sound card.
    Form11->Captura->setDevice([this] { return air.endpoint(); });
    Form4->Edit3->setText("EA1ABC");
    Form1->ModosDigitalesClick();
    // The test drives the timers itself.
    for (QTimer *t : {Form11->Timer2, Form11->Timer3, Form11->Timer4, Form11->Timer5})
        t->setInterval(24 * 3600 * 1000);
    Form11->Timer3Timer();
    Form11->Timer5Timer();
}

void DigitalFixture::tuneOther(int mode, double speed, int carrier)
{
    other.set_wMode(mode);
    other.set_dblSpeed(speed);
    other.set_wRxCarrier(carrier);
}

void DigitalFixture::otherSends(const QString &text, double maxSeconds)
{
    otherText = text;
    otherNext = 0;
    other.set_bTX(true);
    other.set_bReqRX(true);
    for (double s = 0; s < maxSeconds && other.bTX(); s += 0.1)
        air.run(0.1);
    air.run(1.0);
}

bool DigitalFixture::runUntilReceiving(double maxSeconds)
{
    for (double s = 0; s < maxSeconds && Form11->VARI->bTX(); s += 0.1)
        air.run(0.1);
    air.run(1.0);
    return !Form11->VARI->bTX();
}

QString DigitalFixture::received() const
{
    return Form11->RichEdit1->toPlainText();
}

void DigitalFixture::setMacro(int k, const QString &text)
{
    Form14->macro(k)->setPlainText(text);
}
