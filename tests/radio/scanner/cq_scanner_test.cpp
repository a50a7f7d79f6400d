#include "radio/scanner/cq_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A modem whose reading the test writes as a function of the carrier.
struct ScriptedModem : ScannerModem
{
    int carrier = 0;
    std::function<int(int)> sn = [](int) { return 0; };
    bool afc = false;
    bool listening = false;
    ToneGroup group;
    std::vector<float> spectrum; // dB per bin of kBinHz
    int rereadMs = 0, rereadAt = 0;
    int wRxCarrier() const override { return carrier; }
    void set_wRxCarrier(int hz) override { carrier = hz; }
    int wSN() const override { return sn(carrier); }
    void set_bAFC(bool on) override { afc = on; }
    void listen() override { listening = true; }
    void stop() override { listening = false; }
    ToneGroup toneGroup() const override { return group; }
    std::vector<float> spectrumDb() const override { return spectrum; }
    double spectrumBinHz() const override { return kBinHz; }
    void reread(int ms) override
    {
        rereadMs = ms;
        rereadAt = carrier;
    }
    static constexpr double kBinHz = 8000.0 / 2048;
};

struct Hit
{
    QString call;
    int hz;
    int id;
};

struct ScannerRig
{
    TCqScanner scanner;
    ScriptedModem vari2, vari3;
    QDateTime clock = QDateTime(QDate(2026, 12, 12), QTime(14, 5), Qt::UTC);
    std::vector<Hit> hits;

    ScannerRig()
    {
        scanner.setClock([this] { return clock; });
        scanner.setHitHandler([this](const QString &c, int hz, int id) { hits.push_back({c, hz, id}); });
        scanner.ScannerInit(vari2, vari3);
    }
    // One 21 ms tick of the sweep timer.
    void tick(bool mainTransmitting = false)
    {
        clock = clock.addMSecs(21);
        scanner.tick(mainTransmitting, vari2, vari3);
    }
    void ticksUntil(const std::function<bool()> &done, int max = 20000)
    {
        for (int i = 0; i < max && !done(); ++i)
            tick();
    }
    void receive(TScannerCtx &s, ScriptedModem &m, const QString &text)
    {
        for (QChar c : text)
            scanner.ScannerRxChar(s, m, 0, QString(c));
    }
};

