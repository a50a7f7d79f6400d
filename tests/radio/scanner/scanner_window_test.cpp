/*
 * Drives the SmartScan window (Form11) from the outside, on the DigitalFixture's window, main
 * modem, `other` station and `air`. ScannerWindowTest installs a test clock before the window
 * opens, stops the window's own timer, and steps the sweep by hand, so every hold and hit happens
 * at a known simulated time. The tests read the hits list in Memo4, whose lines are four fields
 * joined by " | ", and act on it through the buttons, the mode box, double clicks and the log
 * book. ReporterWindowTest adds a local IPFIX collector and the config keys the reporter reads, so
 * the PSKReporter messages a CQ macro or a logged contact sends can be checked field by field.
 */
#include "app/main_window.h"
#include "core/geo/station_window.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "radio/digital/digital_window.h"
#include "radio/digital/macro_editor_window.h"
#include "radio/modem/tmmvari.h"
#include "radio/modem/txmmvview.h"
#include "radio/pskreporter/psk_reporter.h"
#include "radio/rig/rig_outlets.h"
#include "support/digital_fixture.h"
#include "support/ipfix_collector.h"
#include "support/qstring_print.h"
#include "support/url_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

class ScannerWindowTest : public DigitalFixture
{
protected:
    void SetUp() override
    {
        DigitalFixture::SetUp();
        // Installed before any window is opened, so every time the window stamps comes from
        // `clock`, which only tick() moves.
        Form11->setClock([this] { return clock; });
    }
    // Opens the window with the sweep driven by the test: the air and the clock
    // advance together, one 21 ms tick at a time.
    void open()
    {
        openWindow();
        // A one-day interval keeps the real timer from ever firing in a test, so only tick() steps
        // the sweep.
        Form11->ScanTimer->setInterval(24 * 3600 * 1000);
    }
    void tick()
    {
        // Air first, so the scanner modems have the newest 21 ms of audio before the step reads
        // them; 21 ms is the interval the window gives its own timer.
        run(0.021);
        clock = clock.addMSecs(21);
        Form11->ScanTimerTimer();
    }
    // The other station calls CQ over and over.
    void callCq(int hz)
    {
        tuneOther(4, 31.25, hz);
        otherText = "CQ CQ DE XX1ABC XX1ABC K\r";
        // Drops any handler an earlier call connected; otherwise each character request would be
        // answered twice.
        QObject::disconnect(&other, &TMMVARI::OnGetTxChar, nullptr, nullptr);
        QObject::connect(&other, &TMMVARI::OnGetTxChar, [this] {
            other.SendText(otherText.mid(otherNext, 1));
            // Wraps to the start, so the CQ repeats for as long as the station sends: the text has
            // 25 characters, and after index 24, the "\r", the next is 0.
            otherNext = (otherNext + 1) % int(otherText.size());
        });
        // Noise for 0 dB S/N against a mean signal power of 0.125.
        air.setNoise(kjz::modem::LoopbackChannel::noiseForSnr(0.125, 0));
        other.set_bTX(true);
    }
    // An empty log book on 40M with the date and time typed by hand.
    void openLog()
    {
        QDir().mkpath(homePath("logs"));
        rutagrd = homePath("logs/prueba.grd");
        Form1->BorraLog();
        Form1->Panel3->setEnabled(true);
        Form1->CheckBox1->setChecked(false);
        // setChecked does not emit clicked, so the box's click handler is run by hand to apply the
        // unchecked state.
        Form1->CheckBox1Click();
        Form1->MaskEdit2->setText("2024/03/05");
        Form1->MaskEdit1->setText("10:07");
        Form1->ComboBox1->setCurrentText("40M");
    }
    void logContact(const QString &call, const QString &freq, const QString &locator)
    {
        Form1->Edit4->setText(freq);
        Form1->gridsquare = locator;
        Form1->Edit1->setText(call);
        Form1->Edit2->setText("599");
        Form1->Edit3->setText("599");
        // Stores the contact as the next grid row; the first contact lands in row 1.
        Form1->SpeedButton1->click();
    }
    QString hits() const { return Form11->Memo4->toPlainText(); }
    void doubleClickLine(int line)
    {
        const QTextBlock block = Form11->Memo4->document()->findBlockByNumber(line);
        QTextCursor c(block);
        const QRect r = Form11->Memo4->cursorRect(c);
        // The cursor rectangle marks the start of the line; 20 px to the right puts the double
        // click on the line's text.
        QTest::mouseDClick(Form11->Memo4->viewport(), Qt::LeftButton, {}, r.center() + QPoint(20, 0));
    }
    // A fixed UTC start, so the times in hit lines do not depend on when the test runs.
    QDateTime clock = QDateTime(QDate(2026, 12, 12), QTime(14, 5), Qt::UTC);
};

