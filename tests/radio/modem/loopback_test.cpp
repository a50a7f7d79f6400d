#include "modem_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using kjz::modem::LoopbackChannel;

// Level of a constant-envelope signal at the default transmit level.
constexpr double kSignalPower = 0.125;

struct FamilyCase
{
    const char *name;
    int mode;
    double speed;
    const char *text;
};

void PrintTo(const FamilyCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoopbackFamily : public testing::TestWithParam<FamilyCase>
{
};

TEST_P(LoopbackFamily, TextArrivesThroughNoiseAndOffset)
{
    const FamilyCase &c = GetParam();
    ModemLink link(c.mode, c.speed);
    link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 3));
    link.air.setOffset(4);
    link.send(c.text);
    EXPECT_EQ(link.received.trimmed(), QString(c.text)) << c.name;
    EXPECT_EQ(link.echoed, QString(c.text)) << c.name;
    EXPECT_NEAR(link.rx.wRxCarrier(), 1004, 2) << c.name << " carrier " << link.rx.wRxCarrier();
}

INSTANTIATE_TEST_SUITE_P(
    MainSpeeds, LoopbackFamily,
    testing::Values(FamilyCase{"BPSK31", 4, 31.25, "cq de ea1abc k"},
                    FamilyCase{"QPSK31 USB", 10, 31.25, "cq de ea1abc k"},
                    FamilyCase{"QPSK31 LSB", 9, 31.25, "cq de ea1abc k"},
                    FamilyCase{"RTTY45 USB", 6, 45.45, "CQ DE EA1ABC 599 K"},
                    FamilyCase{"RTTY45 LSB", 5, 45.45, "CQ DE EA1ABC 599 K"},
                    FamilyCase{"MFSK16 USB", 8, 15.625, "cq de ea1abc"},
                    FamilyCase{"MFSK16 LSB", 7, 15.625, "cq de ea1abc"},
                    FamilyCase{"GMSK", 0, 62.5, "cq de ea1abc k"},
                    FamilyCase{"FSK", 1, 62.5, "cq de ea1abc k"},
                    FamilyCase{"FSK/W", 2, 62.5, "cq de ea1abc k"},
                    FamilyCase{"BPSK MBCS", 3, 62.5, "cq de ea1abc k"}),
    [](const auto &info) {
        QString n = info.param.name;
        n.remove(' ').remove('/');
        return n.toStdString();
    });

TEST(Loopback, EveryOverOfAQsoReads)
{
    // Overs with the pauses of a QSO between them, clean and near the noise:
    // each one starts afresh, whatever the last one left in the receiver
    // (near the noise its first letters may still go while the loop locks).
    for (int mode : {10, 9, 4}) {
        for (double snr : {99.0, -3.0}) {
            ModemLink link(mode, 31.25);
            link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, snr));
            for (double gap : {2.0, 3.5, 2.5, 4.0}) {
                link.send("cq cq de ea1xyz ea1xyz k");
                link.air.run(gap);
            }
            const QString over = snr > 0 ? "cq cq de ea1xyz ea1xyz k" : "de ea1xyz ea1xyz k";
            EXPECT_EQ(link.received.count(over), 4)
                << "mode " << mode << ", " << snr << " dB: " << link.received.toStdString();
        }
    }
}

TEST(Loopback, QpskCorrectsErrorsInHeavyNoise)
{
    // At -7 dB in 2500 Hz QPSK31's code mends the errors of single symbols.
    for (int mode : {10, 9}) {
        ModemLink link(mode, 31.25);
        link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, -7));
        link.air.setOffset(3);
        link.send("cq cq de ea1abc ea1abc pse k");
        EXPECT_EQ(link.received.trimmed(), QString("cq cq de ea1abc ea1abc pse k")) << "mode " << mode;
    }
}

