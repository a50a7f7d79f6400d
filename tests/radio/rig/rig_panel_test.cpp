#include "support/rig_fixture.h"

#include "app/main_window.h"
#include "platform/radio_group.h"
#include "platform/status_bar.h"
#include "radio/rig/ptt_choice_window.h"
#include "platform/string_grid.h"
#include "radio/omnirig/omnirig.h"
#include "radio/omnirig/rig_bits.h"
#include "radio/omnirig/rig_thread.h"
#include "radio/rig/rig_bands.h"
#include "radio/rig/rig_panel.h"
#include "support/qstring_print.h"

#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QColor bgr(unsigned v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

QColor textColour(const QPushButton *b)
{
    return b->palette().color(QPalette::ButtonText);
}

// A drag of the marker from x to x + dx (relative to the marker), as the mouse does it.
void dragMarker(int x, int dx)
{
    QWidget *m = Form13->Shape4;
    const auto send = [m](QEvent::Type type, int at, Qt::MouseButtons buttons) {
        const QPointF local(at, 4);
        QMouseEvent e(type, local, m->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m, &e);
    };
    send(QEvent::MouseButtonPress, x, Qt::LeftButton);
    // The marker moves under the mouse: each move is relative to where it is now.
    const int steps = 5;
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, x + dx / steps, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, x, Qt::NoButton);
}

class RigPanelTest : public RigPanelFixture
{
protected:
    void SetUp() override
    {
        RigPanelFixture::SetUp();
        frecuenciarig = 0;
        // As with a log book open: the band selector and frequency box can be enabled.
        Form1->Panel3->setEnabled(true);
    }
};

TEST_F(RigPanelTest, APollShowsTheRigOnThePanelAndInTheMainWindow)
{
    const struct {
        qint64 hz;
        const char *band, *max, *min, *panel;
        int marker; // -1: not moved
        const char *mainFrequency;
    } cases[] = {
        {7150000, "40M", "7300", "7000", "7150.000", 216, "7.150"},
        {7042500, "40M", "7300", "7000", "7042.500", 67, "7.0425"},
        {7500000, "OUT", "7600", "7400", "7500.000", 216, "7.500"},
        {27999999, "11M", "27999", "26500", "27999.999", 424, "27.999999"},
        {28000000, "10M", "29700", "28000", "28000.000", 8, "28.000"},
        {5868000, "OUT", "5968", "5768", "5868.000", 216, "5.868"},
        {0, "OUT", "100", "-100", "0.000", -1, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hz);
        Form13->Shape4->move(100, Form13->Shape4->y());
        Form13->muestraLectura(c.hz, RigBit::USB);
        EXPECT_EQ(frecuenciarig, c.hz);
        EXPECT_EQ(Form13->Label1->text(), "USB");
        EXPECT_EQ(Form13->Label7->text(), c.band);
        EXPECT_EQ(Form13->Label10->text(), c.max);
        EXPECT_EQ(Form13->Label9->text(), c.min);
        EXPECT_EQ(Form13->Panel1->text(), c.panel);
        EXPECT_EQ(Form13->Shape4->x(), c.marker < 0 ? 100 : c.marker);
        EXPECT_EQ(Form1->ComboBox1->currentText(), c.band);
        EXPECT_EQ(Form1->Edit4->text(), c.mainFrequency);
        EXPECT_FALSE(Form1->ComboBox1->isEnabled());
        EXPECT_FALSE(Form1->Edit4->isEnabled());
    }
}

TEST_F(RigPanelTest, ABandTheSelectorLacksIsShownWhileTheRigIsOnIt)
{
    const int items = Form1->ComboBox1->count();
    Form1->ComboBox1->removeItem(Form1->ComboBox1->findText("60M"));
    Form1->ComboBox1->setCurrentText("20M");
    Form13->muestraLectura(5300000, RigBit::USB);
    EXPECT_EQ(Form1->ComboBox1->currentText(), "60M");
    Form13->muestraLectura(5310000, RigBit::USB);
    EXPECT_EQ(Form1->ComboBox1->count(), items) << "one temporary item at a time";
    Form13->muestraLectura(7500000, RigBit::USB);
    EXPECT_EQ(Form1->ComboBox1->currentText(), "OUT");
    Form13->muestraLectura(7100000, RigBit::USB);
    EXPECT_EQ(Form1->ComboBox1->currentText(), "40M");
    EXPECT_EQ(Form1->ComboBox1->count(), items - 1);
    EXPECT_EQ(Form1->ComboBox1->findText("OUT"), -1);
}