TEST(CqCallsign, ExtractedFromHeldText)
{
    struct Case
    {
        const char *text;
        const char *call;
    };
    const Case cases[] = {
        {"CQ CQ DE XX1ABC XX1ABC K", "XX1ABC"},
        {"CQ TEST XX1ABC", "XX1ABC"},
        {"CQCQ XX1ABC", ""},
        {"ABC CQ", ""},
        {"CQ CQ 599 TU", "599"},
        {"CQ CQ DE XX1AAA XX1AAA K CQ CQ CQ DE XX2BBB", "XX2BBB"},
        {"CQ CQ DE XX1AAA K CQ CQ DE XX2BBB K", "XX1AAA"},
        {"CQ XX/ABC DE", ""},
        {"cq cq de xx1abc pse k", "XX1ABC"},
        {"\tCQ\r\nCQ  DE\tXX3/XX1ABC\r\n", "XX3/XX1ABC"},
        {"", ""},
        {"   \r\n", ""},
        {"QRZ DE XX1ABC", ""},
        {"CQ DX DE XX1ABC", "XX1ABC"},
        // The contest call sits 13 tokens after the run: beyond a plain call's 10.
        {"CQ TEST A B C D E F G H I J K L XX1ABC", "XX1ABC"},
        {"CQ CQ A B C D E F G H I J K L XX1ABC", ""},
        // Backward from the window's end: the call nearest it.
        {"CQ XX1AAA XX2BBB", "XX2BBB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtractCQCallsign(c.text), QString(c.call)) << c.text;
}

TEST(CqScanner, SignalToNoiseReading)
{
    const std::pair<int, int> cases[] = {{0, -26}, {14, -12}, {13, -13}, {26, 0}, {37, 11},
                                         {40, 40}, {255, -1}, {0x1FF, -1}, {200, -56}};
    for (auto [sn, db] : cases)
        EXPECT_EQ(scannerSnrDb(sn), db) << sn;
}

TEST(CqScanner, StopsAtTheThresholdOnly)
{
    for (auto [value, stops] : {std::pair{14, true}, std::pair{13, false}}) {
        ScannerRig rig;
        const int reading = value;
        rig.vari2.sn = [reading](int hz) { return hz >= 600 && hz <= 620 ? reading : 0; };
        rig.ticksUntil([&] { return rig.vari2.carrier >= 700; }, 200);
        EXPECT_EQ(rig.scanner.Scanner2.State == ssHold, stops) << reading;
        if (stops) {
            EXPECT_EQ(rig.scanner.Scanner2.FreezeHz, 600);
            EXPECT_TRUE(rig.vari2.afc);
        }
    }
}

TEST(CqScanner, SweepsTurnAtTheEndsOfTheirRanges)
{
    ScannerRig rig;
    EXPECT_TRUE(rig.vari2.listening);
    EXPECT_EQ(rig.vari2.carrier, 0);
    EXPECT_EQ(rig.vari3.carrier, 1500);
    int top2 = 0, top3 = 0, bottom3 = 3000;
    bool down2 = false;
    for (int i = 0; i < 600; ++i) {
        rig.tick();
        top2 = std::max(top2, rig.vari2.carrier);
        top3 = std::max(top3, rig.vari3.carrier);
        if (top3 == 3000)
            bottom3 = std::min(bottom3, rig.vari3.carrier);
        down2 = down2 || (top2 == 1499 && rig.scanner.Scanner2.Direction == -1);
    }
    EXPECT_EQ(top2, 1499);
    EXPECT_TRUE(down2);
    EXPECT_EQ(top3, 3000);
    EXPECT_EQ(bottom3, 1500);
    EXPECT_EQ(rig.scanner.Scanner3.Direction, 1);
    // 1499 is reached in 300 steps of 5 Hz; the way back leaves it.
    EXPECT_LT(rig.vari2.carrier, 1499);
}

TEST(CqScanner, BucketsFollowTheWidthAndExpire)
{
    ScannerRig rig;
    struct Case
    {
        int width, low, high;
    };
    for (const Case c : {Case{100, 1200, 1299}, Case{300, 1200, 1499}}) {
        rig.scanner.FLastFreqHit.clear();
        rig.scanner.FFreqBucketHz = c.width;
        rig.scanner.MarkFreqIgnored(1234, 180);
        EXPECT_TRUE(rig.scanner.IsFreqIgnored(c.low)) << c.width;
        EXPECT_TRUE(rig.scanner.IsFreqIgnored(c.high)) << c.width;
        EXPECT_FALSE(rig.scanner.IsFreqIgnored(c.low - 1)) << c.width;
        EXPECT_FALSE(rig.scanner.IsFreqIgnored(c.high + 1)) << c.width;
        const QDateTime start = rig.clock;
        // A shorter mark does not shorten the ignore time.
        rig.scanner.MarkFreqIgnored(1250, 10);
        rig.clock = start.addSecs(179);
        EXPECT_TRUE(rig.scanner.IsFreqIgnored(1234));
        rig.clock = start.addSecs(180);
        EXPECT_FALSE(rig.scanner.IsFreqIgnored(1234));
        rig.clock = start;
    }
    rig.scanner.FFreqBucketHz = 0;
    EXPECT_EQ(rig.scanner.FreqBucket(1234), 1234);
}

TEST(CqScanner, HoldListsTheCallIgnoresTheBucketAndSweepsOn)
{
    ScannerRig rig;
    // A station at 1230 Hz, met by the sweep at 1225 and followed by the AFC.
    rig.vari2.sn = [](int hz) { return hz >= 1225 && hz <= 1235 ? 26 : 0; };
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
    ASSERT_EQ(rig.scanner.Scanner2.State, ssHold);
    EXPECT_EQ(rig.scanner.Scanner2.FreezeHz, 1225);
    const QDateTime holdStart = rig.clock;
    rig.vari2.carrier = 1231;
    rig.receive(rig.scanner.Scanner2, rig.vari2, "cq cq de xx1abc ");
    rig.vari2.carrier = 1230;
    rig.receive(rig.scanner.Scanner2, rig.vari2, "xx1abc k\r\n");
    EXPECT_TRUE(rig.scanner.Scanner2.SeenCQ);
    EXPECT_TRUE(rig.scanner.Scanner2.AfcLocked);
    EXPECT_EQ(rig.scanner.Scanner2.Buffer, "CQ CQ DE XX1ABC XX1ABC K ");
    // The station has stopped; the AFC wanders off after the noise.
    rig.vari2.carrier = 1262;
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssScanning; });
    EXPECT_EQ(holdStart.msecsTo(rig.clock) / 1000, 30);
    ASSERT_EQ(rig.hits.size(), 1u);
    EXPECT_EQ(rig.hits[0].call, "XX1ABC");
    EXPECT_EQ(rig.hits[0].hz, 1230) << "where the station was last read";
    EXPECT_EQ(rig.hits[0].id, 2);
    EXPECT_TRUE(rig.scanner.IsFreqIgnored(1200));
    EXPECT_EQ(rig.scanner.Scanner2.CurHz, 1235);
    // The next step skips the rest of the bucket.
    rig.tick();
    EXPECT_EQ(rig.vari2.carrier, 1300);
    // Once the bucket is free again the station stops the sweep again.
    rig.clock = rig.clock.addSecs(180);
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
    EXPECT_EQ(rig.scanner.Scanner2.State, ssHold);
}

