#include "support/qstring_print.h"
#include "radio/modem/loopback_audio.h"
#include "radio/modem/shared_capture.h"
#include "radio/modem/tmmvari.h"
#include "radio/scanner/cq_scanner.h"
#include "radio/scanner/mmvari_scanner_modem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using kjz::modem::LoopbackChannel;
using kjz::modem::SharedCapture;

// Mean power of the modem's sent audio at its default level.
constexpr double kSignalPower = 0.125;

// The listening station: the main modem and the two scanner modems on one
// capture of the air, the sweep timer and the clock run together.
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
        for (TMMVARI *m : {&vari, &vari2, &vari3}) {
            m->setAudioBackend(capture.endpoint());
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

// Another station calling CQ over and over.
struct CallingStation
{
    TMMVARI modem;
    QString text;
    int next = 0;
    CallingStation(LoopbackChannel &air, int mode, double speed, int hz, const QString &call)
        : text(call)
    {
        modem.setAudioBackend(air.endpoint());
        modem.set_wMode(mode);
        modem.set_dblSpeed(speed);
        modem.set_wRxCarrier(hz);
        QObject::connect(&modem, &TMMVARI::OnGetTxChar, [this] {
            modem.SendText(text.mid(next, 1));
            next = (next + 1) % int(text.size());
        });
        modem.set_bNET(true);
        modem.set_bActive(true);
        modem.set_bTX(true);
    }
};

struct AirCase
{
    const char *name;
    int mode;
    double speed;
    int hz;
    int id;
    int bucketHz; // as the window sets it for the mode
};

void PrintTo(const AirCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScannerOnTheAir : public testing::TestWithParam<AirCase>
{
};

TEST_P(ScannerOnTheAir, FindsTheStationCallingCqAndSweepsOn)
{
    const AirCase &c = GetParam();
    ListeningStation us(c.mode, c.speed);
    CallingStation them(us.air, c.mode, c.speed, c.hz, "CQ CQ DE XX1ABC XX1ABC K\r");
    us.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, 0));
    us.scanner.FFreqBucketHz = c.bucketHz;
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
                         testing::Values(AirCase{"BPSK31_1230", 4, 31.25, 1230, 2, 100},
                                         AirCase{"BPSK31_2100", 4, 31.25, 2100, 3, 100},
                                         AirCase{"RTTY45_1230", 5, 45.45, 1230, 2, 300}),
                         [](const auto &info) { return std::string(info.param.name); });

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

TEST(ScannerOnTheAir, OnAQuietAirAnMfskSweepHoldsOnlyOnAStation)
{
    // Without noise the modem's noise floor is the station's own far skirts,
    // and its nearer skirts filled the wide MFSK band enough to stop the sweep
    // hundreds of Hz below it, for 30-s holds that read nothing.
    const struct {
        int hz; // 0: no station
        double snrDb; // above 60: no noise
    } airs[] = {{1000, 99}, {1000, 45}, {1800, 99}, {0, 99}};
    for (const auto &c : airs) {
        ListeningStation us(8, 15.625);
        std::optional<CallingStation> them;
        if (c.hz)
            them.emplace(us.air, 8, 15.625, c.hz, "CQ CQ DE XX1ABC XX1ABC K\r");
        if (c.snrDb < 60)
            us.air.setNoise(LoopbackChannel::noiseForSnr(kSignalPower, c.snrDb));
        const std::string where = std::to_string(c.hz) + " Hz, S/N " + std::to_string(int(c.snrDb)) + " dB";
        int held[2] = {0, 0}, holds = 0;
        for (int i = 0; i < 75000 / 21; ++i) {
            us.tick();
            for (TScannerCtx *s : {&us.scanner.Scanner2, &us.scanner.Scanner3}) {
                int &h = held[s == &us.scanner.Scanner3];
                h = s->State == ssHold ? h + 21 : 0;
                // Past the 2-4 s in which the hold looks for the group, it
                // reads only on the station.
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
