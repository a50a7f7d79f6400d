// A burst of 1 000 spot lines in one read to the cluster window, with a log of
// 100 000 QSOs open: the time per spot, and the longest the user-interface
// thread stays away from its event loop meanwhile.
#include "program_in_folder.h"

#include "app/main_window.h"
#include "platform/dialogs.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "radio/cluster/cluster_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

const char *const kCalls[] = {"EA", "DL", "K", "JA", "F", "G", "I", "ON", "PA", "VK", "ZS", "LU", "PY", "UA"};

void fillLog(int qsos)
{
    GridModel *grid = Form1->StringGrid1->Model();
    grid->BeginUpdate();
    grid->SetRowCount(qsos + 2);
    QStringList row(30);
    for (int r = 1; r <= qsos; ++r) {
        row[0] = QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0'));
        row[1] = QString::fromLatin1(kCalls[r % 14]) + QString::number(r % 9 + 1) + "X";
        row[4] = r % 3 ? "40M" : "20M";
        row[5] = "SSB";
        row[8] = QString::fromLatin1(kCalls[r % 14]);
        grid->SetRowCells(r, row);
    }
    grid->SetCells(0, qsos + 1, ">>");
    grid->EndUpdate();
}

QByteArray burst(int spots, int serie)
{
    QByteArray out;
    for (int i = 0; i < spots; ++i) {
        const QString call = QString::fromLatin1(kCalls[(i + serie) % 14]) + QString::number(i % 10) + "AB";
        const double khz = (i % 2 ? 7000.0 : 14000.0) + i % 150;
        out += ("DX de EA4URE:" + QString::number(khz, 'f', 1).rightJustified(9) + "  " + call.leftJustified(12)
                + " " + QString("FT8 -12 dB").leftJustified(30) + " 1200Z IN80\r\n")
                   .toLatin1();
    }
    return out;
}

} // namespace

static void BM_ClusterBurstOn100kLog(benchmark::State &state)
{
    QTemporaryDir home;
    setSecretStore(std::make_unique<MemorySecretStore>());
    startProgramIn(home);
    fillLog(100000);
    Form33->show();
    constexpr int kSpots = 1000;
    double longest = 0;
    double totalMs = 0;
    int serie = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray bytes = burst(kSpots, serie++);
        // A timer that should fire every millisecond shows how long the thread was away.
        QElapsedTimer gap;
        qint64 stall = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            stall = qMax(stall, gap.restart());
        });
        tick.start();
        state.ResumeTiming();
        gap.start();
        QElapsedTimer whole;
        whole.start();
        Form33->recibeBloque(bytes);
        while (Form33->spotsPendientes())
            QCoreApplication::processEvents();
        totalMs += double(whole.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        stall = qMax(stall, gap.elapsed());
        longest = qMax(longest, double(stall));
        state.ResumeTiming();
    }
    state.counters["ms_per_spot"] = totalMs / (double(state.iterations()) * kSpots);
    state.counters["longest_stall_ms"] = longest;
    Worker::waitForAll();
    destroyWindows();
    setSecretStore(nullptr);
    Dialogs::setResponder({});
}
BENCHMARK(BM_ClusterBurstOn100kLog)->Unit(benchmark::kMillisecond)->Iterations(5);