TEST(CqScanner, HoldWithoutACallStillIgnoresTheBucket)
{
    for (const char *text : {"CQCQ XX1ABC", "", "QRZ DE XX1ABC"}) {
        ScannerRig rig;
        rig.vari3.sn = [](int hz) { return hz >= 2100 && hz <= 2110 ? 20 : 0; };
        rig.ticksUntil([&] { return rig.scanner.Scanner3.State == ssHold; });
        rig.receive(rig.scanner.Scanner3, rig.vari3, text);
        rig.ticksUntil([&] { return rig.scanner.Scanner3.State == ssScanning; });
        EXPECT_TRUE(rig.hits.empty()) << text;
        EXPECT_TRUE(rig.scanner.IsFreqIgnored(2100)) << text;
    }
}

TEST(CqScanner, AfcFrequencyTakenAfterTwoSeconds)
{
    ScannerRig rig;
    rig.vari2.sn = [](int hz) { return hz == 500 ? 30 : 0; };
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
    rig.vari2.carrier = 512;
    rig.tick();
    EXPECT_EQ(rig.scanner.Scanner2.FreezeHz, 500);
    rig.ticksUntil([&] { return rig.scanner.Scanner2.AfcLocked; });
    EXPECT_EQ(rig.scanner.Scanner2.FreezeHz, 512);
}

TEST(CqScanner, ASignalBeyondTheRangeOrListedAlreadyIsPassed)
{
    // A scanner stops on the edge of a station of the other half, or of one
    // it has just listed, and its AFC follows the station. Each row: the
    // scanner, where its modem stops, where the AFC takes it, whether that
    // frequency was listed a moment ago, and the way the sweep then goes on.
    const struct {
        int id, stopHz, followedHz;
        bool listed;
        int direction;
    } cases[] = {{2, 1470, 1520, false, -1}, {2, 1495, 1800, false, -1}, {3, 1505, 1480, false, 1},
                 {3, 1505, 1000, false, 1},  {3, 1505, 1620, true, 1}};
    for (const auto &c : cases) {
        ScannerRig rig;
        if (c.listed)
            rig.scanner.MarkFreqIgnored(c.followedHz, 180);
        TScannerCtx &s = c.id == 2 ? rig.scanner.Scanner2 : rig.scanner.Scanner3;
        ScriptedModem &m = c.id == 2 ? rig.vari2 : rig.vari3;
        // Strong from the stop to the range's end: the station's edge.
        const int lo = std::min(c.stopHz, c.id == 2 ? 1499 : 1500), hi = std::max(c.stopHz, c.id == 2 ? 1499 : 1500);
        m.sn = [lo, hi](int hz) { return hz >= lo && hz <= hi ? 20 : 0; };
        rig.ticksUntil([&] { return s.State == ssHold; });
        ASSERT_EQ(m.carrier, c.stopHz) << c.id << " " << c.stopHz;
        m.carrier = c.followedHz;
        rig.receive(s, m, "cq cq de xx1abc xx1abc k ");
        rig.tick();
        EXPECT_EQ(s.State, ssScanning) << c.id << " " << c.followedHz;
        EXPECT_EQ(s.Direction, c.direction) << c.id << " " << c.followedHz;
        EXPECT_TRUE(s.Buffer.isEmpty());
        EXPECT_EQ(rig.scanner.IsFreqIgnored(c.followedHz), c.listed) << "the other scanner's station";
        // It sweeps on, past the station's edge, before it may stop again.
        for (int i = 0; i < 20; ++i) {
            rig.tick();
            EXPECT_EQ(s.State, ssScanning) << c.id << " at " << m.carrier;
        }
        rig.clock = rig.clock.addSecs(60);
        for (int i = 0; i < 2000; ++i)
            rig.tick();
        EXPECT_TRUE(rig.hits.empty()) << c.id << " " << c.followedHz;
    }
}