TEST_F(RigPanelTest, BandButtonsSetTheirOwnScaleAndShowTheRememberedFrequency)
{
    Form13->show();
    const struct {
        QPushButton *TForm13::*button;
        const char *band, *max, *min, *panel;
        int marker;
    } cases[] = {
        {&TForm13::SpeedButton24, "60M", "5410", "5250", "5868.000", 1615},
        {&TForm13::SpeedButton14, "6M", "54000", "50000", "51000.000", 112},
        {&TForm13::SpeedButton10, "40M", "7300", "7000", "7042.500", 67},
        {&TForm13::SpeedButton25, "11M", "27900", "26500", "27165.000", 206},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.band);
        QTest::mouseClick(Form13->*c.button, Qt::LeftButton);
        EXPECT_EQ(Form13->Label7->text(), c.band);
        EXPECT_EQ(Form13->Label10->text(), c.max);
        EXPECT_EQ(Form13->Label9->text(), c.min);
        EXPECT_EQ(Form13->Panel1->text(), c.panel);
        EXPECT_EQ(Form13->Shape4->x(), c.marker);
    }
    EXPECT_EQ(frecuenciarig, 0) << "a band button alone leaves the polled frequency";
}

TEST_F(RigPanelTest, StepsMoveTheMarkerAndKeepTheDisplayUntilThePoll)
{
    Form13->show();
    Form13->muestraLectura(7042500, RigBit::CW);
    const struct {
        QPushButton *TForm13::*button;
        qint64 hz;
    } steps[] = {{&TForm13::SpeedButton17, 7042600}, {&TForm13::SpeedButton16, 7042500},
                 {&TForm13::SpeedButton19, 7045000}, {&TForm13::SpeedButton18, 7042500},
                 {&TForm13::SpeedButton18, 7040000}};
    for (const auto &s : steps) {
        QTest::mouseClick(Form13->*s.button, Qt::LeftButton);
        EXPECT_EQ(frecuenciarig, s.hz);
        EXPECT_EQ(Form13->Shape4->x(), posicionMarcador(s.hz, 7000000, 7300000));
        EXPECT_EQ(Form13->Panel1->text(), "7042.500");
    }
}

