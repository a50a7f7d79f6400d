// The CQ scanner's part of the digital-mode window: its two modems, the sweep
// timer, the HITS memo and its buttons.
#include "radio/digital/digital_window.h"

#include "app/main_window.h"
#include "app/styles.h"
#include "platform/guard.h"
#include "radio/modem/shared_capture.h"
#include "radio/modem/tmmvari.h"
#include "radio/scanner/cq_scanner.h"
#include "radio/scanner/rewindable_audio.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

void TForm11::ScannerSetup()
{
    Captura = std::make_unique<kjz::modem::SharedCapture>();
    VARI->setAudioBackend(Captura->endpoint());
    // The scanner modems keep what they heard, to read a station's over from
    // its start; each modem owns its audio end for as long as the window lives.
    for (auto [modem, scan] : {std::pair{VARI2, &m_scan2}, std::pair{VARI3, &m_scan3}}) {
        auto audio = std::make_unique<RewindableAudio>(Captura->endpoint(), kScannerAudioSeconds);
        *scan = MmvariScannerModem(modem, audio.get());
        modem->setAudioBackend(std::move(audio));
    }
    setHitHandler([this](const QString &call, int hz, int id) { AddScanHit(call, hz, id); });
    onEvent(VARI2, &TMMVARI::OnRxChar, this,
            [this](int nIndex, const QString &s, int wChar) { ScannerRxChar(VARI2, nIndex, s, wChar); });
    onEvent(VARI3, &TMMVARI::OnRxChar, this,
            [this](int nIndex, const QString &s, int wChar) { ScannerRxChar(VARI3, nIndex, s, wChar); });
    onEvent(VARI2, &TMMVARI::OnError, this, [this](int code) { scannerError(code); });
    onEvent(VARI3, &TMMVARI::OnError, this, [this](int code) { scannerError(code); });
    onEvent(ScanTimer, &QTimer::timeout, this, [this] { ScanTimerTimer(); });
    onEvent(BtnSCN, &QPushButton::clicked, this, [this] { BtnSCNClick(); });
    onEvent(SpeedButton17, &QPushButton::clicked, this, [this] { SpeedButton17Click(); });
    onEvent(SpeedButton18, &QPushButton::clicked, this, [this] { SpeedButton18Click(); });
    // Switched on; the sweep itself starts when the window is shown, so the
    // sound device stays closed until the window is used.
    BtnSCN->setChecked(true);
    Memo4->show();
    ProgressBar1->setValue(ProgressBar1->minimum());
    ProgressBar2->setValue(ProgressBar2->minimum());
}

void TForm11::scannerEvent(QObject *watched, QEvent *event)
{
    if (watched == Memo4 && event->type() == QEvent::FocusIn) {
        Memo4Enter();
    } else if (watched == Memo4->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            Memo4Click();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The caret to the line clicked, before the memo itself sees the click.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            Memo4->setTextCursor(Memo4->cursorForPosition(mouse->position().toPoint()));
            Memo4DblClick();
        }
    }
}

void TForm11::ScannerInit()
{
    TCqScanner::ScannerInit(m_scan2, m_scan3);
}

void TForm11::ScannerCopyMode()
{
    for (TMMVARI *m : {VARI2, VARI3}) {
        m->set_wMode(VARI->wMode());
        m->set_dblSpeed(VARI->dblSpeed());
    }
}

void TForm11::ScannerStart()
{
    // Switched off (by hand, or by a sound device that failed) it stays off.
    if (!BtnSCN->isChecked())
        return;
    ScannerInit();
    ScannerCopyMode();
    // The modems may have failed to start meanwhile.
    if (BtnSCN->isChecked())
        ScanTimer->start();
}

void TForm11::ScannerStop()
{
    ScanTimer->stop();
    m_scan2.stop();
    m_scan3.stop();
}

void TForm11::ScannerSwitch(bool on)
{
    if (on) {
        Memo4->show();
        ProgressBar1->setValue(ProgressBar1->minimum());
        ProgressBar2->setValue(ProgressBar2->minimum());
        ScannerStart();
    } else {
        ScannerStop();
        FLastFreqHit.clear();
        Memo4->clear();
        Memo4->hide();
        ProgressBar1->setValue(ProgressBar1->maximum());
        ProgressBar2->setValue(ProgressBar2->maximum());
    }
}

void TForm11::ScanTimerTimer()
{
    if (VARI->bTX())
        return;
    tick(false, m_scan2, m_scan3);
    ProgressBar1->setValue(std::clamp(VARI2->wRxCarrier(), ProgressBar1->minimum(), ProgressBar1->maximum()));
    ProgressBar2->setValue(std::clamp(VARI3->wRxCarrier() - 1500, ProgressBar2->minimum(), ProgressBar2->maximum()));
}

void TForm11::ScannerRxChar(TMMVARI *ASender, int nIndex, const QString &strChar, int)
{
    if (ASender == VARI2)
        TCqScanner::ScannerRxChar(Scanner2, m_scan2, nIndex, strChar);
    else if (ASender == VARI3)
        TCqScanner::ScannerRxChar(Scanner3, m_scan3, nIndex, strChar);
}

void TForm11::scannerError(int code)
{
    // Both modems fail together when the device does: one message.
    if (!BtnSCN->isChecked())
        return;
    BtnSCN->setChecked(false);
    ScannerStop();
    VARIError(code);
}

void TForm11::AddScanHit(const QString &call, int hz, int id)
{
    Memo4->appendPlainText(scanHitLine(Form1 ? Form1->Label33->text() : QString(), call, hz, id));
    if (FMemo4FlashEnabled) {
        QPalette p = Memo4->palette();
        p.setColor(QPalette::Base, QColor(0x00, 0xFF, 0x00));
        p.setColor(QPalette::Text, Qt::black);
        Memo4->setPalette(p);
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

void TForm11::BtnSCNClick()
{
    ScannerSwitch(BtnSCN->isChecked());
}

void TForm11::SpeedButton17Click()
{
    ScanTimer->stop();
    FLastFreqHit.clear();
    ScannerInit();
    ScannerCopyMode();
    if (BtnSCN->isChecked())
        ScanTimer->start();
}

void TForm11::SpeedButton18Click()
{
    FMemo4FlashEnabled = SpeedButton18->isChecked();
    if (!FMemo4FlashEnabled)
        Memo4SetNormalColor();
}

void TForm11::Memo4Click()
{
    Memo4SetNormalColor();
}

void TForm11::Memo4Enter()
{
    Memo4SetNormalColor();
}

void TForm11::Memo4DblClick()
{
    const auto hit = readScanHit(Memo4->textCursor().block().text());
    if (!hit)
        return;
    if (hit->hz > 0)
        VARI->set_wRxCarrier(hit->hz);
    if (hit->call.size() <= 2)
        return;
    limpiaContacto();
    if (Form1)
        Form1->Edit5->clear();
    empiezaContacto(hit->call);
    if (Form1 && Form1->SpeedButton1->text() == u"DUPE!")
        return;
    iniciaBusqueda();
}
