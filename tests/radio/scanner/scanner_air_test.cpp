#include "support/qstring_print.h"
#include "radio/modem/loopback_audio.h"
#include "radio/modem/shared_capture.h"
#include "radio/modem/tmmvari.h"
#include "radio/modem/wav_file.h"
#include "radio/scanner/cq_scanner.h"
#include "radio/scanner/mmvari_scanner_modem.h"
#include "radio/scanner/rewindable_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using kjz::modem::LoopbackChannel;
using kjz::modem::SharedCapture;

// Mean power of the modem's sent audio at its default level.
constexpr double kSignalPower = 0.125;

// The listening station: the main modem and the two scanner modems on one
// capture of the air, the scanner modems keeping what they heard as the
// window's do; the sweep timer and the clock run together.
struct ListeningStation
{
    LoopbackChannel air;
    SharedCapture capture{[this] { return air.endpoint(); }};
    TMMVARI vari, vari2, vari3;
    MmvariScannerModem m2{&vari2}, m3{&vari3};
    TCqScanner scanner;
    QDateTime clock = QDateTime(QDate(2026, 12, 12), QTime(14, 5), Qt::UTC);
    struct Hit
    {
        QString call;
        int hz, id;
        QDateTime at;
    };
    std::vector<Hit> hits;

    ListeningStation(int mode, double speed)
    {
        vari.setAudioBackend(capture.endpoint());
        for (auto [m, scan] : {std::pair{&vari2, &m2}, std::pair{&vari3, &m3}}) {
            auto audio = std::make_unique<RewindableAudio>(capture.endpoint(), kScannerAudioSeconds);
            *scan = MmvariScannerModem(m, audio.get());
            m->setAudioBackend(std::move(audio));
        }
        for (TMMVARI *m : {&vari, &vari2, &vari3}) {
            m->set_wMode(mode);
            m->set_dblSpeed(speed);
        }
        vari.set_bNET(true);
        vari.set_bActive(true);
        scanner.setClock([this] { return clock; });
        scanner.setHitHandler([this](const QString &c, int hz, int id) { hits.push_back({c, hz, id, clock}); });
        QObject::connect(&vari2, &TMMVARI::OnRxChar, [this](int n, const QString &s, int) {
            scanner.ScannerRxChar(scanner.Scanner2, m2, n, s);
        });
        QObject::connect(&vari3, &TMMVARI::OnRxChar, [this](int n, const QString &s, int) {
            scanner.ScannerRxChar(scanner.Scanner3, m3, n, s);
        });
        scanner.ScannerInit(m2, m3);
    }
    void tick()
    {
        air.run(0.021);
        clock = clock.addMSecs(21);
        scanner.tick(vari.bTX(), m2, m3);
    }
    // Runs the air for `ms`: the longest `s` sat in one hold, ms.
    int longestHoldWhileRunning(const TScannerCtx &s, int ms)
    {
        int held = 0, longest = 0;
        for (int i = 0; i < ms / 21; ++i) {
            tick();
            held = s.State == ssHold ? held + 21 : 0;
            longest = std::max(longest, held);
        }
        return longest;
    }
};

// Another station calling CQ: over and over, or in one over when asked.
struct CallingStation
{
    TMMVARI modem;
    QString text;
    bool repeat;
    int next = 0;
    CallingStation(LoopbackChannel &air, int mode, double speed, int hz, const QString &call, bool overAndOver = true)
        : text(call), repeat(overAndOver)
    {
        modem.setAudioBackend(air.endpoint());
        modem.set_wMode(mode);
        modem.set_dblSpeed(speed);
        modem.set_wRxCarrier(hz);
        QObject::connect(&modem, &TMMVARI::OnGetTxChar, [this] {
            if (repeat || next < text.size())
                modem.SendText(text.mid(next, 1));
            next = repeat ? (next + 1) % int(text.size()) : next + 1;
        });
        modem.set_bNET(true);
        modem.set_bActive(true);
        if (repeat)
            modem.set_bTX(true);
    }
    // The text once, then back to receive.
    void callOnce()
    {
        modem.set_bTX(true);
        modem.set_bReqRX(true);
    }
};

// A mode as the window sets it up.
struct Mode
{
    const char *name;
    int mode;
    double speed;
    int bucketHz; // the scanner's ignore bucket after choosing the mode
};
constexpr Mode kBpsk31{"BPSK31", 4, 31.25, 100}, kQpsk31{"QPSK31", 10, 31.25, 100}, kRtty45{"RTTY45", 5, 45.45, 300},
    kMfsk16{"MFSK16", 8, 15.625, 100};