TEST_F(RigPanelTest, ADragRemembersTheFrequencyOnlyOnTheEightMainBands)
{
    Form13->show();
    QTest::mouseClick(Form13->SpeedButton10, Qt::LeftButton); // 40M, marker at 67
    dragMarker(4, 50);
    EXPECT_EQ(Form13->Shape4->x(), 117);
    const qint64 f40 = frecuenciaDeMarcador(117, 7000000, 7300000);
    EXPECT_EQ(Form13->Panel1->text(), textoKHz(f40));
    EXPECT_EQ(frecuenciarig, f40);
    EXPECT_EQ(Form13->recordada(filaDeBanda("40M")), f40);

    QTest::mouseClick(Form13->SpeedButton20, Qt::LeftButton); // 30M
    dragMarker(4, -1000);
    EXPECT_EQ(Form13->Shape4->x(), 8) << "the marker stays on the scale";
    EXPECT_EQ(frecuenciarig, 10100000);
    EXPECT_EQ(Form13->recordada(filaDeBanda("30M")), 10140000);
    QTest::mouseClick(Form13->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(Form13->Panel1->text(), textoKHz(f40));
}

TEST_F(RigPanelTest, TheRigFollowsAndIsTunedThroughRigctld)
{
    chooseServer();
    ASSERT_TRUE(connectRig());
    EXPECT_EQ(Form13->Panel1->text(), "145000.000");
    EXPECT_EQ(Form13->Label7->text(), "2M");
    EXPECT_EQ(Form13->Label1->text(), "FM");
    EXPECT_EQ(Form1->ComboBox1->currentText(), "2M");
    EXPECT_EQ(Form1->Edit4->text(), "145.000");
    EXPECT_FALSE(Form1->ComboBox1->isEnabled());
    EXPECT_FALSE(Form1->Edit4->isEnabled());
    EXPECT_EQ(Form13->conecta->text(), "Desconectar");
    EXPECT_EQ(textColour(Form13->conecta), bgr(0x8080FF));

    RigctlClient other(server->port());
    EXPECT_EQ(other.command("F 14074000"), QStringList{"RPRT 0"});
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->Edit4->text() == "14.074"; }, 2000));
    EXPECT_EQ(Form1->ComboBox1->currentText(), "20M");

    QTest::mouseClick(Form13->SpeedButton10, Qt::LeftButton);
    QTest::mouseClick(Form13->SpeedButton3, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->Edit4->text() == "7.0425"; }, 2000));
    EXPECT_EQ(Form13->Label1->text(), "USB");
    EXPECT_EQ(other.command("f"), QStringList{"7042500"});
    EXPECT_EQ(other.command("m", 2).value(0), "USB");

    QTest::mouseClick(Form13->SpeedButton19, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->Edit4->text() == "7.045"; }, 2000));
    EXPECT_EQ(other.command("f"), QStringList{"7045000"});

    QTest::mouseClick(Form13->conecta, Qt::LeftButton);
    EXPECT_EQ(Form13->conectado, 0);
    EXPECT_EQ(Form13->conecta->text(), "Conectar");
    EXPECT_EQ(textColour(Form13->conecta), bgr(0x80FFFF));
    EXPECT_TRUE(Form1->ComboBox1->isEnabled());
    EXPECT_TRUE(Form1->Edit4->isEnabled());
    EXPECT_FALSE(Form13->Timer1->isActive());
}

TEST_F(RigPanelTest, ModeButtonsAndADragTuneTheRig)
{
    chooseRig(1);
    ASSERT_TRUE(connectRig());
    const struct {
        QPushButton *TForm13::*button;
        int bit;
    } modes[] = {{&TForm13::SpeedButton1, RigBit::AM},  {&TForm13::SpeedButton2, RigBit::FM},
                 {&TForm13::SpeedButton3, RigBit::USB}, {&TForm13::SpeedButton4, RigBit::LSB},
                 {&TForm13::SpeedButton5, RigBit::CW},  {&TForm13::SpeedButton6, RigBit::DigU},
                 {&TForm13::SpeedButton7, RigBit::DigL}};
    for (const auto &m : modes) {
        QPushButton *b = Form13->*m.button;
        SCOPED_TRACE(b->text().toStdString());
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(Form13->Label1->text(), b->text());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Form13->OmniRig->Rig1->Mode() == m.bit; }, 3000));
        EXPECT_EQ(Form13->Label1->text(), b->text());
    }

    QTest::mouseClick(Form13->SpeedButton11, Qt::LeftButton); // 20M
    EXPECT_TRUE(QTest::qWaitFor([] { return Form13->Panel1->text() == "14070.000"; }, 3000));
    QWidget *m = Form13->Shape4;
    const auto mouse = [m](QEvent::Type type, int x) {
        QMouseEvent e(type, QPointF(x, 4), m->mapToGlobal(QPointF(x, 4)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m, &e);
    };
    mouse(QEvent::MouseButtonPress, 4);
    EXPECT_FALSE(Form13->Timer1->isActive()) << "the poll pauses during a drag";
    mouse(QEvent::MouseMove, 44);
    const QString shown = Form13->Panel1->text();
    QTest::qWait(300);
    EXPECT_EQ(Form13->Panel1->text(), shown);
    mouse(QEvent::MouseButtonRelease, 44);
    EXPECT_TRUE(Form13->Timer1->isActive());
    const qint64 dragged = qRound64(shown.toDouble() * 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form13->OmniRig->Rig1->Freq() == dragged; }, 3000));
}