TEST(Loopback, QpskKeepsItsLockThroughALongOverNearTheNoise)
{
    // At -11 dB in 2500 Hz, three lines: once the loop has locked (the first
    // letters may go meanwhile), the lines that follow read. Runs of unchanged
    // phase in the text once passed for idle, and the spectrum's rough reading
    // for a false lock; either threw the loop off in the middle of the over.
    for (int mode : {10, 9}) {
        ModemLink link(mode, 31.25);
        link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, -11));
        link.air.setOffset(3);
        link.send("cq cq cq de ea1abc ea1abc ea1abc\nthe quick brown fox jumps over the lazy dog\npse k\n");
        EXPECT_TRUE(link.received.endsWith("\nthe quick brown fox jumps over the lazy dog\npse k\n"))
            << "mode " << mode << ": " << link.received.toStdString();
    }
}

TEST(Loopback, RttyKeepsInStepNearTheNoise)
{
    // At -7 dB in 2500 Hz (against its idle) a noise crossing in a stop bit
    // started a false frame or shifted the timing, and each frame out of step
    // took the next ones with it: 72 of 680 characters came out wrong over
    // these seeds. The timing carried on from frame to frame left 51; frames
    // in step kept when a start or stop bit reads weakly wrong, their timing
    // smoothed and each bit's ends tapered leave 7.
    const QString text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 CQ CQ DE EA1ABC EA1ABC PSE K";
    int wrong = 0;
    QString read;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        ModemLink link(6, 45.45);
        link.air.setSeed(seed);
        link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower / (1.15 * 1.15), -7));
        link.send(text);
        wrong += charactersWrong(text, link.received.trimmed());
        read += "\n" + link.received.trimmed();
    }
    EXPECT_LE(wrong, 25) << read.toStdString();
}

TEST(Loopback, QpskNearTheNoiseReadsWholeOvers)
{
    // At -12 dB in 2500 Hz (7 dB per symbol) the wide loop that finds a QPSK
    // signal wanders with the noise: one of these overs lost 69 of its 85
    // characters while it never settled, others their first words. Narrow
    // loops beside it, judged by how well their paths fit the code, find the
    // signal early: 29 characters wrong in all, at most 11 in one over.
    const QString text = "the quick brown fox jumps over the lazy dog 0123456789 cq cq de ea1abc ea1abc pse k";
    int wrong = 0, worst = 0;
    QString read;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        ModemLink link(seed % 2 ? 10 : 9, 31.25);
        link.air.setSeed(seed);
        link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, -12));
        link.air.setOffset(3);
        link.send(text);
        const int w = charactersWrong(text, link.received.trimmed());
        wrong += w;
        worst = std::max(worst, w);
        read += "\n" + link.received.trimmed();
    }
    EXPECT_LE(worst, 16) << read.toStdString();
    EXPECT_LE(wrong, 40) << read.toStdString();
}

TEST(Loopback, SidebandsMustMatch)
{
    // A station on the other sideband hears the band upside down: it reads the
    // sender only in the other sideband's mode. Each row: sender's mode, the
    // receiver's, whether the band reaches it mirrored, and whether it reads.
    struct Case
    {
        int txMode, rxMode;
        double speed;
        bool mirrored, reads;
    };
    const Case cases[] = {{10, 10, 31.25, false, true}, {10, 9, 31.25, false, false},
                          {10, 10, 31.25, true, false}, {10, 9, 31.25, true, true},
                          {9, 10, 31.25, true, true},   {8, 8, 15.625, false, true},
                          {8, 7, 15.625, false, false}, {8, 8, 15.625, true, false},
                          {8, 7, 15.625, true, true},   {7, 8, 15.625, true, true}};
    for (const Case &c : cases) {
        ModemLink link(c.txMode, c.speed);
        link.rx.set_wMode(c.rxMode);
        if (c.mirrored) link.air.setMirror(1000);
        link.send("cq de ea1abc k");
        EXPECT_EQ(link.received.trimmed() == "cq de ea1abc k", c.reads)
            << c.txMode << " to " << c.rxMode << (c.mirrored ? " mirrored: " : ": ") << link.received.toStdString();
    }
}

