// A receiver tuned to one station while others call nearby: it stays on its
// station and reads it, and prints nothing of the others.
#include "fldigi_over.h"
#include "radio/modem/loopback_audio.h"
#include "radio/modem/tmmvari.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

using kjz::modem::LoopbackChannel;

constexpr int kStationHz = 1000;
// How far the carrier may stray from its station while others call: its AFC's
// reach between overs, far short of any neighbour.
constexpr int kStray = 8;

// What a station sends on the air, as a recording: one over at `hz`, `gain`
// times its level (fldigi's recordings are on 1500 Hz).
std::vector<float> overAt(const std::vector<float> &over, int fromHz, int hz, double gain)
{
    LoopbackChannel air;
    air.setOffset(hz - fromHz);
    air.startRecording();
    air.play(over);
    while (air.playing()) air.run(0.1);
    std::vector<float> out = air.takeRecording();
    for (float &v : out) v = float(v * gain);
    return out;
}

// One over of this modem's transmitter, recorded on a clean air.
std::vector<float> ownOver(int mode, double speed, int hz, const QString &text)
{
    LoopbackChannel air;
    TMMVARI tx;
    tx.setAudioBackend(air.endpoint());
    tx.set_wMode(mode);
    tx.set_dblSpeed(speed);
    tx.set_wRxCarrier(hz);
    tx.set_bNET(true);
    tx.set_bActive(true);
    int next = 0;
    QObject::connect(&tx, &TMMVARI::OnGetTxChar, [&] {
        if (next < text.size()) tx.SendText(text.mid(next++, 1));
    });
    air.startRecording();
    tx.set_bTX(true);
    tx.set_bReqRX(true);
    for (int i = 0; i < 600 && tx.bTX(); ++i) air.run(0.1);
    return air.takeRecording();
}

void append(std::vector<float> &air, const std::vector<float> &over, double pauseSeconds)
{
    air.insert(air.end(), over.begin(), over.end());
    air.resize(air.size() + size_t(pauseSeconds * 8000));
}

// A receiver tuned to the station, hearing an air; keeps the range its
// carrier went through.
struct Receiver
{
    LoopbackChannel air;
    TMMVARI rx;
    QString text;
    int lowest = kStationHz, highest = kStationHz;

    Receiver(int mode, double speed)
    {
        rx.setAudioBackend(air.endpoint());
        rx.set_wMode(mode);
        rx.set_dblSpeed(speed);
        rx.set_wRxCarrier(kStationHz);
        rx.set_bActive(true);
        QObject::connect(&rx, &TMMVARI::OnRxChar, [this](int, const QString &s, int) { text += s; });
    }
    void hear(const std::vector<float> &audio)
    {
        air.play(audio);
        while (air.playing()) {
            air.run(0.05);
            lowest = std::min(lowest, rx.wRxCarrier());
            highest = std::max(highest, rx.wRxCarrier());
        }
        air.run(1);
    }
};

struct NeighbourCase
{
    const char *name;
    int mode;
    bool fldigi; // fldigi's recorded over, else this modem's own transmitter
    int offset;  // where the other station calls, Hz from the station read
    double snrDb; // of the station read, in 2500 Hz; above 90: no noise
};

void PrintTo(const NeighbourCase &c, std::ostream *os)
{
    *os << c.name << " " << c.offset << " Hz " << c.snrDb << " dB";
}

class StationHeld : public testing::TestWithParam<NeighbourCase>
{
};

