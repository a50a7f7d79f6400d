/*
 * Tests how the digital window keys and unkeys the transmitter over each route chosen in the PTT
 * window. VOX changes only the label and the lamp. A serial line raises DTR or RTS through a fake
 * line that records every call, and CAT keys a rig through OmniRig. Failures to open or release
 * the serial line are shown by a dialog, and closing the program mid-over unkeys. sendOver is the
 * shared path: fill the send text, press TX, wait for the TX label, then request receive.
 */
#include "support/digital_fixture.h"

#include "app/main_window.h"
#include "platform/radio_group.h"
#include "radio/digital/digital_window.h"
#include "radio/digital/indicators.h"
#include "radio/digital/macro_editor_window.h"
#include "radio/omnirig/omnirig.h"
#include "radio/omnirig/rig_bits.h"
#include "radio/rig/ptt_choice_window.h"
#include "radio/rig/rig_panel.h"
#include "support/fake_serial_line.h"
#include "support/qstring_print.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class KeyingTest : public DigitalFixture
{
protected:
    void useSerial(int line)
    {
        serial = std::make_shared<FakeSerialLog>();
        Form12->usaPuertoSerie(std::make_unique<FakeSerialLine>(serial));
        Form12->RadioGroup1->SetItemIndex(1);
        if (Form12->ComboBox1->findText("/dev/ttyKJZ0") < 0)
            Form12->ComboBox1->addItem("/dev/ttyKJZ0");
        Form12->ComboBox1->setCurrentText("/dev/ttyKJZ0");
        Form12->ComboBox2->setCurrentIndex(line);
    }
    // A short over from the TX button; true when it went out and came back.
    bool sendOver()
    {
        // Waits up to one second (50 × 20 ms) for the modem to start transmitting, then up to 30
        // runs of 0.1 s for the TX label. The label and lamp are captured while keyed because both
        // are back at receive by the time this returns.
        Form11->RichEdit2->setPlainText("TEST");
        Form11->BtnTXClick();
        for (int i = 0; i < 50 && !Form11->VARI->bTX(); ++i)
            QTest::qWait(20);
        if (!Form11->VARI->bTX())
            return false;
        for (int i = 0; i < 30 && Form11->Label7->text() != "TX"; ++i)
            run(0.1);
        keyedLabel = Form11->Label7->text();
        keyedLamp = Form11->Shape1->Color();
        Form11->VARI->set_bReqRX(true);
        return runUntilReceiving();
    }
    int rigTx()
    {
        // Shared with the answer, which may come after a timed-out wait.
        auto estado = std::make_shared<int>(-1);
        // The value -1 marks that no answer has come yet; a wait that times out after 5 s returns
        // 0.
        Form13->OmniRig->Rig1->RequestTx([estado](int s, const QString &) { *estado = s; });
        return QTest::qWaitFor([estado] { return *estado >= 0; }, 5000) ? *estado : 0;
    }

    std::shared_ptr<FakeSerialLog> serial;
    QString keyedLabel;
    QColor keyedLamp;
};

TEST_F(KeyingTest, EachRouteKeysAndUnkeys)
{
    // The lamp is expected red while keyed and lime once the station is back in receive.
    const QColor rojo(0xFF, 0, 0), lima(0, 0xFF, 0);
    // Vox: the label and the lamp only.
    Form12->RadioGroup1->SetItemIndex(0);
    openWindow();
    ASSERT_TRUE(sendOver());
    EXPECT_EQ(keyedLabel, "TX");
    EXPECT_EQ(keyedLamp, rojo);
    EXPECT_EQ(Form11->Label7->text(), "RX");
    EXPECT_EQ(Form11->Shape1->Color(), lima);

    for (const int linea : {0, 1}) {
        SCOPED_TRACE(linea);
        useSerial(linea);
        ASSERT_TRUE(sendOver());
        const QString sube = linea ? "RTS" : "DTR", otra = linea ? "DTR" : "RTS";
        // Each over opens the port, holds the other line low, raises and drops the keyed line, and
        // closes the port again.
        EXPECT_EQ(serial->calls,
                  (QStringList{"open /dev/ttyKJZ0", otra + " 0", sube + " 1", sube + " 0", "close"}));
        EXPECT_EQ(keyedLabel, "TX");
        EXPECT_EQ(Form11->Label7->text(), "RX");
    }
}