void PrintTo(const Mode &m, std::ostream *os)
{
    *os << m.name;
}

struct AirCase
{
    Mode mode;
    int hz;
    int id;
};

void PrintTo(const AirCase &c, std::ostream *os)
{
    *os << c.mode.name << " at " << c.hz << " Hz";
}

class ScannerOnTheAir : public testing::TestWithParam<AirCase>
{
};

TEST_P(ScannerOnTheAir, FindsTheStationCallingCqAndSweepsOn)
{
    const AirCase &c = GetParam();
    ListeningStation us(c.mode.mode, c.mode.speed);
    CallingStation them(us.air, c.mode.mode, c.mode.speed, c.hz, "CQ CQ DE XX1ABC XX1ABC K\r");
    us.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 0));
    us.scanner.FFreqBucketHz = c.mode.bucketHz;
    TScannerCtx &s = c.id == 2 ? us.scanner.Scanner2 : us.scanner.Scanner3;

    QDateTime holdStart;
    for (int i = 0; i < 60000 / 21 && us.hits.empty(); ++i) {
        us.tick();
        if (!holdStart.isValid() && s.State == ssHold)
            holdStart = us.clock;
    }
    ASSERT_EQ(us.hits.size(), 1u) << "buffer: " << s.Buffer.toStdString();
    const auto &hit = us.hits[0];
    EXPECT_EQ(hit.call, "XX1ABC");
    EXPECT_EQ(hit.id, c.id);
    EXPECT_NEAR(hit.hz, c.hz, 10);
    EXPECT_EQ(hit.hz / 100, c.hz / 100);
    EXPECT_EQ(holdStart.msecsTo(hit.at) / 1000, 30);
    // The next step leaves the station's bucket (an RTTY station's other tone
    // may stop the sweep again just outside it).
    us.tick();
    EXPECT_NE(us.scanner.FreqBucket(s.CurHz), us.scanner.FreqBucket(hit.hz)) << s.CurHz;
    EXPECT_TRUE(us.scanner.IsFreqIgnored(hit.hz));
}

INSTANTIATE_TEST_SUITE_P(Stations, ScannerOnTheAir,
                         testing::Values(AirCase{kBpsk31, 1230, 2}, AirCase{kBpsk31, 2100, 3},
                                         AirCase{kRtty45, 1230, 2}),
                         [](const auto &info) {
                             return std::string(info.param.mode.name) + "_" + std::to_string(info.param.hz);
                         });

TEST(ScannerOnTheAir, EachStationIsListedOnceByItsOwnHalf)
{
    // Stations in the middle of a half and just beside the line between the
    // halves: only the scanner whose range holds the station lists it, once,
    // at the station's frequency; the other does not sit out a hold on it.
    const struct {
        int hz, id;
    } stations[] = {{1000, 2}, {1800, 3}, {1480, 2}, {1520, 3}};
    for (const auto &c : stations) {
        ListeningStation us(4, 31.25);
        CallingStation them(us.air, 4, 31.25, c.hz, "CQ CQ DE XX1ABC XX1ABC K\r");
        us.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 0));
        TScannerCtx &other = c.id == 2 ? us.scanner.Scanner3 : us.scanner.Scanner2;
        const int longestHold = us.longestHoldWhileRunning(other, 75000);
        ASSERT_EQ(us.hits.size(), 1u) << c.hz << " Hz";
        EXPECT_EQ(us.hits[0].id, c.id) << c.hz << " Hz";
        EXPECT_NEAR(us.hits[0].hz, c.hz, 5) << c.hz << " Hz";
        EXPECT_LT(longestHold, 5000) << c.hz << " Hz: the other scanner held on it";
    }
}