TEST_F(RigPanelTest, AStepBeforeTheFirstPollTunesNothing)
{
    chooseRig(1);
    ASSERT_TRUE(connectRig());
    Form13->Timer1->stop();
    frecuenciarig = 0;
    QTest::mouseClick(Form13->SpeedButton16, Qt::LeftButton);
    EXPECT_EQ(frecuenciarig, -100);
    Form13->Timer1->start();
    QTest::qWait(400);
    EXPECT_EQ(Form13->OmniRig->Rig1->Freq(), 145000000);
}

TEST_F(RigPanelTest, NothingListeningLeavesTheButtonUpWithTheReason)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    chooseRig(2, address);
    QTest::mouseClick(Form1->SpeedButton5, Qt::LeftButton);
    EXPECT_TRUE(Form13->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([] { return !Form13->conecta->isChecked(); }, 5000));
    EXPECT_EQ(Form13->conecta->text(), "Conectar");
    EXPECT_EQ(textColour(Form13->conecta), bgr(0x80FFFF));
    EXPECT_EQ(Form13->conectado, 0);
    EXPECT_EQ(Form13->OmniRig, nullptr);
    EXPECT_FALSE(Form13->Timer2->isActive());
    const QString panel = Form1->StatusBar1->Panel(5);
    EXPECT_TRUE(panel.startsWith("Error al iniciar CAT: ")) << panel.toStdString();
    EXPECT_TRUE(panel.contains(address));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(RigPanelTest, TheWatchdogGivesUpOnARigThatNeverAnswersAndItsLateAnswerIsHarmless)
{
    chooseServer();
    server->pause();
    Form13->Timer2->setInterval(300);
    QTest::mouseClick(Form1->SpeedButton5, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs->requests().empty(); }, 5000));
    const Dialogs::Request &r = dialogs->requests().front();
    EXPECT_EQ(r.kind, Dialogs::Kind::Error);
    EXPECT_EQ(r.text, "Error al iniciar CAT, compruebe su equipo de radio...");
    EXPECT_EQ(r.title, "ERROR eQSL");
    EXPECT_EQ(Form13->conecta->text(), "Connect");
    EXPECT_EQ(textColour(Form13->conecta), bgr(0x80FFFF));
    EXPECT_EQ(Form13->OmniRig, nullptr);
    EXPECT_FALSE(Form13->Timer2->isActive());

    // The server answers after all: the connection opened late is closed again.
    server->resume();
    EXPECT_TRUE(RigThread::waitForAll(15000));
    QTest::qWait(50);
    EXPECT_EQ(Form13->conectado, 0);
    EXPECT_EQ(Form13->conecta->text(), "Connect");
    EXPECT_FALSE(Form13->Timer1->isActive());
    EXPECT_EQ(dialogs->requests().size(), 1u);

    QTest::mouseClick(Form13->conecta, Qt::LeftButton);
    EXPECT_EQ(Form13->conecta->text(), "Conectar");
}

TEST_F(RigPanelTest, AnInterfaceVersionOutsideTheRangeIsAFailedConnect)
{
    for (int version : {256, 410}) {
        SCOPED_TRACE(version);
        TOmniRigX::ReportedVersion = version;
        chooseRig(1);
        QTest::mouseClick(Form1->SpeedButton5, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([] { return !Form13->conecta->isChecked(); }, 5000));
        EXPECT_EQ(Form13->conectado, 0);
        EXPECT_EQ(Form13->conecta->text(), "Conectar");
        EXPECT_FALSE(Form13->Timer1->isActive());
    }
    TOmniRigX::ReportedVersion = 0x0114;
}

TEST_F(RigPanelTest, ARigServerThatStopsNeverStallsTheWindow)
{
    // A window waiting on the stopped server would freeze for Hamlib's time-out of
    // seconds; the 50 ms goal itself is measured by the rig benchmark, free of
    // the load of a parallel test run.
    constexpr qint64 kFreeze = 500;
    chooseServer();
    ASSERT_TRUE(connectRig());
    QElapsedTimer clock;
    qint64 last = 0, worst = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = qMax(worst, now - last);
        last = now;
    });
    clock.start();
    probe.start();
    server->pause();
    QTest::qWait(1500);
    QElapsedTimer click;
    click.start();
    QTest::mouseClick(Form13->conecta, Qt::LeftButton);
    EXPECT_LT(click.elapsed(), kFreeze);
    EXPECT_EQ(Form13->conecta->text(), "Conectar");
    EXPECT_TRUE(Form1->Edit4->isEnabled());
    server->kill();
    QTest::qWait(500);
    probe.stop();
    EXPECT_LT(worst, kFreeze) << "longest time the window did not run its timers, in ms";
}

