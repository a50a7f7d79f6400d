// The digital window on a busy air, as an operator uses it: tuned by a click
// to one station, it stays there while two stronger ones call nearby, and
// reads that station's next over whole.
#include "support/digital_fixture.h"

#include "radio/digital/digital_window.h"
#include "radio/modem/txmmvview.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int kStationHz = 1200;
// The AFC follows its station's drift by a few hertz, never a neighbour.
constexpr int kStray = 8;

// A station on the same air, calling on its own frequency.
struct Caller
{
    TMMVARI modem;
    QString text;
    int next = 0;

    Caller(kjz::modem::LoopbackChannel &air, int mode, int hz, int gain)
    {
        modem.setAudioBackend(air.endpoint());
        modem.set_wMode(mode);
        modem.set_dblSpeed(31.25);
        modem.set_wRxCarrier(hz);
        modem.set_wModGain(gain);
        modem.set_bNET(true);
        modem.set_bActive(true);
        QObject::connect(&modem, &TMMVARI::OnGetTxChar, [this] {
            if (next < text.size()) modem.SendText(text.mid(next++, 1));
        });
    }
    void call(const QString &t)
    {
        text = t;
        next = 0;
        modem.set_bTX(true);
        modem.set_bReqRX(true);
    }
};

struct BusyBandCase
{
    const char *name;
    int comboRow; // the mode's row in the window's list
    int mode;     // the modem's wMode
};

class BusyBand : public DigitalFixture, public testing::WithParamInterface<BusyBandCase>
{
protected:
    // The carrier the window shows ("1200Hz").
    int shownCarrier() const { return Form11->Label4->text().chopped(2).toInt(); }
    // Runs the air until every caller has ended its over, noting the
    // carriers the window showed meanwhile.
    void runWhileCalling(const std::vector<Caller *> &callers)
    {
        auto calling = [&] {
            for (Caller *c : callers)
                if (c->modem.bTX()) return true;
            return false;
        };
        for (double s = 0; s < 90 && calling(); s += 0.05) {
            air.run(0.05);
            shown.push_back(shownCarrier());
        }
        air.run(1.0);
        shown.push_back(shownCarrier());
    }
    std::vector<int> shown;
};

TEST_P(BusyBand, TunedToAStationTheWindowStaysOnItAndReadsItsNextOverWhole)
{
    const BusyBandCase &c = GetParam();
    openWindow();
    // The operator picks the mode from the list with the keyboard.
    Form11->CBMode->setFocus();
    QTest::keyClick(Form11->CBMode, Qt::Key_Home);
    for (int i = 0; i < c.comboRow; ++i) QTest::keyClick(Form11->CBMode, Qt::Key_Down);
    ASSERT_EQ(Form11->VARI->wMode(), c.mode);
    // 10 dB in 2500 Hz against the station's carrier (half scale).
    air.setSeed(11);
    air.setNoise(kjz::modem::LoopbackChannel::noiseForSnr(0.125, 10));
    // The neighbours twice as strong as the station.
    Caller station(air, c.mode, kStationHz, 16384);
    Caller above(air, c.mode, kStationHz + 150, 32767);
    Caller below(air, c.mode, kStationHz - 300, 32767);

    // The station calls; the operator clicks on its trace in the waterfall.
    station.call("cq cq de ea2aaa ea2aaa k ");
    air.run(2);
    const int x = Form11->VIEW->xOf(kStationHz);
    QTest::mouseClick(Form11->VIEW, Qt::LeftButton, {}, QPoint(x, Form11->VIEW->height() / 2));
    runWhileCalling({&station});
    ASSERT_NEAR(shownCarrier(), kStationHz, kStray) << received().toStdString();
    shown.clear();

    // Two stronger stations call nearby, one after the other, then at once.
    above.call("cq cq cq de ea3bbb ea3bbb ea3bbb k ");
    runWhileCalling({&above});
    below.call("cq cq cq de ea4ccc ea4ccc ea4ccc k ");
    runWhileCalling({&below});
    above.call("qrz? de ea3bbb k ");
    below.call("qrz? de ea4ccc k ");
    runWhileCalling({&above, &below});

    // The station answers: its over prints whole.
    Form11->RichEdit1->clear();
    const QString over = "ea1abc de ea2aaa: the quick brown fox jumps over the lazy dog 0123456789 k";
    station.call(over + " ");
    runWhileCalling({&station});
    EXPECT_TRUE(received().contains(over)) << received().toStdString();
    for (int hz : shown) {
        ASSERT_GE(hz, kStationHz - kStray) << "the carrier shown left the station";
        ASSERT_LE(hz, kStationHz + kStray) << "the carrier shown left the station";
    }
}

INSTANTIATE_TEST_SUITE_P(Psk, BusyBand,
                         testing::Values(BusyBandCase{"BPSK31", 0, 4}, BusyBandCase{"QPSK31", 6, 10}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
