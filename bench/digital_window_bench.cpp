// What the digital-mode window adds to the modem while receiving BPSK31 at
// 10 dB S/N (waterfall, gauge and level bar drawn, the receive box holding
// 200 000 characters), as CPU time per second of air; and the user-interface
// time of one macro press with its tags.
#include "program_in_folder.h"

#include "app/main_window.h"
#include "core/logbook/log_book_window.h"
#include "platform/dialogs.h"
#include "platform/worker.h"
#include "radio/digital/digital_window.h"
#include "radio/digital/macro_editor_window.h"
#include "radio/modem/loopback_audio.h"
#include "radio/modem/tmmvari.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

namespace {

using kjz::modem::LoopbackChannel;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A station that calls without end.
struct Sender
{
    TMMVARI modem;
    QString text = "CQ CQ CQ de EA1ABC EA1ABC EA1ABC pse K ";
    int next = 0;
    explicit Sender(LoopbackChannel &air)
    {
        modem.setAudioBackend(air.endpoint());
        modem.set_wMode(4);
        modem.set_dblSpeed(31.25);
        modem.set_wRxCarrier(1000);
        modem.set_bNET(true);
        modem.set_bActive(true);
        QObject::connect(&modem, &TMMVARI::OnGetTxChar, [this] {
            modem.SendText(text.mid(next % text.size(), 1));
            ++next;
        });
        modem.set_bTX(true);
    }
};

// Noise for 10 dB S/N in 2500 Hz, measured on the sender's first two seconds.
void ajustaRuido(LoopbackChannel &air)
{
    air.run(2.0);
    air.setNoise(LoopbackChannel::noiseForSnr(air.sentPower(), 10));
}

// CPU seconds per second of air, with the events of each tenth handled as the loop would.
double mide(LoopbackChannel &air, double segundos, const std::function<void()> &cadaSegundo)
{
    const double t0 = cpuSeconds();
    for (int i = 0; i < int(segundos * 10); ++i) {
        air.run(0.1);
        QCoreApplication::processEvents();
        if (i % 10 == 9 && cadaSegundo)
            cadaSegundo();
    }
    return (cpuSeconds() - t0) / segundos;
}

void BM_ModemAloneReceivingBpsk31(benchmark::State &state)
{
    LoopbackChannel air;
    Sender sender(air);
    TMMVARI rx;
    rx.setAudioBackend(air.endpoint());
    rx.set_wMode(4);
    rx.set_dblSpeed(31.25);
    rx.set_wRxCarrier(1000);
    rx.set_bActive(true);
    int recibidos = 0;
    QObject::connect(&rx, &TMMVARI::OnRxChar, [&recibidos] { ++recibidos; });
    ajustaRuido(air);
    double porSegundo = 0;
    for (auto _ : state)
        porSegundo = mide(air, 10, {});
    state.counters["cpu_ms_per_air_s"] = porSegundo * 1000;
    state.counters["received_chars"] = recibidos;
}
BENCHMARK(BM_ModemAloneReceivingBpsk31)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program in a folder of its own, every question answered Yes, with
// "Modos Digitales" open on a loopback air.
class DigitalWindowOpen
{
public:
    DigitalWindowOpen()
    {
        startProgramIn(m_home);
        Form11->Captura->setDevice([this] { return air.endpoint(); });
        Form1->ModosDigitalesClick();
    }
    ~DigitalWindowOpen()
    {
        Form11->close();
        Worker::waitForAll();
        destroyWindows();
        Dialogs::setResponder({});
    }

    LoopbackChannel air;

private:
    QTemporaryDir m_home;
};

void BM_WindowReceivingBpsk31(benchmark::State &state)
{
    DigitalWindowOpen program;
    Form11->VARI->set_wRxCarrier(1000);
    Form11->Timer3->stop();
    Form11->Timer5->stop();
    // The first display tick, before the other station starts its over.
    Form11->Timer3Timer();
    Sender sender(program.air);
    const QString linea = QString("x").repeated(79) + "\n";
    Form11->RichEdit1->setPlainText(linea.repeated(2500));
    int recibidos = 0;
    QObject::connect(Form11->VARI, &TMMVARI::OnRxChar, [&recibidos] { ++recibidos; });
    ajustaRuido(program.air);
    double porSegundo = 0;
    for (auto _ : state)
        porSegundo = mide(program.air, 10, [] { Form11->Timer3Timer(); });
    state.counters["received_chars"] = recibidos;
    state.counters["cpu_ms_per_air_s"] = porSegundo * 1000;
}
BENCHMARK(BM_WindowReceivingBpsk31)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MacroPressWithTags(benchmark::State &state)
{
    DigitalWindowOpen program;
    Form4->Edit3->setText("EA1ABC");
    Form11->Edit2->setText("DL2XYZ");
    Form11->Edit3->setText("HANS");
    Form14->macro(4)->setPlainText("<TX><INDI> de <MIINDI>\nUR RST 599 <SIGNAL> dB\nNAME <MINOMBRE> LOC "
                                   "<LOCATOR> <FECHA> <HORA>\n<INDI> de <MIINDI> K\n<RX>");
    for (auto _ : state) {
        Form11->macroClick(4);
        state.PauseTiming();
        Form11->VARI->set_bTX(false);
        Form11->RichEdit2->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MacroPressWithTags)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