TEST_F(RigPanelTest, ARigServerThatGoesIsShownLostAndFollowedAgainWhenItAnswers)
{
    const struct
    {
        const char *name;
        std::function<void(Rigctld &)> goes;
        std::function<bool(Rigctld &)> comesBack;
    } cases[] = {
        {"killed and started again", [](Rigctld &r) { r.kill(); }, [](Rigctld &r) { return r.restart(); }},
        {"stopped answering and answering again", [](Rigctld &r) { r.pause(); },
         [](Rigctld &r) {
             r.resume();
             return true;
         }},
    };
    chooseServer();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(connectRig());
        ASSERT_TRUE(QTest::qWaitFor([] { return !Form1->Edit4->isEnabled(); }, 2000));
        QElapsedTimer clock;
        clock.start();
        c.goes(*server);
        ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Edit4->isEnabled(); }, 5000));
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_EQ(Form13->conectado, 0);
        EXPECT_FALSE(Form13->conecta->isChecked());
        EXPECT_EQ(Form13->conecta->text(), "Conectar");
        EXPECT_EQ(textColour(Form13->conecta), bgr(0x80FFFF));
        EXPECT_EQ(Form13->Panel1->text(), "----");
        EXPECT_EQ(Form1->StatusBar1->Panel(5), "Error al iniciar CAT, compruebe su equipo de radio...");
        EXPECT_TRUE(Form1->ComboBox1->isEnabled());
        // The operator's own frequency is kept while the rig is away.
        Form1->Edit4->selectAll();
        QTest::keyClicks(Form1->Edit4, "7.100");
        QTest::qWait(1500);
        EXPECT_EQ(Form1->Edit4->text(), "7.100");
        EXPECT_TRUE(Form1->Edit4->isEnabled());
        EXPECT_TRUE(dialogs->texts().isEmpty());

        ASSERT_TRUE(c.comesBack(*server));
        EXPECT_TRUE(QTest::qWaitFor([] { return Form13->conectado == 1 && !Form1->Edit4->isEnabled(); }, 15000));
        EXPECT_EQ(Form13->conecta->text(), "Desconectar");
        EXPECT_TRUE(Form13->conecta->isChecked());
        EXPECT_EQ(Form1->Edit4->text(), "145.000");
        EXPECT_EQ(Form13->Panel1->text(), "145000.000");
        EXPECT_EQ(Form1->StatusBar1->Panel(5), QString());
        RigctlClient other(server->port());
        EXPECT_EQ(other.command("F 14074000"), QStringList{"RPRT 0"});
        EXPECT_TRUE(QTest::qWaitFor([] { return Form1->Edit4->text() == "14.074"; }, 2000));
        EXPECT_EQ(Form1->ComboBox1->currentText(), "20M");
        EXPECT_EQ(other.command("F 145000000"), QStringList{"RPRT 0"});
        QTest::mouseClick(Form13->conecta, Qt::LeftButton);
        EXPECT_EQ(Form13->conectado, 0);
    }
}

TEST_F(RigPanelTest, ClosingThePanelEndsTheReconnection)
{
    chooseServer();
    ASSERT_TRUE(connectRig());
    server->kill();
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Edit4->isEnabled(); }, 5000));
    Form13->close();
    ASSERT_TRUE(server->restart());
    QTest::qWait(2500);
    EXPECT_EQ(Form13->conectado, 0);
    EXPECT_EQ(Form13->OmniRig, nullptr);
    EXPECT_TRUE(Form1->Edit4->isEnabled());
}

