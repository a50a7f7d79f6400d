// The digital-mode window receiving while the CQ scanner sweeps, on the
// loopback air with a station calling CQ: the share of one core it takes. And
// the user-interface time of the two reports to PSKReporter: a contact's
// (inside "Añadir QSO") and a CQ macro's.
#include "app/main_window.h"
#include "app/startup.h"
#include "core/qso/qso_outlets.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "radio/digital/digital_window.h"
#include "radio/modem/loopback_audio.h"
#include "radio/modem/shared_capture.h"
#include "radio/modem/tmmvari.h"
#include "radio/pskreporter/psk_reporter.h"
#include "radio/scanner/cq_scanner.h"
#include "radio/scanner/mmvari_scanner_modem.h"
#include "radio/scanner/rewindable_audio.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

#include <ctime>
#include <random>

namespace {

using kjz::modem::LoopbackChannel;

struct Program
{
    QTemporaryDir home;
    LoopbackChannel air;
    QUdpSocket reports;
    Program()
    {
        qputenv("KJZ_HOME", home.path().toUtf8());
        Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Reply{Dialogs::Ok, {}}; });
        installShippedFiles();
        createWindows();
        reports.bind(QHostAddress::LocalHost, 0);
        const QString ini = programPath("config.ini");
        Form1->grabakey(ini, "PSKReporterServidor", "127.0.0.1");
        Form1->grabakey(ini, "PSKReporterPuerto", QString::number(reports.localPort()));
        Form11->Captura->setDevice([this] { return air.endpoint(); });
    }
};

// Created once for every benchmark here, and left to the end of the run.
Program &program()
{
    static Program *p = new Program;
    return *p;
}

// A minute of a station calling CQ in BPSK31 at 1230 Hz, as the air carries it.
std::vector<float> cqRecording()
{
    LoopbackChannel studio;
    TMMVARI them;
    them.setAudioBackend(studio.endpoint());
    them.set_wRxCarrier(1230);
    const QString text = "CQ CQ DE XX1ABC XX1ABC K\r";
    int next = 0;
    QObject::connect(&them, &TMMVARI::OnGetTxChar, [&] {
        them.SendText(text.mid(next, 1));
        next = (next + 1) % int(text.size());
    });
    them.set_bNET(true);
    them.set_bActive(true);
    them.set_bTX(true);
    studio.startRecording();
    studio.run(60);
    return studio.takeRecording();
}

void BM_WindowReceivingWhileScanning(benchmark::State &state)
{
    Program &p = program();
    p.air.setNoise(LoopbackChannel::noiseForSnr(0.125, 0));
    Form1->ModosDigitalesClick();
    const std::vector<float> cq = cqRecording();
    p.air.setRealTime(true);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        p.air.play(cq);
        QElapsedTimer t;
        t.start();
        const std::clock_t start = std::clock();
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += double(std::clock() - start) / CLOCKS_PER_SEC;
        wall += t.elapsed() / 1000.0;
    }
    p.air.setRealTime(false);
    state.counters["core_percent"] = 100 * cpu / wall;
    state.counters["hits"] = double(Form11->Memo4->document()->blockCount());
    Form11->close();
}
BENCHMARK(BM_WindowReceivingWhileScanning)->Unit(benchmark::kMillisecond)->Iterations(3);

struct CqMode
{
    const char *name;
    int mode;
    double speed;
    int bucketHz; // as the window sets it for the mode
    const char *text; // one CQ: about 10 s in BPSK, QPSK and RTTY, 13 s in MFSK16
};
constexpr CqMode kCqModes[] = {{"BPSK31", 4, 31.25, 100, "CQ CQ DE XX1ABC XX1ABC K "},
                               {"QPSK31", 10, 31.25, 100, "CQ CQ DE XX1ABC XX1ABC K "},
                               {"RTTY45", 5, 45.45, 300, "CQ CQ CQ DE XX1ABC XX1ABC XX1ABC XX1ABC PSE K "},
                               {"MFSK16", 8, 15.625, 100, "CQ CQ DE XX1ABC XX1ABC K "}};

struct TrialResult
{
    int listed = 0;    // hits of the station within 10 Hz of it
    int others = 0;    // any other hit
    int idleHolds = 0; // holds of 5 s or more not on the station while it sends
    double overSeconds = 0;
};