TEST(Loopback, AfcPullsInAnOffsetCarrier)
{
    ModemLink link(4, 31.25);
    link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 10));
    link.air.setOffset(35);
    std::vector<int> reported;
    QObject::connect(&link.rx, &TMMVARI::OnRxCarrier, [&](int, int f) { reported.push_back(f); });
    link.send("cq de ea1abc k");
    EXPECT_NEAR(link.rx.wRxCarrier(), 1035, 1);
    EXPECT_EQ(link.received.trimmed(), QString("cq de ea1abc k"));
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 1035, 1);
}

TEST(Loopback, AfcPullsInWhateverTheStartTiming)
{
    // More than a baud off, the receiver must find the carrier within the
    // idle before the text, however the over starts against its own timing.
    for (double offset : {-35.0, -20.0, 20.0, 35.0}) {
        for (double lead : {0.0, 0.074, 0.148}) {
            ModemLink link(4, 31.25);
            link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 10));
            link.air.setOffset(offset);
            link.air.run(lead);
            link.send("cq de ea1abc k");
            EXPECT_EQ(link.received.trimmed(), QString("cq de ea1abc k")) << offset << " Hz, " << lead << " s";
            EXPECT_NEAR(link.rx.wRxCarrier(), 1000 + offset, 1) << offset << " Hz, " << lead << " s";
        }
    }
}

TEST(Loopback, RttyAfcStaysOnNoise)
{
    // Noise peaks come and go at random near both tones; chasing them walks
    // the carrier away from where the operator put it.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        ModemLink link(6, 45.45);
        link.air.setSeed(seed);
        link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, -3));
        link.air.run(10);
        EXPECT_NEAR(link.rx.wRxCarrier(), 1000, 5) << "seed " << seed;
    }
}

TEST(Loopback, RttyAfcPullsInAnOffsetSignal)
{
    for (double offset : {-55.0, -40.0, 40.0, 55.0}) {
        ModemLink link(6, 45.45);
        link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 0));
        link.air.setOffset(offset);
        link.send("RYRYRYRY CQ DE EA1ABC EA1ABC K");
        EXPECT_TRUE(link.received.contains("CQ DE EA1ABC EA1ABC K")) << offset << " Hz: " << link.received.toStdString();
        EXPECT_NEAR(link.rx.wRxCarrier(), 1000 + offset, 2) << offset << " Hz";
    }
}

TEST(Loopback, RttyAfcStaysWhenTheStationReadGoesQuiet)
{
    // A stronger neighbour 250 Hz up keeps sending after the station read ends.
    // (RTTY's peak is the slider's level: its power is 1.2 dB below kSignalPower.)
    ModemLink link(6, 45.45);
    link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 1.2));
    TMMVARI neighbour;
    neighbour.setAudioBackend(link.air.endpoint());
    neighbour.set_wMode(6);
    neighbour.set_dblSpeed(45.45);
    neighbour.set_wRxCarrier(1250);
    neighbour.set_wModGain(32767);
    neighbour.set_bNET(true);
    neighbour.set_bActive(true);
    neighbour.set_bTX(true);
    link.send("CQ DE EA1ABC K");
    EXPECT_TRUE(link.received.contains("CQ DE EA1ABC K")) << link.received.toStdString();
    link.air.run(8);
    EXPECT_NEAR(link.rx.wRxCarrier(), 1000, 5);
}

struct SweepCase
{
    const char *name;
    int mode;
    double speed;
    double snrDb;
    int lowestStop; // the scan stops once the signal's edge is in the receive band
    int settleHz;   // how closely the AFC then holds the signal
    const char *text;
};

