/*
 * Tests the digital-modes window end to end. The modem is on, another station's modem sends and
 * receives over the loopback air, and the checks read the window's boxes, labels and colours and
 * the modem's own state. Timer slots such as Timer2Timer, Timer3Timer and Timer5Timer are called
 * by hand to step the window's periodic updates, while run() and runUntilReceiving() advance the
 * air between them. NoSoundCard replaces the audio device to reach the start-up error path.
 */
#include "support/digital_fixture.h"

#include "app/main_window.h"
#include "platform/memo.h"
#include "radio/digital/digital_window.h"
#include "radio/modem/shared_capture.h"
#include "radio/digital/indicators.h"
#include "radio/digital/macro_editor_window.h"
#include "radio/modem/audio_backend.h"
#include "radio/modem/txmmvview.h"
#include "support/qstring_print.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

class DigitalWindowTest : public DigitalFixture
{
protected:
    // Colour of the character at pos of a text box.
    static QColor colorAt(QPlainTextEdit *box, int pos)
    {
        QTextCursor c(box->document());
        // A cursor's charFormat is the format of the character before it, hence pos + 1.
        c.setPosition(pos + 1);
        return c.charFormat().foreground().color();
    }
};

// An audio backend whose start always fails with no input device and which never has output
// pending.
class NoSoundCard : public kjz::modem::AudioBackend
{
public:
    int start(kjz::modem::AudioClient *, bool) override { return kjz::modem::ErrNoInputDevice; }
    void stop() override {}
    int pendingOutput() const override { return 0; }
};

TEST_F(DigitalWindowTest, OpensFromTheMainWindowWithTheModemOn)
{
    EXPECT_FALSE(Form11->isVisible());
    EXPECT_EQ(Form11->windowTitle(), "Modos digitales");
    // Size, layout and list contents are checked before the window is first shown.
    EXPECT_EQ(Form11->minimumSize(), QSize(1075, 690));
    EXPECT_LE(Form11->layout()->minimumSize().width(), 1075) << "everything fits at the smallest";
    EXPECT_LE(Form11->layout()->minimumSize().height(), 690);
    EXPECT_EQ(Form11->CBMode->count(), 11);
    EXPECT_EQ(Form11->CBSpeed->currentText(), "31.25");
    EXPECT_EQ(Form11->Label9->text(), "--- dB");
    EXPECT_EQ(Form11->Label4->text(), "--");
    // esmgm is set to 1 so the check after opening shows that opening resets it to 0.
    Form1->esmgm = 1;
    openWindow();
    EXPECT_TRUE(Form11->isVisible());
    EXPECT_EQ(Form1->esmgm, 0);
    EXPECT_TRUE(Form11->VARI->bActive());
    EXPECT_EQ(Form11->BtnActive->text(), "&OFF Digi");
    EXPECT_EQ(Form1->Edit2->text(), "599");
    EXPECT_EQ(Form1->Edit3->text(), "599");
    EXPECT_EQ(Form1->ComboBox2->currentText(), "PSK");
    EXPECT_EQ(Form11->BtnTX->text(), "TX") << "the first tick leaves the modem receiving";
    EXPECT_FALSE(Form11->BtnTX->isEnabled());
    // The gain starts at 16383. After the slider moves to 1000, Timer5Timer pushes the new level
    // and 31767 is read back.
    EXPECT_EQ(Form11->VARI->wModGain(), 16383);
    Form11->TrackBar3->setValue(1000);
    Form11->Timer5Timer();
    EXPECT_EQ(Form11->VARI->wModGain(), 31767) << "the top of the slider is full level";
}

