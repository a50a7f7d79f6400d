#include "support/rig_fixture.h"

#include "app/main_window.h"
#include "platform/radio_group.h"
#include "radio/omnirig/omnirig.h"
#include "radio/omnirig/rig_bits.h"
#include "radio/omnirig/rig_setup_dialog.h"
#include "radio/omnirig/rig_thread.h"
#include "radio/rig/ptt_choice_window.h"
#include "radio/rig/qt_serial_line.h"
#include "radio/rig/rig_panel.h"
#include "support/fake_serial_line.h"
#include "support/qstring_print.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

class PttChoiceTest : public RigPanelFixture
{
protected:
    PttChoiceTest() { createLater = true; }
};

TEST_F(PttChoiceTest, StoredChoiceIsReadAtCreationWithDefaultsForWhatIsMissing)
{
    const struct {
        const char *name;
        QStringList config;
        int choice;
        QString port;
        int line;
    } cases[] = {
        {"nothing stored", {}, 0, "", 0},
        {"empty keys", {"Transceiver=", "Comport=", "PortBool="}, 0, "", 0},
        {"serial on RTS", {"Transceiver=1", "Comport=/dev/ttyKJZ9", "PortBool=1"}, 1, "/dev/ttyKJZ9", 1},
        {"index from an older file", {"Transceiver=2", "Comport=3", "PortBool=0"}, 2, "", 0},
        {"out of range", {"Transceiver=7", "PortBool=x"}, 0, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(c.config);
        startProgram();
        EXPECT_EQ(Form12->windowTitle(), "Transceptor");
        EXPECT_EQ(Form12->RadioGroup1->title(), "Selección de Transceptor");
        EXPECT_EQ(Form12->RadioGroup1->ItemIndex(), c.choice);
        EXPECT_EQ(Form12->ComboBox1->currentText(), c.port);
        EXPECT_EQ(items(Form12->ComboBox1).last(), "") << "the empty item comes last";
        EXPECT_EQ(Form12->ComboBox2->currentIndex(), c.line);
        EXPECT_EQ(items(Form12->ComboBox2), (QStringList{"DTR", "RTS"}));
        AppFixture::TearDown();
        HomeFixture::SetUp();
    }
}

TEST_F(PttChoiceTest, AceptarStoresTheChoiceAndCancelarDiscardsIt)
{
    writeConfig({"Comport=/dev/ttyKJZ9"});
    startProgram();
    for (QAction *menu : {Form1->ConfigurarCAT1, Form1->Configuracion1}) {
        dialogs->onModal([](QWidget *w) {
            EXPECT_EQ(w, Form12);
            QTest::mouseClick(Form12->RadioGroup1->Button(1), Qt::LeftButton);
            Form12->ComboBox2->setCurrentIndex(1);
            QTest::mouseClick(Form12->Button2, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        menu->trigger();
        EXPECT_EQ(Form12->RadioGroup1->ItemIndex(), 0);
        EXPECT_EQ(Form12->ComboBox2->currentIndex(), 0);
        EXPECT_EQ(setting("Transceiver"), "");
    }
    dialogs->onModal([](QWidget *) {
        QTest::mouseClick(Form12->RadioGroup1->Button(1), Qt::LeftButton);
        Form12->ComboBox1->setCurrentText("/dev/ttyKJZ9");
        Form12->ComboBox2->setCurrentIndex(1);
        QTest::mouseClick(Form12->Button1, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    Form1->ConfigurarCAT1->trigger();
    EXPECT_EQ(setting("Transceiver"), "1");
    EXPECT_EQ(setting("Comport"), "/dev/ttyKJZ9");
    EXPECT_EQ(setting("PortBool"), "1");
    restartProgram();
    EXPECT_EQ(Form12->RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(Form12->ComboBox1->currentText(), "/dev/ttyKJZ9");
}

TEST_F(PttChoiceTest, ConfigurarCatChoosesTheHamlibRig)
{
    startProgram();
    dialogs->onModal([](QWidget *w) {
        auto *d = qobject_cast<RigSetupDialog *>(w);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        EXPECT_EQ(d->Model->currentData().toInt(), 2) << "rigctld by default";
        EXPECT_EQ(d->Port->text(), "localhost:4532");
        EXPECT_EQ(d->Speed->currentText(), "");
        d->Model->setCurrentIndex(d->Model->findData(1));
        d->Port->setText("/dev/ttyUSB0");
        d->Speed->setCurrentText("4800");
        QTest::mouseClick(d->Aceptar, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(Form12->Button3, Qt::LeftButton);
    EXPECT_EQ(setting("RigModel"), "1");
    EXPECT_EQ(setting("RigPort"), "/dev/ttyUSB0");
    EXPECT_EQ(setting("RigSpeed"), "4800");
}

TEST_F(PttChoiceTest, TheRigPanelOpensOnlyWithCatChosen)
{
    startProgram();
    QTest::mouseClick(Form1->SpeedButton5, Qt::LeftButton);
    EXPECT_FALSE(Form13->isVisible());
    EXPECT_EQ(Form13->OmniRig, nullptr);
}

TEST_F(PttChoiceTest, KeyingByEachChoice)
{
    startProgram();
    const struct {
        const char *name;
        int choice, line;
        bool refuseOpen, refuseRaise, refuseDrop;
        bool keyed, unkeyed;
        QStringList calls;
        int messages;
    } cases[] = {
        {"vox", 0, 0, false, false, false, true, true, {}, 0},
        {"dtr", 1, 0, false, false, false, true, true, {"open /dev/ttyKJZ0", "RTS 0", "DTR 1", "DTR 0", "close"}, 0},
        {"rts", 1, 1, false, false, false, true, true, {"open /dev/ttyKJZ0", "DTR 0", "RTS 1", "RTS 0", "close"}, 0},
        {"port will not open", 1, 0, true, false, false, false, true, {"open /dev/ttyKJZ0"}, 1},
        {"line will not rise", 1, 0, false, true, false, false, true,
         {"open /dev/ttyKJZ0", "RTS 0", "DTR 1", "DTR 0", "close"}, 1},
        {"unkey fails", 1, 0, false, false, true, true, false,
         {"open /dev/ttyKJZ0", "RTS 0", "DTR 1", "DTR 0", "close"}, 1},
        {"cat without a rig", 2, 0, false, false, false, true, true, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<FakeSerialLog>();
        log->refuseOpen = c.refuseOpen;
        log->refuseRaise = c.refuseRaise;
        log->refuseDrop = c.refuseDrop;
        Form12->usaPuertoSerie(std::make_unique<FakeSerialLine>(log));
        Form12->RadioGroup1->SetItemIndex(c.choice);
        Form12->ComboBox1->addItem("/dev/ttyKJZ0");
        Form12->ComboBox1->setCurrentText("/dev/ttyKJZ0");
        Form12->ComboBox2->setCurrentIndex(c.line);
        dialogs->clear();
        int answers = 0;
        bool keyed = false, unkeyed = false;
        Form12->teclea(true, [&](bool ok) {
            keyed = ok;
            ++answers;
        });
        if (keyed)
            Form12->teclea(false, [&](bool ok) {
                unkeyed = ok;
                ++answers;
            });
        else
            unkeyed = true;
        EXPECT_EQ(answers, keyed ? 2 : 1) << "answered at once";
        EXPECT_EQ(keyed, c.keyed);
        EXPECT_EQ(unkeyed, c.unkeyed);
        EXPECT_EQ(log->calls, c.calls);
        EXPECT_EQ(int(dialogs->texts().size()), c.messages) << dialogs->texts().join('|').toStdString();
    }
}

TEST_F(PttChoiceTest, AceptarClosesTheKeyingPort)
{
    startProgram();
    auto log = std::make_shared<FakeSerialLog>();
    Form12->usaPuertoSerie(std::make_unique<FakeSerialLine>(log));
    Form12->RadioGroup1->SetItemIndex(1);
    Form12->ComboBox1->addItem("/dev/ttyKJZ0");
    Form12->ComboBox1->setCurrentText("/dev/ttyKJZ0");
    Form12->teclea(true);
    Form12->Button1Click();
    EXPECT_EQ(log->calls, (QStringList{"open /dev/ttyKJZ0", "RTS 0", "DTR 1", "DTR 0", "close"}));
}

TEST_F(PttChoiceTest, KeyingByCatWritesTheRigsTransmitState)
{
    startProgram();
    chooseRig(1);
    ASSERT_TRUE(connectRig());
    const auto key = [](bool on) {
        int answer = -1;
        Form12->teclea(on, [&](bool ok) { answer = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer >= 0; }, 5000));
        return answer == 1;
    };
    const auto state = [] {
        int s = 0;
        Form13->OmniRig->Rig1->RequestTx([&](int st, const QString &) { s = st; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return s != 0; }, 5000));
        return s;
    };
    EXPECT_TRUE(key(true));
    EXPECT_EQ(state(), RigBit::Tx);
    EXPECT_TRUE(key(false));
    EXPECT_EQ(state(), RigBit::Rx);
}

TEST_F(PttChoiceTest, DisconnectAndProgramEndLeaveTheRigInReceive)
{
    startProgram();
    chooseServer();
    RigctlClient other(server->port());
    for (bool programEnd : {false, true}) {
        SCOPED_TRACE(programEnd ? "program end" : "disconnect");
        ASSERT_TRUE(connectRig());
        bool done = false;
        Form12->teclea(true, [&](bool) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
        EXPECT_EQ(other.command("t"), QStringList{"1"});
        if (programEnd) {
            restartProgram();
        } else {
            QTest::mouseClick(Form13->conecta, Qt::LeftButton);
            ASSERT_TRUE(RigThread::waitForAll(10000));
        }
        EXPECT_EQ(other.command("t"), QStringList{"0"});
    }
}

TEST(QtSerialLine, OpensADeviceAndReportsALineItCannotSet)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString device = QString::fromLatin1(::ptsname(master));

    QtSerialLine port;
    EXPECT_EQ(port.open(device), "");
    EXPECT_TRUE(port.isOpen());
    // A pseudo-terminal has no modem lines.
    EXPECT_NE(port.setLine(SerialLine::DTR, true), "");
    port.close();
    EXPECT_FALSE(port.isOpen());
    ::close(master);

    EXPECT_NE(port.open("/dev/ttyKJZ-none"), "");
    EXPECT_FALSE(port.isOpen());
}

} // namespace