TEST(Loopback, ASweepingReceiverStopsOnASignalAndTakesIt)
{
    // As the CQ scanner drives its receive-only modems: 5 Hz steps every 21 ms
    // until the S/N reaches -12 dB, then the AFC holds the signal.
    for (const SweepCase &c : {SweepCase{"BPSK31", 4, 31.25, -5, 600, 2, "cq cq de ea1abc k "},
                               SweepCase{"RTTY45 USB", 6, 45.45, -3, 450, 10, "CQ CQ DE EA1ABC K "},
                               SweepCase{"RTTY45 LSB", 5, 45.45, -3, 450, 10, "CQ CQ DE EA1ABC K "}}) {
        ModemLink link(c.mode, c.speed, 700);
        link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, c.snrDb));
        TMMVARI scan;
        scan.setAudioBackend(link.air.endpoint());
        scan.set_wMode(c.mode);
        scan.set_dblSpeed(c.speed);
        scan.set_wRxCarrier(700);
        scan.set_bActive(true);
        QString heard;
        QObject::connect(&scan, &TMMVARI::OnRxChar, [&](int, const QString &s, int) { heard += s; });
        for (int i = 0; i < 40; ++i) link.text += c.text;
        link.tx.set_bTX(true);
        link.air.run(2);
        int hz = 0;
        scan.set_wRxCarrier(hz);
        while (hz < 1499 && scan.wSN() - 26 < -12) {
            hz += 5;
            scan.set_wRxCarrier(hz);
            link.air.run(0.021);
        }
        EXPECT_GT(hz, c.lowestStop) << c.name;
        EXPECT_LE(hz, 700) << c.name;
        link.air.run(2);
        EXPECT_NEAR(scan.wRxCarrier(), 700, c.settleHz) << c.name;
        heard.clear();
        link.air.run(6);
        EXPECT_TRUE(heard.contains(QString(c.text).trimmed().mid(3))) << c.name << ": " << heard.toStdString();
    }
}

TEST(Loopback, WithoutAfcAnOffsetCarrierStays)
{
    ModemLink link(4, 31.25);
    link.rx.set_bAFC(false);
    link.air.setOffset(35);
    link.send("cq");
    EXPECT_EQ(link.rx.wRxCarrier(), 1000);
}

TEST(Loopback, SquelchKeepsNoiseFromPrinting)
{
    for (int mode : {4, 8}) {
        ModemLink link(mode, 31.25);
        link.air.setNoise(0.1);
        link.air.run(8);
        EXPECT_EQ(link.received, QString()) << "mode " << mode;
    }
}

TEST(Loopback, SquelchKeepsNoiseFromPrintingInRtty)
{
    // Noise reads as a clean RTTY frame now and then, and the squelch opens on
    // it now and then: 13 of 60 noises printed within 8 s when each frame
    // printed as it came; a frame found on its own edge now prints only with
    // the next one in step.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        ModemLink link(6, 45.45);
        link.air.setSeed(seed);
        link.air.setNoise(0.1);
        link.air.run(8);
        EXPECT_EQ(link.received, QString()) << "seed " << seed;
        // With the squelch open the same noise prints something.
        if (seed == 1) {
            link.rx.set_wSQLevel(0);
            link.air.run(8);
            EXPECT_FALSE(link.received.isEmpty());
        }
    }
}

TEST(Loopback, TheNoiseAfterAnOverDoesNotPrint)
{
    // The RTTY decoder reads the noise after the last stop bit as a character;
    // the squelch must close before it completes.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        ModemLink link(6, 45.45);
        link.air.setSeed(seed);
        link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 3));
        link.send("CQ DE EA1ABC K");
        EXPECT_EQ(link.received.trimmed(), QString("CQ DE EA1ABC K")) << seed;
    }
}

TEST(Loopback, SquelchAboveTheSignalHidesIt)
{
    ModemLink link(4, 31.25);
    link.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, -5));
    link.rx.set_wSQLevel(2000);
    link.send("cq de ea1abc k");
    EXPECT_EQ(link.received, QString());
}

TEST(Loopback, ReceiverOffPrintsNothing)
{
    ModemLink link(4, 31.25);
    link.rx.set_bRxEnabled(false);
    link.send("cq");
    EXPECT_EQ(link.received, QString());
    EXPECT_FALSE(link.rx.bRxEnabled());
}

} // namespace