TEST_F(DigitalWindowTest, ModeAndSpeedLists)
{
    openWindow();
    Form11->CBMode->setCurrentIndex(2);
    Form11->CBModeChange();
    // FFreqBucketHz follows the mode: 100 for RTTY/U and BPSK, 300 for RTTY/L at index 1.
    EXPECT_EQ(Form11->FFreqBucketHz, 100) << "RTTY/U keeps the width";
    EXPECT_EQ(Form1->ComboBox2->currentText(), "RTTY");
    EXPECT_EQ(Form11->CBSpeed->currentText(), "45.45");
    Form11->CBMode->setCurrentIndex(1);
    Form11->CBModeChange();
    EXPECT_EQ(Form11->FFreqBucketHz, 300);
    Form11->CBMode->setCurrentIndex(0);
    Form11->CBModeChange();
    Form11->CBSpeed->setCurrentIndex(3);
    Form11->CBSpeedChange();
    // Index 3 of the BPSK speed list is 62.5.
    ASSERT_DOUBLE_EQ(Form11->VARI->dblSpeed(), 62.5);
    Form11->CBMode->setCurrentIndex(4);
    Form11->CBModeChange();
    // Mode index 4 sets modem mode 8, and the speed chosen under BPSK carries over.
    EXPECT_EQ(Form11->VARI->wMode(), 8);
    EXPECT_EQ(Form11->CBSpeed->currentText(), "62.5") << "the modem keeps its speed and the list shows it";
    EXPECT_DOUBLE_EQ(Form11->VARI->dblSpeed(), 62.5);
    EXPECT_EQ(Form1->ComboBox2->currentText(), "PSK");
    Form11->CBSpeed->setCurrentIndex(3);
    Form11->CBSpeedChange();
    // Index 3 of this mode's list is 15.625, and both VARI and VARI2 take it. Label14 shows it
    // after the next Timer3 tick.
    EXPECT_DOUBLE_EQ(Form11->VARI->dblSpeed(), 15.625);
    EXPECT_DOUBLE_EQ(Form11->VARI2->dblSpeed(), 15.625);
    Form11->Timer3Timer();
    EXPECT_EQ(Form11->Label14->text(), "15.625");
    Form11->CBMode->setCurrentIndex(0);
    Form11->CBModeChange();
    EXPECT_EQ(Form11->FFreqBucketHz, 100);
}

