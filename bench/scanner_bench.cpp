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

// How many single short CQs the scanners list: one "CQ CQ DE X X K" over
// (BPSK31, about 10 s, 0 dB in 2500 Hz) starting at a random moment of the
// sweep, eight trials at the frequency given; the air runs 45 s after it starts.
void BM_SingleCqListed(benchmark::State &state)
{
    const int hz = int(state.range(0));
    const bool mfsk = state.range(1) != 0;
    const int mode = mfsk ? 8 : 4;
    const double speed = mfsk ? 15.625 : 31.25;
    int listed = 0, trials = 0;
    for (auto _ : state) {
        listed = trials = 0;
        for (unsigned trial = 0; trial < 8; ++trial, ++trials) {
            LoopbackChannel air;
            air.setSeed(trial + 1);
            air.setNoise(LoopbackChannel::noiseForSnr(0.125, 0));
            kjz::modem::SharedCapture capture([&] { return air.endpoint(); });
            TMMVARI vari2, vari3, them;
            for (TMMVARI *m : {&vari2, &vari3, &them}) {
                m->set_wMode(mode);
                m->set_dblSpeed(speed);
            }
            for (TMMVARI *m : {&vari2, &vari3}) m->setAudioBackend(capture.endpoint());
            MmvariScannerModem m2(&vari2), m3(&vari3);
            TCqScanner scanner;
            QDateTime clock(QDate(2026, 12, 12), QTime(14, 5), Qt::UTC);
            scanner.setClock([&] { return clock; });
            int hits = 0;
            scanner.setHitHandler([&](const QString &call, int at, int) { hits += call == "XX1ABC" && std::abs(at - hz) < 20; });
            QObject::connect(&vari2, &TMMVARI::OnRxChar, [&](int n, const QString &c, int) { scanner.ScannerRxChar(scanner.Scanner2, m2, n, c); });
            QObject::connect(&vari3, &TMMVARI::OnRxChar, [&](int n, const QString &c, int) { scanner.ScannerRxChar(scanner.Scanner3, m3, n, c); });
            scanner.ScannerInit(m2, m3);
            them.setAudioBackend(air.endpoint());
            them.set_wRxCarrier(hz);
            them.set_bNET(true);
            them.set_bActive(true);
            const QString text = "CQ CQ DE XX1ABC XX1ABC K ";
            int next = 0;
            QObject::connect(&them, &TMMVARI::OnGetTxChar, [&] {
                if (next < text.size()) them.SendText(text.mid(next++, 1));
            });
            std::mt19937 rng(trial);
            const int lead = int(rng() % 1000); // up to 21 s into the sweep
            for (int tick = 0; tick < lead + 45000 / 21; ++tick) {
                if (tick == lead) {
                    them.set_bTX(true);
                    them.set_bReqRX(true);
                }
                air.run(0.021);
                clock = clock.addMSecs(21);
                scanner.tick(false, m2, m3);
            }
            listed += hits > 0;
        }
    }
    state.SetLabel(std::string(mfsk ? "MFSK16" : "BPSK31") + " single CQ at " + std::to_string(hz) + " Hz");
    state.counters["listed"] = listed;
    state.counters["trials"] = trials;
}

BENCHMARK(BM_SingleCqListed)
    ->Args({1000, 0})
    ->Args({1800, 0})
    ->Args({1000, 1})
    ->Args({1800, 1})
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