TEST(CqScanner, NoStepWhileTheMainModemSends)
{
    ScannerRig rig;
    rig.vari2.sn = [](int hz) { return hz == 100 ? 30 : 0; };
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
    const int at3 = rig.vari3.carrier;
    // 40 seconds of sending: nothing moves, the hold's time runs on.
    for (int i = 0; i < 40000 / 21; ++i)
        rig.tick(true);
    EXPECT_EQ(rig.vari3.carrier, at3);
    EXPECT_EQ(rig.scanner.Scanner2.State, ssHold);
    rig.tick();
    EXPECT_EQ(rig.scanner.Scanner2.State, ssScanning);
    EXPECT_EQ(rig.vari3.carrier, at3 + 5);
}

TEST(CqScanner, StartPutsBothScannersAtTheBottomSweepingUp)
{
    ScannerRig rig;
    rig.vari2.sn = [](int hz) { return hz == 300 ? 30 : 0; };
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
    for (int i = 0; i < 700; ++i)
        rig.tick();
    rig.scanner.ScannerInit(rig.vari2, rig.vari3);
    for (const TScannerCtx *s : {&rig.scanner.Scanner2, &rig.scanner.Scanner3}) {
        EXPECT_EQ(s->State, ssScanning);
        EXPECT_EQ(s->CurHz, s->MinHz);
        EXPECT_EQ(s->Direction, 1);
        EXPECT_TRUE(s->Buffer.isEmpty());
    }
    EXPECT_EQ(rig.vari2.carrier, 0);
    EXPECT_EQ(rig.vari3.carrier, 1500);
}

TEST(CqScanner, SkipOverIgnoredBucketsIsBounded)
{
    ScannerRig rig;
    rig.scanner.FFreqBucketHz = 100;
    for (int hz = 0; hz <= 1499; hz += 100)
        rig.scanner.MarkFreqIgnored(hz, 180);
    rig.tick();
    // Every bucket ignored: 200 moves of 5 Hz and the step ends.
    EXPECT_EQ(rig.scanner.Scanner2.State, ssScanning);
    EXPECT_EQ(rig.vari2.carrier, rig.scanner.Scanner2.CurHz);
}

TEST(CqScanner, AHoldCentresOnTheStationAndReadsItFromBeforeTheStop)
{
    // A BPSK31 station at 1000 Hz, 20 dB above the noise in every bin it
    // uses: the sweep stops with its band's edge on it, the hold sums the
    // spectrum for 32 symbols, sets the modem on the station and has it read
    // its audio again from 16 s before the stop, an over's length.
    ScannerRig rig;
    ScriptedModem &m = rig.vari2;
    m.group = {2, 31.25, 31.25, true};
    m.spectrum.assign(1024, -40);
    for (int k = 0; k < 1024; ++k)
        if (std::abs(k * ScriptedModem::kBinHz - 1000) <= 20)
            m.spectrum[size_t(k)] = -20;
    m.sn = [](int hz) { return hz >= 930 && hz <= 1070 ? 30 : 0; };
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
    ASSERT_EQ(m.carrier, 930);
    const QDateTime stop = rig.clock;
    rig.ticksUntil([&] { return m.rereadMs > 0; });
    // The first tick past 32 symbols (1024 ms).
    EXPECT_EQ(stop.msecsTo(rig.clock), 49 * 21);
    EXPECT_EQ(m.rereadAt, 1000);
    EXPECT_EQ(m.rereadMs, 16000 + 49 * 21);
    // Text read while the spectrum was summed, beside the station, is not kept.
    EXPECT_TRUE(rig.scanner.Scanner2.Buffer.isEmpty());
    rig.receive(rig.scanner.Scanner2, m, "cq cq de xx1abc k ");
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssScanning; });
    ASSERT_EQ(rig.hits.size(), 1u);
    EXPECT_EQ(rig.hits[0].hz, 1000);
    EXPECT_EQ(stop.msecsTo(rig.clock) / 1000, 30);
}