TEST(ScannerOnTheAir, ListsAnMfsk16StationOnceAtItsFrequency)
{
    // The sweep stops with only the edge of an MFSK16 tone group in the band,
    // up to eight tones from its carrier (on a quiet air a strong station's
    // skirts stop it further off still), and the other scanner stops on it too.
    // At 700 Hz the centre found each time falls either side of a bucket's edge;
    // at -10 dB the first seconds there leave the group's two lowest tones unused.
    const struct {
        int hz, id;
        double snrDb;
        unsigned seed;
    } stations[] = {{1000, 2, 30, 0}, {1800, 3, 30, 0}, {1000, 2, 0, 0}, {1800, 3, 0, 0},
                    {1000, 2, -6, 0}, {700, 2, -6, 5},  {1000, 2, -10, 0}, {700, 2, -10, 1}};
    for (const auto &c : stations) {
        ListeningStation us(8, 15.625);
        if (c.seed)
            us.air.setSeed(c.seed);
        CallingStation them(us.air, 8, 15.625, c.hz, "CQ CQ DE XX1ABC XX1ABC K\r");
        us.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, c.snrDb));
        TScannerCtx &other = c.id == 2 ? us.scanner.Scanner3 : us.scanner.Scanner2;
        const int longestHold = us.longestHoldWhileRunning(other, 75000);
        const std::string where = std::to_string(c.hz) + " Hz, S/N " + std::to_string(int(c.snrDb)) + " dB";
        ASSERT_EQ(us.hits.size(), 1u) << where;
        EXPECT_EQ(us.hits[0].call, "XX1ABC") << where;
        EXPECT_EQ(us.hits[0].id, c.id) << where;
        EXPECT_NEAR(us.hits[0].hz, c.hz, 5) << where;
        EXPECT_LT(longestHold, 5000) << where << ": the other scanner held on it";
    }
}

struct SingleCq
{
    Mode mode;
    int hz;
    const char *text; // about 10 s in BPSK, QPSK and RTTY, 13 s in MFSK16
    // QPSK's spectrum over a short over leans a few hertz to one side, and
    // the receiver's tracking follows it.
    int withinHz = 5;
};

void PrintTo(const SingleCq &c, std::ostream *os)
{
    *os << c.mode.name << " at " << c.hz << " Hz";
}

class SingleCqOnTheAir : public testing::TestWithParam<SingleCq>
{
};

TEST_P(SingleCqOnTheAir, IsListedOnceAtItsFrequency)
{
    // One short CQ over, S/N +10 dB in 2500 Hz, starting as the sweep of the
    // scanner whose range holds it has just left it going up, or going down
    // (it comes back only late in the over, or at its end), or is at either
    // end of its range: the hold reads it from its start all the same.
    const SingleCq &c = GetParam();
    int listed = 0;
    for (int trial = 0; trial < 4; ++trial) {
        ListeningStation us(c.mode.mode, c.mode.speed);
        us.scanner.FFreqBucketHz = c.mode.bucketHz;
        us.air.setSeed(unsigned(trial) + 1);
        us.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 10));
        CallingStation them(us.air, c.mode.mode, c.mode.speed, c.hz, c.text, false);
        const TScannerCtx &owner = c.hz <= us.scanner.Scanner2.MaxHz ? us.scanner.Scanner2 : us.scanner.Scanner3;
        const double reach = us.m2.halfBandwidth() + us.m2.toneGroup().widthHz() / 2;
        const int up = std::min(int(c.hz + reach), owner.MaxHz - 5);
        const int down = std::max(int(c.hz - reach), owner.MinHz + 5);
        const struct {
            int hz, direction;
        } starts[] = {{up, 1}, {down, -1}, {owner.MaxHz - 5, 1}, {owner.MinHz + 5, -1}};
        // Noise alone before the over: the sweep does not stop.
        const auto &start = starts[trial];
        int ticks = 0;
        bool passed = false;
        while (!passed && ticks++ < 1000) {
            const int was = owner.CurHz;
            us.tick();
            passed = start.direction > 0 ? was < start.hz && owner.CurHz >= start.hz && owner.Direction > 0
                                         : was > start.hz && owner.CurHz <= start.hz && owner.Direction < 0;
        }
        ASSERT_TRUE(passed) << "trial " << trial;
        them.callOnce();
        for (int i = 0; i < 50000 / 21; ++i)
            us.tick();
        const std::string where =
            "trial " + std::to_string(trial) + ", started " + std::to_string(ticks * 21) + " ms in";
        ASSERT_LE(us.hits.size(), 1u) << where << ": listed twice, or something else listed";
        if (us.hits.empty())
            continue;
        EXPECT_EQ(us.hits[0].call, "XX1ABC") << where;
        EXPECT_EQ(us.hits[0].id, owner.Id) << where;
        EXPECT_NEAR(us.hits[0].hz, c.hz, c.withinHz) << where;
        ++listed;
    }
    RecordProperty("listed_of_4", listed);
    EXPECT_GE(listed, 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, SingleCqOnTheAir,
                         testing::Values(SingleCq{kBpsk31, 1000, "CQ CQ DE XX1ABC XX1ABC K "},
                                         SingleCq{kBpsk31, 1800, "CQ CQ DE XX1ABC XX1ABC K "},
                                         SingleCq{kQpsk31, 1000, "CQ CQ DE XX1ABC XX1ABC K ", 10},
                                         SingleCq{kQpsk31, 1800, "CQ CQ DE XX1ABC XX1ABC K ", 10},
                                         SingleCq{kRtty45, 1000, "CQ CQ CQ DE XX1ABC XX1ABC XX1ABC XX1ABC PSE K "},
                                         SingleCq{kRtty45, 1800, "CQ CQ CQ DE XX1ABC XX1ABC XX1ABC XX1ABC PSE K "},
                                         SingleCq{kMfsk16, 1000, "CQ CQ DE XX1ABC XX1ABC K "},
                                         SingleCq{kMfsk16, 1800, "CQ CQ DE XX1ABC XX1ABC K "},
                                         // Where the two scanners' ranges meet.
                                         SingleCq{kMfsk16, 1480, "CQ CQ DE XX1ABC XX1ABC K "}),
                         [](const auto &info) {
                             return std::string(info.param.mode.name) + "_" + std::to_string(info.param.hz);
                         });