TEST_F(RigPanelTest, ClosingThePanelDisconnectsAndKeepsItsPlace)
{
    chooseRig(1);
    ASSERT_TRUE(connectRig());
    Form13->move(321, 123);
    const QPoint place = Form13->pos();
    Form13->close();
    EXPECT_EQ(Form13->conectado, 0);
    EXPECT_FALSE(Form13->conecta->isChecked());
    EXPECT_TRUE(Form1->Edit4->isEnabled());
    EXPECT_TRUE(Form1->ComboBox1->isEnabled());
    EXPECT_EQ(setting("CatLeft"), QString::number(place.x()));
    EXPECT_EQ(setting("CatTop"), QString::number(place.y()));

    restartProgram();
    Form13->show();
    EXPECT_EQ(Form13->pos(), place);
    EXPECT_EQ(Form12->RadioGroup1->ItemIndex(), 2);
}

TEST_F(RigPanelTest, TheMainWindowStoresThePanelsPlaceWhenItIsShown)
{
    Form13->show();
    Form13->move(250, 140);
    const QPoint place = Form13->pos();
    dialogs->answerNo();
    EXPECT_FALSE(Form1->FormCloseQuery());
    EXPECT_EQ(setting("CatLeft"), QString::number(place.x()));
    EXPECT_EQ(setting("CatTop"), QString::number(place.y()));
    Form13->hide();
    Form13->move(10, 10);
    dialogs->answerNo();
    Form1->FormCloseQuery();
    EXPECT_EQ(setting("CatLeft"), QString::number(place.x()));
}

TEST_F(RigPanelTest, LastFreqIsWrittenAtMostOnceASecondWhileTheRigSweeps)
{
    chooseRig(1);
    ASSERT_TRUE(connectRig());
    QStringList seen;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString v = setting("LastFreq");
        if (seen.isEmpty() || seen.last() != v)
            seen << v;
    });
    watch.start();
    qint64 hz = 7000000;
    QTimer sweep;
    sweep.setInterval(60);
    QObject::connect(&sweep, &QTimer::timeout, [&] {
        hz += 1000;
        Form13->OmniRig->Rig1->SetSimplexMode(hz);
    });
    QElapsedTimer clock;
    clock.start();
    sweep.start();
    QTest::qWait(2500);
    sweep.stop();
    const QString shown = Form1->Edit4->text();
    QTest::mouseClick(Form13->conecta, Qt::LeftButton);
    watch.stop();
    const QString last = setting("LastFreq");
    if (seen.isEmpty() || seen.last() != last)
        seen << last;
    const int seconds = int(clock.elapsed() / 1000);
    EXPECT_LE(seen.size(), seconds + 3) << seen.join(' ').toStdString();
    EXPECT_GE(seen.size(), 3);
    EXPECT_EQ(last, shown);
    EXPECT_NE(shown, "145.000");
}

TEST_F(RigPanelTest, AddingAQsoWhileTheRigIsOutsideEveryBandLogsWhatIsShown)
{
    QDir().mkpath(homePath("logs"));
    rutagrd = homePath("logs/prueba.grd");
    Form1->BorraLog();
    Form1->Panel3->setEnabled(true);
    Form1->CheckBox1->setChecked(false);
    Form1->CheckBox1Click();
    Form1->MaskEdit2->setText("2024/03/05");
    Form1->MaskEdit1->setText("10:07");
    chooseServer();
    ASSERT_TRUE(connectRig());
    RigctlClient other(server->port());
    EXPECT_EQ(other.command("F 7500000"), QStringList{"RPRT 0"});
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->Edit4->text() == "7.500"; }, 2000));
    EXPECT_EQ(Form1->ComboBox1->currentText(), "OUT");
    Form1->Edit1->setText("EA1XYZ");
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(Form1->StringGrid1->RowCount(), 3);
    EXPECT_EQ(Form1->StringGrid1->Cells(4, 1), "OUT");
    EXPECT_EQ(Form1->StringGrid1->Cells(29, 1), "7.500");

    QTest::mouseClick(Form13->conecta, Qt::LeftButton);
    EXPECT_EQ(Form1->ComboBox1->findText("OUT"), -1);
    EXPECT_TRUE(Form1->ComboBox1->isEnabled());
}

} // namespace