TEST_F(DigitalWindowTest, TheSpeedListShowsTheSpeedInUse)
{
    openWindow();
    // Opens the list with a click and picks the item with the keys, as an
    // operator does (arrows on the closed list pass through every mode).
    const auto pick = [](QComboBox *box, const QString &item) {
        const int to = box->findText(item);
        ASSERT_GE(to, 0) << item.toStdString();
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView *list = box->view();
        ASSERT_TRUE(list->isVisible());
        // The loop is bounded by the item count, so a row that cannot be reached stops the loop
        // instead of hanging, and the assert below reports it.
        for (int i = 0; i < box->count() && list->currentIndex().row() != to; ++i)
            QTest::keyClick(list, list->currentIndex().row() < to ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_EQ(box->currentIndex(), to);
    };
    // Each row: the mode picked, then the speed picked ("" none), and the speed
    // the list and the modem then show.
    const struct {
        // In steps with no speed picked, the mode change alone decides the speed. Both the list
        // text and the modem must then agree on it.
        const char *mode, *speed, *shown;
    } steps[] = {
        {"MFSK/U - MFSK (USB)", "15.625", "15.625"},
        {"BPSK - Standard bpsk", "", "15.625"},
        {"QPSK/U -Standard qpsk (USB)", "62.5", "62.5"},
        {"RTTY/U - RTTY BAUDOT (USB)", "", "75"},
        {"BPSK - Standard bpsk", "", "62.5"},
        {"MFSK/L - MFSK (LSB)", "", "62.5"},
    };
    for (const auto &step : steps) {
        pick(Form11->CBMode, step.mode);
        if (*step.speed)
            pick(Form11->CBSpeed, step.speed);
        EXPECT_EQ(Form11->CBSpeed->currentText(), step.shown) << step.mode;
        // QString::number writes 15.625, 62.5 and 75 in the same form as the list items, so the
        // list and the modem compare as strings.
        EXPECT_EQ(QString::number(Form11->VARI->dblSpeed()), step.shown) << step.mode;
    }
    // What the list shows after the change is what the modem reads.
    pick(Form11->CBMode, "MFSK/U - MFSK (USB)");
    pick(Form11->CBSpeed, "15.625");
    pick(Form11->CBMode, "BPSK - Standard bpsk");
    // The other station is tuned to the speed read from the list, so it decodes only if the modem
    // really uses that speed.
    tuneOther(4, Form11->CBSpeed->currentText().toDouble());
    otherSends("cq de dl2xyz k ");
    EXPECT_TRUE(received().contains("cq de dl2xyz k")) << received().toStdString();
}

TEST_F(DigitalWindowTest, AnotherStationsBpskAndRttyPrint)
{
    openWindow();
    // \b deletes the previous character: AB\bC prints AC, and the \b after the second line break
    // deletes that break, joining Z to AC.
    otherSends("CQ CQ de DL2XYZ\r\nAB\bC\r\n\bZ ");
    const QString rx = received();
    EXPECT_TRUE(rx.contains("CQ CQ de DL2XYZ\nACZ")) << rx.toStdString();
    const int pos = rx.indexOf("DL2XYZ");
    ASSERT_GE(pos, 0);
    EXPECT_EQ(colorAt(Form11->RichEdit1, pos), QColor(0x00, 0x80, 0x80)) << "teal while receiving";
    EXPECT_TRUE(Form11->Label4->text().endsWith("Hz"));

    Form11->RichEdit1->clear();
    Form11->CBMode->setCurrentIndex(2);
    Form11->CBModeChange();
    Form11->CBSpeed->setCurrentIndex(0);
    Form11->CBSpeedChange();
    // The other station is retuned to 45.45 baud to match the RTTY speed chosen above.
    tuneOther(6, 45.45);
    otherSends("RYRY CQ DE DL2XYZ K\r\n");
    EXPECT_TRUE(received().contains("CQ DE DL2XYZ K")) << received().toStdString();
}

TEST_F(DigitalWindowTest, MacroGoesOutOnceAndArrivesIdentically)
{
    openWindow();
    setMacro(2, "CQ de <MIINDI> <TX><RX>");
    // F1 in the send box fires macro 2. Only the text is queued, with its tags removed and
    // <MIINDI> expanded, while <TX> and <RX> make the modem send and then return.
    QTest::keyClick(Form11->RichEdit2, Qt::Key_F1);
    EXPECT_EQ(Form11->RichEdit2->toPlainText(), "CQ de EA1ABC \n");
    EXPECT_EQ(Form11->Panel26->palette().color(QPalette::Window), QColor(0xFF, 0, 0));
    EXPECT_TRUE(Form11->VARI->bTX());
    EXPECT_TRUE(Form11->VARI->bReqRX());
    // Label7 shows TX only once the transmission has started, so the loop waits up to 3 s.
    for (int i = 0; i < 30 && Form11->Label7->text() != "TX"; ++i)
        run(0.1);
    EXPECT_EQ(Form11->Label7->text(), "TX");
    EXPECT_EQ(Form11->Shape1->Color(), QColor(0xFF, 0, 0));
    // The send box turns red as the text goes.
    bool enCurso = false;
    for (int i = 0; i < 40 && !enCurso; ++i) {
        run(0.05);
        enCurso = colorAt(Form11->RichEdit2, 0) == QColor(0xFF, 0, 0);
    }
    EXPECT_TRUE(enCurso);
    // Position 11 is the call's last letter, not yet sent while the first letter already is.
    EXPECT_NE(colorAt(Form11->RichEdit2, 11), QColor(0xFF, 0, 0)) << "not sent yet";
    // Each Timer3 tick updates the TX button's enabled state: enabled while sending, disabled
    // again in receive.
    Form11->Timer3Timer();
    EXPECT_TRUE(Form11->BtnTX->isEnabled());
    ASSERT_TRUE(runUntilReceiving());
    EXPECT_EQ(otherReceived.count("CQ de EA1ABC"), 1) << otherReceived.toStdString();
    // Either line ending is accepted.
    EXPECT_TRUE(otherReceived.contains("CQ de EA1ABC \r\n") || otherReceived.contains("CQ de EA1ABC \n"));
    EXPECT_EQ(Form11->RichEdit2->toPlainText(), "");
    EXPECT_EQ(Form11->BtnTX->text(), "TX");
    EXPECT_EQ(Form11->Label7->text(), "RX");
    EXPECT_EQ(Form11->Shape1->Color(), QColor(0x00, 0xFF, 0x00));
    Form11->Timer3Timer();
    EXPECT_FALSE(Form11->BtnTX->isEnabled());
    EXPECT_EQ(Form11->Panel26->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x00));
}

