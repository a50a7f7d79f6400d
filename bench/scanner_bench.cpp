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