TEST_F(KeyingTest, SerialFailuresAreShownAndNeverReadReceiveWhileKeyed)
{
    openWindow();
    useSerial(0);
    serial->refuseOpen = true;
    Form11->RichEdit2->setPlainText("TEST");
    Form11->BtnTXClick();
    // Up to twenty runs of 0.1 s are allowed for the modem to give up transmitting after the
    // refused open.
    for (int i = 0; i < 20 && Form11->VARI->bTX(); ++i)
        run(0.1);
    EXPECT_FALSE(Form11->VARI->bTX()) << "a port that will not open keeps the station in receive";
    EXPECT_EQ(Form11->Label7->text(), "RX");
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->texts().last().startsWith("No se puede activar el PTT"));

    dialogs->clear();
    serial->refuseOpen = false;
    // When only dropping the line fails, the over still ends and the port is still closed, but the
    // label stays at TX.
    serial->refuseDrop = true;
    ASSERT_TRUE(sendOver());
    EXPECT_EQ(Form11->Label7->text(), "TX") << "the unkey failed: not shown as receive";
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->texts().last().startsWith("No se ha podido liberar el PTT"));
    EXPECT_EQ(serial->calls.last(), "close");
}

TEST_F(KeyingTest, ClosingTheProgramWhileSendingUnkeysTheSerialLine)
{
    openWindow();
    useSerial(1);
    Form11->RichEdit2->setPlainText("UNA LARGA LLAMADA QUE NO ACABA A TIEMPO");
    Form11->BtnTXClick();
    for (int i = 0; i < 30 && Form11->Label7->text() != "TX"; ++i)
        run(0.1);
    ASSERT_TRUE(serial->calls.contains("RTS 1"));
    // The long text keeps the over going. Answering yes to the close prompt must leave the modem
    // stopped and inactive, with the serial calls ending in RTS dropped and the port closed.
    dialogs->answerYes();
    Form1->close();
    EXPECT_FALSE(Form11->VARI->bTX());
    EXPECT_FALSE(Form11->VARI->bActive());
    EXPECT_EQ(serial->calls.mid(serial->calls.size() - 2), (QStringList{"RTS 0", "close"}));
}

TEST_F(KeyingTest, CatKeysTheRigAndSetsTheSideband)
{
    // The rig is chosen but not connected, so the TX button and a macro containing <TX> are
    // refused with one dialog each.
    chooseRig(1);
    openWindow();
    dialogs->clear();
    Form11->RichEdit2->setPlainText("TEST");
    Form11->BtnTXClick();
    EXPECT_EQ(dialogs->texts(), QStringList{"Antes debe de abrir el control del CAT..."});
    EXPECT_FALSE(Form11->VARI->bTX());
    setMacro(2, "<TX>CQ<RX>");
    Form11->macroClick(2);
    EXPECT_EQ(dialogs->texts().size(), 2) << "macros check the CAT too";
    EXPECT_FALSE(Form11->VARI->bTX());

    ASSERT_TRUE(connectRig());
    // Mode rows 1 and 2 set the rig to LSB and USB, and each change is polled until the rig
    // reports it.
    for (const auto &[indice, banda] : {std::pair{1, RigBit::LSB}, std::pair{2, RigBit::USB}}) {
        Form11->CBMode->setCurrentIndex(indice);
        Form11->CBModeChange();
        EXPECT_TRUE(QTest::qWaitFor([b = banda] { return Form13->OmniRig->Rig1->Mode() == b; }, 3000));
    }
    Form11->RichEdit2->setPlainText("TEST");
    Form11->BtnTXClick();
    ASSERT_TRUE(QTest::qWaitFor([] { return Form11->VARI->bTX(); }, 5000)) << "both reads said receive";
    for (int i = 0; i < 30 && Form11->Label7->text() != "TX"; ++i)
        run(0.1);
    // rigTx asks the rig itself, so each check polls until the rig reports transmit, and then
    // receive after the release.
    EXPECT_TRUE(QTest::qWaitFor([this] { return rigTx() == RigBit::Tx; }, 5000));
    Form11->VARI->set_bReqRX(true);
    ASSERT_TRUE(runUntilReceiving());
    EXPECT_TRUE(QTest::qWaitFor([this] { return rigTx() == RigBit::Rx; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return Form11->Label7->text() == "RX"; }, 5000));
}

} // namespace