TEST_F(DigitalWindowTest, TypedTextGoesOutInOrderAndEscapeStops)
{
    openWindow();
    QTest::keyClicks(Form11->RichEdit2, "TEST DE EA1ABC");
    Form11->BtnTXClick();
    for (int i = 0; i < 20; ++i)
        run(0.1);
    QTest::keyClicks(Form11->RichEdit2, " K");
    // With bReqRX set, text typed during the transmission must still go out, after the first part,
    // before the modem returns to receive.
    Form11->VARI->set_bReqRX(true);
    ASSERT_TRUE(runUntilReceiving());
    EXPECT_TRUE(otherReceived.contains("TEST DE EA1ABC K")) << otherReceived.toStdString();

    QTest::keyClicks(Form11->RichEdit2, "OTRA VEZ Y OTRA VEZ Y OTRA VEZ");
    Form11->BtnTXClick();
    run(2.0);
    ASSERT_TRUE(Form11->VARI->bTX());
    // Escape empties the send box, and the modem must be back in receive within 10 s.
    QTest::keyClick(Form11->RichEdit2, Qt::Key_Escape);
    EXPECT_EQ(Form11->RichEdit2->toPlainText(), "");
    ASSERT_TRUE(runUntilReceiving(10));
}

TEST_F(DigitalWindowTest, TuneCountsDownFromTwentyAndStops)
{
    openWindow();
    // Tune starts at 20. Each Timer2Timer shows one second less, and the twentieth tick stops the
    // timer and sends the modem back to receive.
    Form11->BtnTuneClick();
    EXPECT_TRUE(Form11->Timer2->isActive());
    run(0.5);
    EXPECT_TRUE(Form11->VARI->bTX());
    for (int s = 19; s >= 1; --s) {
        Form11->Timer2Timer();
        EXPECT_EQ(Form11->BtnTune->text(), QString::number(s));
    }
    EXPECT_TRUE(Form11->VARI->bTX());
    Form11->Timer2Timer();
    EXPECT_FALSE(Form11->Timer2->isActive());
    ASSERT_TRUE(runUntilReceiving(10));
    EXPECT_EQ(Form11->BtnTune->text(), "TUNE");
}

TEST_F(DigitalWindowTest, AClickOnTheWaterfallTunesToAWeakOffsetSignal)
{
    openWindow();
    tuneOther(4, 31.25, 1500);
    // The other station is 7 Hz off its 1500 Hz tune and under noise, so the text sent before the
    // click is not checked.
    air.setOffset(7);
    air.setNoise(kjz::modem::LoopbackChannel::noiseForSnr(0.05, 10));
    otherSends("NOT HEARD YET ");
    // xOf gives the waterfall column for 1507 Hz, and the click must tune the receiver to within
    // 15 Hz of it.
    const int x = Form11->VIEW->xOf(1507);
    QTest::mouseClick(Form11->VIEW, Qt::LeftButton, {}, QPoint(x, Form11->VIEW->height() / 2));
    EXPECT_NEAR(Form11->VARI->wRxCarrier(), 1507, 15);
    otherSends("PSE QSY TO MY FREQ DE DL2XYZ DL2XYZ K ");
    EXPECT_TRUE(received().contains("DL2XYZ")) << received().toStdString();
}