TEST(CqScanner, AStopWithoutAStationsTonesEndsWhenTheSpectrumIsSummed)
{
    // No tones seen in the spectrum: noise, skirts or an over's last moment
    // stopped the sweep, which goes on when the summing ends (64 symbols of
    // MFSK16, 4 s), the place ignored as after a hold that read nothing. A mode
    // changed to one without tone groups meanwhile: the hold reads where it
    // stopped, for its 30 seconds.
    for (const bool modeChanged : {false, true}) {
        ScannerRig rig;
        rig.vari2.group = {16, 15.625, 15.625};
        rig.vari2.sn = [](int hz) { return hz == 300 ? 30 : 0; };
        rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
        const QDateTime start = rig.clock;
        if (modeChanged)
            rig.vari2.group = {};
        rig.ticksUntil([&] { return rig.scanner.Scanner2.State != ssHold; }, 40000 / 21);
        EXPECT_EQ(start.msecsTo(rig.clock) / 1000, modeChanged ? 30 : 4) << modeChanged;
        EXPECT_TRUE(rig.scanner.IsFreqIgnored(300)) << modeChanged;
        EXPECT_EQ(rig.vari2.rereadMs, 0) << modeChanged;
    }
}

TEST(CqScanner, NoiseCharactersDoNoHarm)
{
    ScannerRig rig;
    rig.vari2.sn = [](int hz) { return hz == 50 ? 30 : 0; };
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
    TScannerCtx &s = rig.scanner.Scanner2;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            rig.scanner.ScannerRxChar(s, rig.vari2, 0, QString(QChar(b)));
    for (const QString &odd : {QString(), QString::fromUtf8("ß"), QString::fromUtf8("😀"), QString("ab"), QString(QChar(0xD800))})
        rig.scanner.ScannerRxChar(s, rig.vari2, 0, odd);
    EXPECT_LE(s.Buffer.size(), 200);
    for (QChar c : s.Buffer)
        EXPECT_TRUE(c == u' ' || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/') << int(c.unicode());
    // Another channel, or a scanner sweeping, takes nothing.
    const QString before = s.Buffer;
    rig.scanner.ScannerRxChar(s, rig.vari2, 1, "Q");
    EXPECT_EQ(s.Buffer, before);
    rig.scanner.ScannerRxChar(rig.scanner.Scanner3, rig.vari3, 0, "Q");
    EXPECT_TRUE(rig.scanner.Scanner3.Buffer.isEmpty());
}

TEST(CqScanner, ALineBreakPartsWordsAsABlankDoes)
{
    // Two overs back to back, each ended by a line break: kept as a blank,
    // the second over's CQ is a word of its own.
    ScannerRig rig;
    rig.vari2.sn = [](int hz) { return hz == 50 ? 30 : 0; };
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
    TScannerCtx &s = rig.scanner.Scanner2;
    rig.receive(s, rig.vari2, "xx2zz k\r\ncq de xx1abc\txx1abc k\r\n");
    EXPECT_EQ(s.Buffer, "XX2ZZ K CQ DE XX1ABC XX1ABC K ");
    rig.ticksUntil([&] { return s.State == ssScanning; });
    ASSERT_EQ(rig.hits.size(), 1u);
    EXPECT_EQ(rig.hits[0].call, "XX1ABC");
}

TEST(CqScanner, BufferKeepsTheLatest200Characters)
{
    ScannerRig rig;
    rig.vari2.sn = [](int hz) { return hz == 50 ? 30 : 0; };
    rig.ticksUntil([&] { return rig.scanner.Scanner2.State == ssHold; });
    rig.receive(rig.scanner.Scanner2, rig.vari2, "CQ " + QString(250, u'A') + "XYZ");
    EXPECT_EQ(rig.scanner.Scanner2.Buffer.size(), 200);
    EXPECT_TRUE(rig.scanner.Scanner2.Buffer.endsWith("AXYZ"));
    // "CQ" was seen during the hold even though it has left the buffer.
    EXPECT_TRUE(rig.scanner.Scanner2.SeenCQ);
}

TEST(ScanHitLine, WrittenAndReadBack)
{
    EXPECT_EQ(scanHitLine("14:05", "XX1ABC", 1230, 2), "14:05 | XX1ABC | 1230 Hz | VARI2");
    struct Case
    {
        const char *line;
        bool hit;
        const char *call;
        int hz;
    };
    const Case cases[] = {
        {"14:05 | XX1ABC | 1230 Hz | VARI2", true, "XX1ABC", 1230},
        {"14:05|XX1ABC|2100HZ", true, "XX1ABC", 2100},
        {"14:05 | XX1ABC | abc Hz | VARI3", true, "XX1ABC", 0},
        {"14:05 | XX1ABC", false, "", 0},
        {"sin separadores", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case &c : cases) {
        const auto hit = readScanHit(c.line);
        ASSERT_EQ(hit.has_value(), c.hit) << c.line;
        if (hit) {
            EXPECT_EQ(hit->call, QString(c.call)) << c.line;
            EXPECT_EQ(hit->hz, c.hz) << c.line;
        }
    }
}

} // namespace
