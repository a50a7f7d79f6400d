// Rig control on Hamlib through rigctld and its dummy rig: how soon the main
// window's frequency box follows a change made by another client, what one poll
// result costs the user-interface thread, and the longest stall of that thread
// while rigctld is stopped and then killed.
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "radio/omnirig/rig_bits.h"
#include "radio/omnirig/rig_thread.h"
#include "radio/rig/ptt_choice_window.h"
#include "radio/rig/rig_bands.h"
#include "radio/rig/rig_panel.h"
#include "support/rigctld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

void waitUntil(const std::function<bool()> &done, int ms)
{
    if (done())
        return;
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (done() || t.elapsed() >= ms)
            loop.quit();
    });
    tick.start();
    loop.exec();
}

// The program started with CAT chosen and the rig panel connected to rigctld.
struct Program
{
    QTemporaryDir home;
    Rigctld server;
    bool connected = false;

    Program()
    {
        qputenv("KJZ_HOME", home.path().toUtf8());
        Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Reply{Dialogs::Ok, {}}; });
        installShippedFiles();
        createWindows();
        Form1->grabakey(QString(), "RigModel", "2");
        Form1->grabakey(QString(), "RigPort", server.address());
        Form1->grabakey(QString(), "Transceiver", "2");
        Form12->Button2Click();
        Form1->ControlTransceptorClick();
        waitUntil([] { return Form13->conectado == 1 && Form13->Panel1->text() != "----"; }, 10000);
        connected = Form13->conectado == 1;
    }
    ~Program()
    {
        destroyWindows();
        RigThread::waitForAll(15000);
        Dialogs::setResponder({});
    }
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}
} // namespace

static void BM_FrequencyBoxFollowsAnotherClient(benchmark::State &state)
{
    Program program;
    if (!program.connected) {
        state.SkipWithError("no connection to rigctld");
        return;
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        constexpr int kChanges = 200;
        std::atomic<int> current{-1};
        std::atomic<bool> seen{false};
        std::vector<Clock::time_point> changed(kChanges);
        QStringList expected;
        for (int i = 0; i < kChanges; ++i)
            expected << frecuenciaPrincipal("20M", 14000000 + 1000 * (i + 1));
        std::vector<Clock::time_point> shown(kChanges);
        const auto connection = QObject::connect(Form1->Edit4, &QLineEdit::textChanged, [&](const QString &text) {
            const int i = current.load();
            if (i >= 0 && i < kChanges && !seen.load() && text == expected[i]) {
                shown[i] = Clock::now();
                seen = true;
            }
        });
        std::thread other([&] {
            RigctlClient client(program.server.port());
            std::mt19937 random(7);
            std::uniform_int_distribution<int> pause(20, 120);
            for (int i = 0; i < kChanges; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
                seen = false;
                current = i;
                client.command(QStringLiteral("F %1").arg(14000000 + 1000 * (i + 1)));
                changed[i] = Clock::now();
                const auto until = Clock::now() + std::chrono::seconds(2);
                while (!seen.load() && Clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            current = kChanges; // done
        });
        waitUntil([&] { return current.load() >= kChanges; }, 600000);
        other.join();
        QObject::disconnect(connection);
        // A poll can catch the change before its reply reaches the other client: that counts as 0.
        for (int i = 0; i < kChanges; ++i)
            latencies.push_back(shown[i] == Clock::time_point{}
                                    ? 2000.0
                                    : std::max(0.0, std::chrono::duration<double, std::milli>(shown[i] - changed[i]).count()));
    }
    state.counters["median_ms"] = percentile(latencies, 0.5);
    state.counters["p95_ms"] = percentile(latencies, 0.95);
    state.counters["max_ms"] = *std::max_element(latencies.begin(), latencies.end());
}
BENCHMARK(BM_FrequencyBoxFollowsAnotherClient)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_OnePollResultOnTheUiThread(benchmark::State &state)
{
    Program program;
    Form13->Timer1->stop();
    qint64 hz = 14000000;
    for (auto _ : state) {
        hz = hz == 14000000 ? 7042500 : 14000000;
        Form13->muestraLectura(hz, RigBit::USB);
    }
}
BENCHMARK(BM_OnePollResultOnTheUiThread)->Unit(benchmark::kMicrosecond);

static void BM_LongestStallWhileRigctldStopsAndDies(benchmark::State &state)
{
    Program program;
    if (!program.connected) {
        state.SkipWithError("no connection to rigctld");
        return;
    }
    qint64 worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer probe;
        probe.setInterval(2);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
        clock.start();
        probe.start();
        program.server.pause();
        waitUntil([] { return false; }, 2000);
        program.server.kill();
        waitUntil([] { return false; }, 1000);
        Form13->conecta->click();
        waitUntil([] { return false; }, 200);
    }
    state.counters["longest_stall_ms"] = double(worst) / 1e6;
}
BENCHMARK(BM_LongestStallWhileRigctldStopsAndDies)->Unit(benchmark::kMillisecond)->Iterations(1);