class ScannerInEachMode : public testing::TestWithParam<Mode>
{
};

TEST_P(ScannerInEachMode, NothingOnTheAirNoHold)
{
    // Noise alone at the level of the single CQs above, from the moment the
    // modems start: a modem's first frames of spectrum read that noise as a
    // signal in the wide bands of RTTY and MFSK.
    const Mode &m = GetParam();
    for (unsigned seed : {1u, 6u, 7u, 8u}) {
        ListeningStation us(m.mode, m.speed);
        us.scanner.FFreqBucketHz = m.bucketHz;
        us.air.setSeed(seed);
        us.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 10));
        for (int i = 0; i < 30000 / 21; ++i) {
            us.tick();
            for (const TScannerCtx *s : {&us.scanner.Scanner2, &us.scanner.Scanner3})
                ASSERT_EQ(s->State, ssScanning) << "seed " << seed << ": VARI" << s->Id << " held at " << s->CurHz
                                                << " Hz after " << i * 21 << " ms";
        }
    }
}

TEST_P(ScannerInEachMode, OnAQuietAirTheSweepHoldsOnlyOnAStation)
{
    // Without noise the modem's noise floor is the station's own far skirts,
    // and its nearer skirts filled a band enough to stop the sweep hundreds
    // of Hz from it (MFSK's wide band below the station, PSK's other half
    // while the station was read), for 30-s holds that read nothing.
    const Mode &m = GetParam();
    const struct {
        int hz; // 0: no station
        double snrDb; // above 60: no noise
    } airs[] = {{1000, 99}, {1000, 45}, {1800, 99}, {0, 99}};
    for (const auto &c : airs) {
        ListeningStation us(m.mode, m.speed);
        us.scanner.FFreqBucketHz = m.bucketHz;
        std::optional<CallingStation> them;
        if (c.hz)
            them.emplace(us.air, m.mode, m.speed, c.hz, "CQ CQ DE XX1ABC XX1ABC K\r");
        if (c.snrDb < 60)
            us.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, c.snrDb));
        const std::string where = std::to_string(c.hz) + " Hz, S/N " + std::to_string(int(c.snrDb)) + " dB";
        int held[2] = {0, 0}, holds = 0;
        for (int i = 0; i < 75000 / 21; ++i) {
            us.tick();
            for (TScannerCtx *s : {&us.scanner.Scanner2, &us.scanner.Scanner3}) {
                int &h = held[s == &us.scanner.Scanner3];
                h = s->State == ssHold ? h + 21 : 0;
                // Past the seconds in which the hold looks for the station's
                // tones, it reads only on the station.
                if (h == 21 * (5000 / 21))
                    EXPECT_NEAR(s->CurHz, c.hz, 10) << where << ", VARI" << s->Id << " held at " << s->CurHz;
                holds += h == 21;
            }
        }
        if (!c.hz)
            EXPECT_EQ(holds, 0) << where;
        ASSERT_EQ(us.hits.size(), c.hz ? 1u : 0u) << where;
        if (c.hz) {
            EXPECT_EQ(us.hits[0].id, c.hz < 1500 ? 2 : 3) << where;
            EXPECT_NEAR(us.hits[0].hz, c.hz, 5) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ScannerInEachMode, testing::Values(kBpsk31, kQpsk31, kRtty45, kMfsk16),
                         [](const auto &info) { return std::string(info.param.name); });