TEST_F(ScannerWindowTest, ControlsAndLifeCycle)
{
    EXPECT_TRUE(Form11->BtnSCN->isChecked());
    EXPECT_EQ(Form11->BtnSCN->text(), "STSCN");
    EXPECT_EQ(Form11->BtnSCN->toolTip(), "Activa/Desactiva SmartScan");
    EXPECT_EQ(Form11->SpeedButton17->text(), "RESET");
    EXPECT_EQ(Form11->SpeedButton17->toolTip(), "Reiniciar SmartScan");
    EXPECT_EQ(Form11->SpeedButton18->text(), "HITS ");
    EXPECT_TRUE(Form11->SpeedButton18->isChecked());
    EXPECT_EQ(Form11->SpeedButton18->toolTip(), "Activar aviso visual SmartScan");
    EXPECT_TRUE(Form11->Memo4->isReadOnly());
    EXPECT_FALSE(Form11->ScanTimer->isActive()) << "nothing sweeps before the window is used";
    EXPECT_FALSE(Form11->VARI2->bActive());

    // Text put in before opening shows that opening empties the list.
    Form11->Memo4->setPlainText("old");
    openWindow();
    EXPECT_EQ(hits(), "");
    EXPECT_TRUE(Form11->ScanTimer->isActive());
    EXPECT_EQ(Form11->ScanTimer->interval(), 21);
    EXPECT_TRUE(Form11->VARI2->bActive());
    EXPECT_FALSE(Form11->VARI2->bNET());
    EXPECT_EQ(Form11->VARI2->wRxCarrier(), 0);
    EXPECT_EQ(Form11->VARI3->wRxCarrier(), 1500);
    // The bar takes half the spectrum view's width, never less than 10 px.
    EXPECT_EQ(Form11->ProgressBar1->width(), qMax(10, Form11->VIEW->width() / 2));
    // openWindow() started the real timer; it is slowed here as open() does, so the ticks below
    // are the only steps.
    Form11->ScanTimer->setInterval(24 * 3600 * 1000);
    for (int i = 0; i < 40; ++i)
        tick();
    // 40 steps of 5 Hz from 0.
    EXPECT_EQ(Form11->VARI2->wRxCarrier(), 200);
    EXPECT_EQ(Form11->ProgressBar1->value(), 200);
    // The upper scanner's bar reads 200 as well, though its scanner started at 1500 Hz.
    EXPECT_EQ(Form11->ProgressBar2->value(), 200);

    // RESET: back to the bottom, the hits stay.
    Form11->MarkFreqIgnored(700, 180);
    Form11->AddScanHit("XX1ABC", 1230, 2);
    QTest::mouseClick(Form11->SpeedButton17, Qt::LeftButton);
    EXPECT_TRUE(Form11->FLastFreqHit.isEmpty());
    EXPECT_EQ(Form11->VARI2->wRxCarrier(), 0);
    EXPECT_EQ(Form11->Scanner3.CurHz, 1500);
    EXPECT_TRUE(hits().endsWith("| XX1ABC | 1230 Hz | VARI2"));
    EXPECT_TRUE(Form11->ScanTimer->isActive());

    // A mode change empties the hits and the buckets and copies the mode.
    Form11->MarkFreqIgnored(700, 180);
    Form11->CBMode->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the user's choice is signalled by hand.
    emit Form11->CBMode->activated(1);
    EXPECT_EQ(hits(), "");
    EXPECT_TRUE(Form11->FLastFreqHit.isEmpty());
    // Index 1 gives 300 Hz buckets.
    EXPECT_EQ(Form11->FFreqBucketHz, 300);
    EXPECT_EQ(Form11->VARI2->wMode(), Form11->VARI->wMode());
    EXPECT_EQ(Form11->VARI3->wMode(), Form11->VARI->wMode());

    // The rig's new frequency empties the hits and ends the flash.
    Form11->AddScanHit("XX1ABC", 1230, 2);
    // What the rig's outlets call on a new frequency.
    rigOutlets().limpiaHits();
    EXPECT_EQ(hits(), "");
    EXPECT_NE(Form11->Memo4->palette().color(QPalette::Base), QColor(0, 255, 0));

    // Off: stopped, emptied, hidden; on again: sweeping from the bottom.
    Form11->AddScanHit("XX1ABC", 1230, 2);
    QTest::mouseClick(Form11->BtnSCN, Qt::LeftButton);
    EXPECT_FALSE(Form11->ScanTimer->isActive());
    EXPECT_FALSE(Form11->VARI2->bActive());
    EXPECT_FALSE(Form11->Memo4->isVisible());
    EXPECT_EQ(hits(), "");
    EXPECT_EQ(Form11->ProgressBar1->value(), 1499);
    QTest::mouseClick(Form11->BtnSCN, Qt::LeftButton);
    EXPECT_TRUE(Form11->ScanTimer->isActive());
    EXPECT_TRUE(Form11->Memo4->isVisible());
    EXPECT_EQ(Form11->ProgressBar1->value(), 0);

    Form11->close();
    EXPECT_FALSE(Form11->ScanTimer->isActive());
    EXPECT_FALSE(Form11->VARI2->bActive());
    EXPECT_FALSE(Form11->VARI3->bActive());
}