TEST_P(StationHeld, AfterANeighbourCallsTheStationsNextOverReadsWhole)
{
    // The station calls, a stronger one calls nearby, the station comes back:
    // the carrier never leaves the station, and its second over reads whole.
    const NeighbourCase &c = GetParam();
    const char *file = c.mode == 4 ? "bpsk31.wav" : "qpsk31_usb.wav";
    const QString text = c.fldigi ? (c.mode == 4 ? QString::fromUtf8("cq de ea1zzz año k") : "cq de ea1zzz k")
                                  : "cq cq de ea1abc ea1abc k";
    const std::vector<float> mine = c.fldigi ? overAt(fldigiOver(file), 1500, kStationHz, 1)
                                             : ownOver(c.mode, 31.25, kStationHz, text);
    // Twice as strong (6 dB).
    const std::vector<float> theirs = c.fldigi
        ? overAt(fldigiOver(file), 1500, kStationHz + c.offset, 2)
        : overAt(ownOver(c.mode, 31.25, kStationHz, "cq de ea2xyz ea2xyz k"), kStationHz, kStationHz + c.offset, 2);
    std::vector<float> first;
    append(first, mine, 2.5);
    append(first, theirs, 3);
    Receiver r(c.mode, 31.25);
    r.air.setSeed(7);
    if (c.snrDb < 90) r.air.setNoise(LoopbackChannel::noiseForSnr(meanPower(mine), c.snrDb));
    r.hear(first);
    r.text.clear();
    r.hear(mine);
    EXPECT_TRUE(r.text.contains(text)) << r.text.toStdString();
    EXPECT_GE(r.lowest, kStationHz - kStray);
    EXPECT_LE(r.highest, kStationHz + kStray);
    EXPECT_NEAR(r.rx.wRxCarrier(), kStationHz, 2);
}

std::vector<NeighbourCase> neighbourCases()
{
    std::vector<NeighbourCase> cases;
    for (int mode : {4, 10})
        for (bool fldigi : {false, true})
            for (int offset : {150, 300, 480})
                for (double snr : {99.0, 10.0})
                    cases.push_back({mode == 4 ? "BPSK31" : "QPSK31", mode, fldigi, offset, snr});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Psk, StationHeld, testing::ValuesIn(neighbourCases()), [](const auto &info) {
    const NeighbourCase &c = info.param;
    return std::string(c.name) + (c.fldigi ? "_fldigi_" : "_own_") + std::to_string(c.offset) + "Hz_"
           + (c.snrDb < 90 ? "noisy" : "clean");
});

TEST(Neighbours, AnMfskStationBesideTheBandPrintsNothing)
{
    // A strong MFSK16 station calls 300 to 800 Hz from where the receiver is
    // tuned, on a quiet air and in band noise: nothing of it prints at the
    // default squelch, and the carrier stays within a few hertz.
    for (int offset : {300, -300, 500, 800}) {
        for (double snr : {99.0, 10.0}) {
            Receiver r(8, 15.625);
            r.air.setSeed(3);
            QString calls;
            for (int i = 0; i < 4; ++i) calls += "cq cq de ea2yyy ea2yyy k ";
            const std::vector<float> neighbour = ownOver(8, 15.625, kStationHz + offset, calls);
            if (snr < 90) r.air.setNoise(LoopbackChannel::noiseForSnr(meanPower(neighbour), snr));
            r.hear(neighbour);
            EXPECT_EQ(r.text, QString()) << offset << " Hz, " << snr << " dB";
            EXPECT_GE(r.lowest, kStationHz - 2) << offset << " Hz, " << snr << " dB";
            EXPECT_LE(r.highest, kStationHz + 2) << offset << " Hz, " << snr << " dB";
        }
    }
}

TEST(Neighbours, ACleanOverAfterANeighbourPrintsWhole)
{
    // fldigi's over, a neighbour's (stronger or weaker, either side), a short
    // pause, the same over again on a clean air: the second prints whole from
    // its first letter. The clock and the loop once kept what they had of the
    // neighbour's tail, and the first letters of the over came out garbled.
    for (int mode : {4, 10}) {
        const QString text = mode == 4 ? QString::fromUtf8("cq de ea1zzz año k") : QString("cq de ea1zzz k");
        const std::vector<float> over = fldigiOver(mode == 4 ? "bpsk31.wav" : "qpsk31_usb.wav");
        const std::vector<float> mine = overAt(over, 1500, kStationHz, 1);
        for (int offset : {-150, 150, 300, 480}) {
            for (double gain : {2.0, 0.5}) {
                const std::vector<float> theirs = overAt(over, 1500, kStationHz + offset, gain);
                for (double pause : {0.5, 1.0, 1.5, 2.0}) {
                    std::vector<float> first;
                    append(first, mine, 2.5);
                    append(first, theirs, pause);
                    Receiver r(mode, 31.25);
                    r.hear(first);
                    r.text.clear();
                    r.hear(mine);
                    EXPECT_TRUE(r.text.contains(text)) << "mode " << mode << ", " << offset << " Hz, x" << gain << ", "
                                                       << pause << " s: " << r.text.toStdString();
                }
            }
        }
    }
}

} // namespace