TEST_F(DigitalWindowTest, ANotchFromTheViewMenu)
{
    openWindow();
    int marcador = -1;
    // The operator picks "&Set Notch" while the menu is up.
    QTimer::singleShot(0, Form11, [&] {
        marcador = Form11->VIEW->wCursorFreq();
        Form11->SetNotch1->trigger();
        Form11->PopupMenu1->hide();
    });
    Form11->VIEWRMouseDown(1200);
    EXPECT_EQ(marcador, 1200);
    // After the menu closes, the cursor frequency is reset to 0 and exactly one notch, at 1200 Hz,
    // is set.
    EXPECT_EQ(Form11->VIEW->wCursorFreq(), 0);
    EXPECT_EQ(Form11->VARI->notchFrequencies(), std::vector<int>{1200});
    Form11->DeleteallNotches1Click();
    EXPECT_TRUE(Form11->VARI->notchFrequencies().empty());
}

TEST_F(DigitalWindowTest, NoSoundCardGivesTheErrorLineAndTheSwitchUp)
{
    // Captura builds the failing backend instead of a sound card before the window opens.
    Form11->Captura->setDevice([] { return std::make_unique<NoSoundCard>(); });
    Form1->ModosDigitalesClick();
    EXPECT_FALSE(Form11->VARI->bActive());
    EXPECT_FALSE(Form11->BtnActive->isChecked());
    EXPECT_EQ(Form11->BtnActive->text(), "&ON Digi");
    // The scanner's two modems tell it once, and the scanner is switched off.
    const QStringList lines = received().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << received().toStdString();
    for (const QString &line : lines)
        EXPECT_TRUE(line.startsWith("1  ")) << line.toStdString();
    EXPECT_FALSE(Form11->BtnSCN->isChecked());
    EXPECT_FALSE(Form11->ScanTimer->isActive());
    EXPECT_EQ(Form11->RichEdit2->toPlainText(), "");
    Form11->Timer3Timer();
    // A later Timer3 tick adds no line while the modem is off.
    EXPECT_EQ(received().count('\n'), 2) << "nothing more while off";
}

TEST_F(DigitalWindowTest, ClosingStopsEverythingAndStoresTheBounds)
{
    openWindow();
    // On close, CheckBox1 is stored under pskrmap, and the window's size under DigiWidth and
    // DigiHeight.
    Form11->CheckBox1->setChecked(false);
    Form11->resize(1100, 700);
    Form11->close();
    EXPECT_FALSE(Form11->VARI->bActive());
    EXPECT_EQ(Form11->BtnActive->text(), "&ON Digi");
    EXPECT_EQ(setting("pskrmap"), "false");
    EXPECT_EQ(setting("DigiWidth"), "1100");
    EXPECT_EQ(setting("DigiHeight"), "700");
    EXPECT_FALSE(Form11->Timer3->isActive());
    // PWR is written only when the main window closes after its question. The restart must restore
    // both the slider and the checkbox.
    Form11->TrackBar3->setValue(2000);
    Form1->ModosDigitalesClick();
    EXPECT_EQ(Form11->width(), 1100);
    dialogs->answerYes();
    Form1->close();
    EXPECT_EQ(setting("PWR"), "2000");
    EXPECT_EQ(setting("DigiWidth"), "1100");
    restartProgram();
    EXPECT_EQ(Form11->TrackBar3->value(), 2000);
    EXPECT_FALSE(Form11->CheckBox1->isChecked());
}

} // namespace