// One station (hz 0: none) calls CQ once, S/N +10 dB in 2500 Hz, its over
// starting `lead` ticks into the sweep; the air runs 50 s after that.
TrialResult singleCq(const CqMode &m, int hz, unsigned seed, int lead)
{
    TrialResult r;
    LoopbackChannel air;
    air.setSeed(seed);
    air.setNoise(LoopbackChannel::noiseForSnr(0.125, 10));
    kjz::modem::SharedCapture capture([&] { return air.endpoint(); });
    TMMVARI vari2, vari3, them;
    for (TMMVARI *v : {&vari2, &vari3, &them}) {
        v->set_wMode(m.mode);
        v->set_dblSpeed(m.speed);
    }
    auto audio2 = std::make_unique<RewindableAudio>(capture.endpoint(), kScannerAudioSeconds);
    auto audio3 = std::make_unique<RewindableAudio>(capture.endpoint(), kScannerAudioSeconds);
    MmvariScannerModem m2(&vari2, audio2.get()), m3(&vari3, audio3.get());
    vari2.setAudioBackend(std::move(audio2));
    vari3.setAudioBackend(std::move(audio3));
    TCqScanner scanner;
    scanner.FFreqBucketHz = m.bucketHz;
    QDateTime clock(QDate(2026, 12, 12), QTime(14, 5), Qt::UTC);
    scanner.setClock([&] { return clock; });
    scanner.setHitHandler([&](const QString &call, int at, int) {
        (call == "XX1ABC" && std::abs(at - hz) <= 10 ? r.listed : r.others)++;
    });
    QObject::connect(&vari2, &TMMVARI::OnRxChar,
                     [&](int n, const QString &c, int) { scanner.ScannerRxChar(scanner.Scanner2, m2, n, c); });
    QObject::connect(&vari3, &TMMVARI::OnRxChar,
                     [&](int n, const QString &c, int) { scanner.ScannerRxChar(scanner.Scanner3, m3, n, c); });
    scanner.ScannerInit(m2, m3);
    them.setAudioBackend(air.endpoint());
    them.set_wRxCarrier(std::max(hz, 1000));
    them.set_bNET(true);
    them.set_bActive(true);
    const QString text = m.text;
    int next = 0;
    QObject::connect(&them, &TMMVARI::OnGetTxChar, [&] {
        if (next < text.size())
            them.SendText(text.mid(next++, 1));
    });
    int overEnd = -1;
    int held[2] = {0, 0};
    bool onStation[2] = {false, false};
    for (int tick = 0; tick < lead + 50000 / 21; ++tick) {
        if (tick == lead && hz > 0) {
            them.set_bTX(true);
            them.set_bReqRX(true);
        }
        air.run(0.021);
        clock = clock.addMSecs(21);
        scanner.tick(false, m2, m3);
        if (hz > 0 && tick >= lead && overEnd < 0 && !them.bTX())
            overEnd = tick;
        for (TScannerCtx *s : {&scanner.Scanner2, &scanner.Scanner3}) {
            const int i = s->Id - 2;
            if (s->State != ssHold) {
                held[i] = 0;
                continue;
            }
            if (held[i]++ == 0)
                onStation[i] = hz > 0 && tick >= lead && (overEnd < 0 || tick <= overEnd);
            if (held[i] == 5000 / 21) {
                const TMMVARI &v = s->Id == 2 ? vari2 : vari3;
                r.idleHolds += !onStation[i] || std::abs(v.wRxCarrier() - hz) > 50;
            }
        }
    }
    r.overSeconds = hz > 0 ? (overEnd - lead) * 0.021 : 0;
    return r;
}

// How many single short CQs the scanners list: eight trials, each with its
// own noise and its over starting at a random moment of the sweep (up to 21 s
// in, the sweep's round trip being 12.6 s). "listed": listed once at its
// frequency; "idle_holds": holds of 5 s or more anywhere else (with hz 0, on
// noise alone).
void BM_SingleCqListed(benchmark::State &state)
{
    const CqMode &m = kCqModes[state.range(0)];
    const int hz = int(state.range(1));
    int listed = 0, twice = 0, others = 0, idle = 0, firstFour = 0;
    double seconds = 0;
    for (auto _ : state) {
        for (unsigned trial = 0; trial < 8; ++trial) {
            std::mt19937 rng(trial);
            const TrialResult r = singleCq(m, hz, trial + 1, int(rng() % 1000));
            listed += r.listed == 1;
            firstFour += trial < 4 && r.listed == 1;
            twice += r.listed > 1;
            others += r.others;
            idle += r.idleHolds;
            seconds = r.overSeconds;
        }
    }
    state.SetLabel(std::string(m.name) + (hz ? " single CQ at " + std::to_string(hz) + " Hz" : " noise alone"));
    state.counters["listed"] = listed;
    state.counters["listed_of_first_4"] = firstFour;
    state.counters["twice"] = twice;
    state.counters["other_hits"] = others;
    state.counters["idle_holds"] = idle;
    state.counters["over_s"] = seconds;
}

BENCHMARK(BM_SingleCqListed)
    ->ArgsProduct({{0, 1, 2, 3}, {1000, 1800, 0}})
    ->Args({3, 1480})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_ContactReportInAdd(benchmark::State &state)
{
    program();
    Form1->ModosDigitalesClick();
    const PskLocal local{"XX9ZZZ", "IN80", "KJZDesktop", TForm1::GetAppVersion(), "Dipolo"};
    int n = 0;
    for (auto _ : state) {
        const PskRemoto remoto{QString("XX%1ABC").arg(n++ % 200), "PSK", "7042000", "IN52"};
        qsoOutlets().ReporterSeenCallsign(remoto, local, 1);
    }
    Form11->close();
}
BENCHMARK(BM_ContactReportInAdd)->Unit(benchmark::kMicrosecond);

void BM_CqMacroReport(benchmark::State &state)
{
    program();
    Form1->ModosDigitalesClick();
    for (auto _ : state)
        Form11->enviapskrporter("XX9ZZZ", "XX9ZZZ", "PSK", "7042000", "IN80", "IN80", "CQ de XX9ZZZ in IN80");
    Form11->close();
}
BENCHMARK(BM_CqMacroReport)->Unit(benchmark::kMicrosecond);

} // namespace