struct Recording
{
    Mode mode;
    const char *file; // fldigi's over on 1500 Hz, as tests/fixtures/radio/modem has it
};

void PrintTo(const Recording &r, std::ostream *os)
{
    *os << r.file;
}

class FldigiOnAQuietAir : public testing::TestWithParam<Recording>
{
};

TEST_P(FldigiOnAQuietAir, TheScannersHoldOnlyOnTheStation)
{
    // fldigi's over again and again at 1000 Hz, as a sound card records it:
    // 16-bit audio, digital silence between the overs. Its far skirts stood
    // above that floor, and once an over had ended the readings, averaged
    // over the last frames, still showed them where the latest frame held no
    // sound: both scanners stopped hundreds of Hz from the station and sat
    // out 30-s holds there.
    const Recording &r = GetParam();
    const auto over = kjz::modem::readWav(QStringLiteral(KJZ_TEST_FIXTURES "/radio/modem/") + r.file);
    ASSERT_TRUE(over);
    ListeningStation us(r.mode.mode, r.mode.speed);
    us.scanner.FFreqBucketHz = r.mode.bucketHz;
    us.air.setOffset(-500);
    int held[2] = {0, 0};
    for (int i = 0; i < 75000 / 21; ++i) {
        if (!us.air.playing())
            us.air.play(*over);
        us.tick();
        for (const TScannerCtx *s : {&us.scanner.Scanner2, &us.scanner.Scanner3}) {
            int &h = held[s->Id - 2];
            h = s->State == ssHold ? h + 21 : 0;
            if (h == 21 * (5000 / 21))
                EXPECT_NEAR(s->CurHz, 1000, 10) << "VARI" << s->Id << " held at " << s->CurHz << " Hz";
        }
    }
    ASSERT_EQ(us.hits.size(), 1u);
    EXPECT_EQ(us.hits[0].call, "EA1ZZZ");
    EXPECT_EQ(us.hits[0].id, 2);
    EXPECT_NEAR(us.hits[0].hz, 1000, 5);
}

INSTANTIATE_TEST_SUITE_P(Modes, FldigiOnAQuietAir,
                         testing::Values(Recording{kBpsk31, "bpsk31.wav"}, Recording{kQpsk31, "qpsk31_usb.wav"},
                                         Recording{{"RTTY45U", 6, 45.45, 100}, "rtty45_usb.wav"},
                                         Recording{kMfsk16, "mfsk16_usb.wav"}),
                         [](const auto &info) { return std::string(info.param.mode.name); });

TEST(SharedCaptureOnTheAir, OneDeviceForAllModemsAndItsErrorForEach)
{
    LoopbackChannel air;
    int opened = 0;
    bool fail = false;
    SharedCapture capture([&]() -> std::unique_ptr<kjz::modem::AudioBackend> {
        ++opened;
        if (fail)
            return std::make_unique<kjz::modem::LoopbackAudio>(nullptr);
        return air.endpoint();
    });
    TMMVARI a, b;
    a.setAudioBackend(capture.endpoint());
    b.setAudioBackend(capture.endpoint());
    a.set_bActive(true);
    b.set_bActive(true);
    EXPECT_EQ(opened, 1);
    // The sender reopens the device with its output; the listener goes on.
    a.set_bNET(true);
    EXPECT_TRUE(a.bActive());
    EXPECT_TRUE(b.bActive());
    QString heard;
    QObject::connect(&b, &TMMVARI::OnRxChar, [&](int, const QString &s, int) { heard += s; });
    a.set_bSendSingleTone(false);
    QString text = "cq de xx1abc k";
    int next = 0;
    QObject::connect(&a, &TMMVARI::OnGetTxChar, [&] {
        if (next < text.size())
            a.SendText(text.mid(next++, 1));
    });
    a.set_bTX(true);
    a.set_bReqRX(true);
    for (int i = 0; i < 100 && a.bTX(); ++i)
        air.run(0.1);
    air.run(0.5);
    EXPECT_EQ(heard.trimmed(), text);
    a.set_bActive(false);
    b.set_bActive(false);
    // A device that will not open: every modem that starts hears why.
    fail = true;
    std::vector<int> errors;
    QObject::connect(&b, &TMMVARI::OnError, [&](int e) { errors.push_back(e); });
    b.set_bActive(true);
    EXPECT_FALSE(b.bActive());
    EXPECT_EQ(errors, std::vector<int>{kjz::modem::ErrAudioFailed});
}

} // namespace
