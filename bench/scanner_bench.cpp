// The CQ scanner sweeping while the main modem receives, on the loopback air:
// the share of one core it takes; and the user-interface time of a report to
// PSKReporter.
#include "radio/modem/loopback_audio.h"
#include "radio/modem/shared_capture.h"
#include "radio/modem/tmmvari.h"
#include "radio/modem/txmmvlvl.h"
#include "radio/modem/txmmvview.h"
#include "radio/pskreporter/contact_report.h"
#include "radio/pskreporter/psk_reporter.h"
#include "radio/scanner/cq_scanner.h"
#include "radio/scanner/mmvari_scanner_modem.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUdpSocket>

#include <ctime>

namespace {

using kjz::modem::LoopbackChannel;
using kjz::modem::SharedCapture;

void BM_ScannerSweepsWhileReceiving(benchmark::State &state)
{
    LoopbackChannel air;
    SharedCapture capture([&air] { return air.endpoint(); });
    TMMVARI vari, vari2, vari3, them;
    for (TMMVARI *m : {&vari, &vari2, &vari3})
        m->setAudioBackend(capture.endpoint());
    them.setAudioBackend(air.endpoint());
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
    air.setNoise(LoopbackChannel::noiseForSnr(0.125, 0));

    QWidget window;
    window.resize(1075, 690);
    TXMMVView view(&window), small(&window);
    TXMMVLvl level(&window);
    view.setGeometry(10, 200, 700, 200);
    small.setGeometry(10, 100, 700, 60);
    level.setGeometry(720, 200, 20, 200);
    view.set_wType(1);
    window.show();
    QObject::connect(&vari, &TMMVARI::OnDrawFFT, [&] {
        view.Draw(vari.dwHandle());
        level.Draw(vari.dwHandle(), 0);
        small.Draw(vari.dwHandle());
    });
    vari.set_bNET(true);
    vari.set_bActive(true);

    TCqScanner scanner;
    MmvariScannerModem m2(&vari2), m3(&vari3);
    QObject::connect(&vari2, &TMMVARI::OnRxChar,
                     [&](int n, const QString &s, int) { scanner.ScannerRxChar(scanner.Scanner2, m2, n, s); });
    QObject::connect(&vari3, &TMMVARI::OnRxChar,
                     [&](int n, const QString &s, int) { scanner.ScannerRxChar(scanner.Scanner3, m3, n, s); });
    scanner.ScannerInit(m2, m3);

    constexpr int kTicks = 476; // 10 seconds of 21 ms ticks
    double cpu = 0, audio = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        for (int i = 0; i < kTicks; ++i) {
            air.run(0.021);
            scanner.tick(vari.bTX(), m2, m3);
            QApplication::processEvents();
        }
        cpu += double(std::clock() - start) / CLOCKS_PER_SEC;
        audio += kTicks * 0.021;
    }
    // The station's own modem is not the listener's work: its share is measured
    // alone below and taken off.
    state.counters["core_percent_with_sender"] = 100 * cpu / audio;
}
BENCHMARK(BM_ScannerSweepsWhileReceiving)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SenderAlone(benchmark::State &state)
{
    LoopbackChannel air;
    TMMVARI them;
    them.setAudioBackend(air.endpoint());
    const QString text = "CQ CQ DE XX1ABC XX1ABC K\r";
    int next = 0;
    QObject::connect(&them, &TMMVARI::OnGetTxChar, [&] {
        them.SendText(text.mid(next, 1));
        next = (next + 1) % int(text.size());
    });
    them.set_bNET(true);
    them.set_bActive(true);
    them.set_bTX(true);
    air.setNoise(LoopbackChannel::noiseForSnr(0.125, 0));
    double cpu = 0, audio = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        for (int i = 0; i < 476; ++i)
            air.run(0.021);
        cpu += double(std::clock() - start) / CLOCKS_PER_SEC;
        audio += 476 * 0.021;
    }
    state.counters["core_percent"] = 100 * cpu / audio;
}
BENCHMARK(BM_SenderAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Reporting
{
    QUdpSocket sink;
    Reporting()
    {
        sink.bind(QHostAddress::LocalHost, 0);
        ReporterInitialize("127.0.0.1", QString::number(sink.localPort()));
        QApplication::processEvents();
    }
    ~Reporting() { ReporterUninitialize(); }
};

void BM_ContactReport(benchmark::State &state)
{
    Reporting reporting;
    const PskLocal local{"XX9ZZZ", "IN80", "KJZDesktop", " 1.0.0.1", "Dipolo"};
    int n = 0;
    for (auto _ : state) {
        const PskRemoto remoto{QString("XX%1ABC").arg(n++ % 200), "PSK", "7042000", "IN52"};
        benchmark::DoNotOptimize(reportaContacto(remoto, local, 1));
    }
}
BENCHMARK(BM_ContactReport)->Unit(benchmark::kMicrosecond);

} // namespace