TEST_F(ScannerWindowTest, FlashFollowsTheHitsButtonAndEndsOnAClick)
{
    open();
    const QColor normal = Form11->Memo4->palette().color(QPalette::Base);
    Form11->AddScanHit("XX1ABC", 1230, 2);
    EXPECT_EQ(Form11->Memo4->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_EQ(Form11->Memo4->palette().color(QPalette::Text), QColor(Qt::black));
    // Any click in the list ends the flash.
    QTest::mouseClick(Form11->Memo4->viewport(), Qt::LeftButton);
    EXPECT_EQ(Form11->Memo4->palette().color(QPalette::Base), normal);
    Form11->AddScanHit("XX2BBB", 2100, 3);
    // Unchecking HITS ends the flash at once and keeps later hits from starting it.
    QTest::mouseClick(Form11->SpeedButton18, Qt::LeftButton);
    EXPECT_FALSE(Form11->FMemo4FlashEnabled);
    EXPECT_EQ(Form11->Memo4->palette().color(QPalette::Base), normal);
    Form11->AddScanHit("XX3CCC", 700, 2);
    EXPECT_EQ(Form11->Memo4->palette().color(QPalette::Base), normal);
}

TEST_F(ScannerWindowTest, FindsTheStationAndADoubleClickTakesIt)
{
    open();
    callCq(1230);
    // Stops at the first hit, or after 60 s of simulated air.
    for (int i = 0; i < 60000 / 21 && hits().isEmpty(); ++i)
        tick();
    ASSERT_FALSE(hits().isEmpty());
    // A hit line: the time shown in Form1's Label33, the call, the frequency as "NNNN Hz", and the
    // scanner modem's name.
    const QStringList parts = hits().split(" | ");
    ASSERT_EQ(parts.size(), 4) << hits().toStdString();
    EXPECT_EQ(parts[0], Form1->Label33->text());
    EXPECT_EQ(parts[1], "XX1ABC");
    // chopped(3) drops " Hz", leaving the number.
    const int hz = parts[2].chopped(3).toInt();
    EXPECT_NEAR(hz, 1230, 10);
    EXPECT_EQ(parts[3], "VARI2");
    EXPECT_EQ(Form11->Memo4->palette().color(QPalette::Base), QColor(0, 255, 0));

    // Filled in so the double click can be seen to clear them.
    Form11->Edit3->setText("Pepe");
    Form1->Edit5->setText("12");
    doubleClickLine(0);
    EXPECT_EQ(Form11->VARI->wRxCarrier(), hz);
    EXPECT_EQ(Form11->Edit2->text(), "XX1ABC");
    EXPECT_EQ(Form1->Edit1->text(), "XX1ABC");
    EXPECT_EQ(Form11->Edit3->text(), "");
    EXPECT_EQ(Form1->Edit5->text(), "");
    EXPECT_NE(Form11->Edit2->palette().color(QPalette::Text), QColor(Qt::red));

    // Logged, the same station is a dupe the next time it is taken.
    openLog();
    logContact("XX1ABC", "7.042", "");
    ASSERT_EQ(Form1->StringGrid1->Cells(1, 1), "XX1ABC");
    // Emptied so the second double click fills it again and its colour is chosen anew against the
    // log.
    Form11->Edit2->clear();
    doubleClickLine(0);
    EXPECT_EQ(Form1->SpeedButton1->text(), "DUPE!");
    EXPECT_EQ(Form11->Edit2->palette().color(QPalette::Text), QColor(Qt::red));

    // A line that is not a hit changes nothing.
    Form11->Memo4->appendPlainText("sin separadores");
    Form11->VARI->set_wRxCarrier(1000);
    EXPECT_EQ(Form11->VARI->wRxCarrier(), 1000);
    doubleClickLine(1);
    // The click did move the cursor there; only the carrier is left as it was.
    EXPECT_EQ(Form11->Memo4->textCursor().block().text(), "sin separadores");
    EXPECT_EQ(Form11->VARI->wRxCarrier(), 1000);
}

TEST_F(ScannerWindowTest, TheUpperScannerFindsAStationAbove1500)
{
    open();
    callCq(2100);
    for (int i = 0; i < 60000 / 21 && hits().isEmpty(); ++i)
        tick();
    // Matches any frequency from 2100 to 2199 Hz.
    EXPECT_TRUE(hits().contains("| XX1ABC | 21")) << hits().toStdString();
    EXPECT_TRUE(hits().endsWith("VARI3")) << hits().toStdString();
}

TEST_F(ScannerWindowTest, ASingleShortCqMetNearItsEndIsListedOnce)
{
    // One CQ of about 10 s at 1800 Hz, S/N +10 dB in 2500 Hz, starting just
    // after the upper sweep has passed it: the sweep comes back to it only
    // in the over's last second, and the hold reads it from its start.
    open();
    tuneOther(4, 31.25, 1800);
    air.setNoise(kjz::modem::LoopbackChannel::noiseForSnr(0.125, 10));
    // Waits until the upper sweep is above 1900 Hz and climbing, so the station at 1800 Hz is
    // already behind it.
    for (int i = 0; i < 60000 / 21 && !(Form11->Scanner3.CurHz > 1900 && Form11->Scanner3.Direction > 0); ++i)
        tick();
    otherText = "CQ CQ DE XX1ABC XX1ABC K ";
    otherNext = 0;
    other.set_bTX(true);
    // Asking for receive at once makes the station send its text once and then stop, as checked
    // below.
    other.set_bReqRX(true);
    QDateTime stop;
    for (int i = 0; i < 50000 / 21; ++i) {
        tick();
        // Only the first hold is recorded; its time shows that the sweep stopped on the station at
        // all.
        if (!stop.isValid() && Form11->Scanner3.State == ssHold)
            stop = clock;
    }
    ASSERT_TRUE(stop.isValid());
    EXPECT_FALSE(other.bTX());
    // One line only: the station was not listed twice.
    const QStringList lines = hits().split(u'\n');
    ASSERT_EQ(lines.size(), 1) << hits().toStdString();
    const QStringList parts = lines[0].split(" | ");
    ASSERT_EQ(parts.size(), 4) << hits().toStdString();
    EXPECT_EQ(parts[1], "XX1ABC");
    EXPECT_NEAR(parts[2].chopped(3).toInt(), 1800, 5);
    EXPECT_EQ(parts[3], "VARI3");
}

TEST_F(ScannerWindowTest, NoStepWhileTheMainModemSends)
{
    open();
    for (int i = 0; i < 10; ++i)
        tick();
    // Where the lower sweep stands before the main modem sends.
    const int at = Form11->VARI2->wRxCarrier();
    setMacro(2, "<TX>CQ CQ CQ DE XX9ZZZ XX9ZZZ K");
    Form11->macroClick(2);
    ASSERT_TRUE(Form11->VARI->bTX());
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(Form11->VARI2->wRxCarrier(), at);
    Form11->BtnTXClick();
    runUntilReceiving();
    tick();
    // One tick after the main modem is back on receive, the sweep moves its usual 5 Hz.
    EXPECT_EQ(Form11->VARI2->wRxCarrier(), at + 5);
}

class ReporterWindowTest : public ScannerWindowTest
{
protected:
    void SetUp() override
    {
        ScannerWindowTest::SetUp();
        PskReporter::Timing t;
        // Reports go out after 200 ms, so the collector's waits and the 500 ms pauses below are
        // long enough.
        t.sendIntervalMs = 200;
        PskReporter::instance().setTiming(t);
        const QString ini = programPath("config.ini");
        // Points the reporter at the local collector's port, with the own call, locator and
        // antenna it sends.
        Form1->grabakey(ini, "PSKReporterServidor", "127.0.0.1");
        Form1->grabakey(ini, "PSKReporterPuerto", QString::number(collector.port()));
        Form1->grabakey(ini, "Callsign", "XX9ZZZ");
        Form1->grabakey(ini, "Locator", "IN80");
        Form1->grabakey(ini, "Antena", "Dipolo");
        // The call and locator fields the window reads; clearing Edit2 later shows a CQ without a
        // call is not reported.
        Form3->Edit2->setText("XX9ZZZ");
        Form3->Edit7->setText("IN80");
    }
    void TearDown() override
    {
        // Stops the reporter and restores its default timing, so no later test is affected.
        ReporterUninitialize();
        PskReporter::instance().setTiming({});
        ScannerWindowTest::TearDown();
    }
    IpfixCollector collector;
};

TEST_F(ReporterWindowTest, CqMacroReportsTheOwnStation)
{
    open();
    EXPECT_EQ(Form11->CheckBox1->toolTip(), "Activar envío de datos a PSKReporterMap...");
    ASSERT_TRUE(PskReporter::instance().started());
    // 7.042 in this field becomes 7042000 Hz in the report.
    Form1->Edit4->setText("7.042");
    setMacro(2, "<TX>CQ CQ DE <MIINDI> K<RX>");
    Form11->macroClick(2);
    ASSERT_TRUE(collector.waitFor(1));
    const IpfixMessage &m = collector.messages[0];
    ASSERT_EQ(m.senders.size(), 1);
    EXPECT_EQ(m.senders[0].value("senderCallsign").toString(), "XX9ZZZ");
    EXPECT_EQ(m.senders[0].value("senderLocator").toString(), "IN80");
    EXPECT_EQ(m.senders[0].value("frequency").toULongLong(), 7042000u);
    // A CQ macro is sent with source 2; a logged contact, further down, with 1.
    EXPECT_EQ(m.senders[0].value("informationSource").toULongLong(), 2u);
    EXPECT_EQ(m.receivers[0].value("receiverCallsign").toString(), "XX9ZZZ");
    EXPECT_EQ(m.receivers[0].value("antennaInformation").toString(), "CQ de XX9ZZZ in IN80");
    runUntilReceiving();

    // Lower case, or no station call: no report.
    setMacro(3, "<TX>cq cq de <MIINDI> k<RX>");
    Form11->macroClick(3);
    runUntilReceiving();
    Form3->Edit2->clear();
    Form11->macroClick(2);
    runUntilReceiving();
    // Longer than the send interval: a report made by either macro would have arrived by now.
    QTest::qWait(500);
    EXPECT_EQ(collector.messages.size(), 1);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join("; ").toStdString();

    // Reporting switched off by hand: a CQ report is refused with the message.
    Form3->Edit2->setText("XX9ZZZ");
    QTest::mouseClick(Form11->CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(PskReporter::instance().started());
    // Called directly while reporting is off, to reach the refusal message.
    Form11->enviapskrporter("XX9ZZZ", "XX9ZZZ", "PSK", "7042000", "IN80", "IN80", "CQ de XX9ZZZ in IN80");
    EXPECT_EQ(dialogs->texts(), QStringList{"No se ha podido enviar el reporte a PSKReporterMap..."});
    QTest::mouseClick(Form11->CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(PskReporter::instance().started());
}

TEST_F(ReporterWindowTest, ContactLoggedWithTheWindowShowing)
{
    open();
    openLog();
    // "7030" in this field becomes 7030000 Hz in the report.
    logContact("XX1ABC", "7030", "JN11");
    ASSERT_TRUE(collector.waitFor(1));
    const IpfixMessage &m = collector.messages[0];
    ASSERT_EQ(m.senders.size(), 1);
    EXPECT_EQ(m.senders[0].value("senderCallsign").toString(), "XX1ABC");
    EXPECT_EQ(m.senders[0].value("frequency").toULongLong(), 7030000u);
    EXPECT_EQ(m.senders[0].value("senderLocator").toString(), "JN11");
    // A logged contact carries the antenna from the config as its receiver information, where a CQ
    // carries its own text.
    EXPECT_EQ(m.senders[0].value("informationSource").toULongLong(), 1u);
    EXPECT_EQ(m.receivers[0].value("receiverCallsign").toString(), "XX9ZZZ");
    EXPECT_EQ(m.receivers[0].value("antennaInformation").toString(), "Dipolo");

    // Reporting off: nothing is reported.
    QTest::mouseClick(Form11->CheckBox1, Qt::LeftButton);
    logContact("XX2BBB", "7030", "");
    EXPECT_EQ(Form1->StringGrid1->Cells(1, 2), "XX2BBB");
    QTest::qWait(500);
    EXPECT_EQ(collector.messages.size(), 1);
}

TEST_F(ReporterWindowTest, ServerThatDoesNotResolveIsToldAndTheBoxStays)
{
    // The .invalid domain is reserved and never resolves.
    Form1->grabakey(programPath("config.ini"), "PSKReporterServidor", "no-such-host.invalid");
    open();
    EXPECT_TRUE(Form11->CheckBox1->isChecked());
    // Waits up to 10 s, 500 times 20 ms, for the lookup to fail.
    for (int i = 0; i < 500 && dialogs->texts().isEmpty(); ++i)
        QTest::qWait(20);
    EXPECT_EQ(dialogs->texts(), QStringList{"No se ha podido acceder al PSKReporterMap..."});
    EXPECT_TRUE(Form11->CheckBox1->isChecked());
    EXPECT_TRUE(Form11->isVisible());
}

TEST_F(ReporterWindowTest, AbrirOpensTheMap)
{
    // Records the https links the window opens, so the test can check the map's address.
    UrlRecorder recorder("https");
    open();
    QTest::mouseClick(Form11->SpeedButton15, Qt::LeftButton);
    EXPECT_EQ(recorder.opened(), QStringList{"https://pskreporter.info/pskmap.html"});
}

} // namespace
