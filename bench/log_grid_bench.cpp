// Open, save, background save and sort of a 100 000-QSO log.
#include "app/main_window.h"
#include "core/grid/grid_background_save.h"
#include "platform/string_grid.h"
#include "platform/worker.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kQsos = 100000;
QString g_path;

void makeLog(TStringGrid *grid)
{
    const QStringList bands{"160M", "80M", "40M", "20M", "15M", "10M", "11M", "2M"};
    const QStringList modes{"SSB", "CW", "FT8", "RTTY"};
    GridModel *m = grid->Model();
    m->BeginUpdate();
    grid->SetRowCount(kQsos + 2);
    for (int r = 1; r <= kQsos; ++r) {
        const QString call = QString("EA%1X%2").arg(r % 10).arg(QString::number(r * 7919 % 100000, 36).toUpper());
        const QStringList row{QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0')), call,
                              QStringLiteral("%1:%2").arg(r % 24, 2, 10, QLatin1Char('0')).arg(r % 60, 2, 10, QLatin1Char('0')),
                              QStringLiteral("2024/%1/%2").arg(r % 12 + 1, 2, 10, QLatin1Char('0')).arg(r % 28 + 1, 2, 10, QLatin1Char('0')),
                              bands[r % bands.size()], modes[r % modes.size()], "59", "59", QString::number(r % 340),
                              "EU", QString::number(r % 40 + 1), QString::number(r % 75 + 1), "EA1OP",
                              QString::number(1700000000 + r * 60), r % 3 ? "N" : "Y", r % 5 ? "N" : "Y", "BURO",
                              r % 2 ? "Y" : "N", r % 7 ? "N" : "Y", "Nombre Apellido", "Calle Mayor 1", "Ciudad",
                              "28001", "Spain", "IN80DK", "op@example.org", "", "Gracias por el QSO", "", "7.074"};
        m->SetRowCells(r, row);
    }
    grid->SetCells(0, kQsos + 1, ">>");
    m->EndUpdate();
}

void BM_LoadLog(benchmark::State &state)
{
    // Its own file, so that it also runs alone.
    if (!Form1->SaveStringGrid(Form1->StringGrid1, g_path)) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        Form1->BorraLog();
        if (!Form1->LoadStringGrid(Form1->StringGrid1, g_path))
            state.SkipWithError("load failed");
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_MB"] = double(u.ru_maxrss) / 1024.0;
}

// The statistics counted once after a log is opened, as opening it does.
void BM_CountOpenedLog(benchmark::State &state)
{
    if (!Form1->SaveStringGrid(Form1->StringGrid1, g_path)) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Form1->BorraLog();
        if (!Form1->LoadStringGrid(Form1->StringGrid1, g_path))
            state.SkipWithError("load failed");
        state.ResumeTiming();
        Form1->Button1Click();
    }
}

void BM_SaveLog(benchmark::State &state)
{
    for (auto _ : state)
        Form1->SaveStringGrid(Form1->StringGrid1, g_path);
}

// The user-interface thread's share of a background save: the snapshot.
void BM_BackgroundSaveUiShare(benchmark::State &state)
{
    for (auto _ : state) {
        Tguardando::Create(Form1->StringGrid1, g_path);
        state.PauseTiming();
        Worker::waitForAll();
        state.ResumeTiming();
    }
}

void BM_SortByCall(benchmark::State &state)
{
    bool ascending = true;
    for (auto _ : state) {
        Form1->Sortgrid(Form1->StringGrid1, 1, ascending);
        ascending = !ascending;
    }
}

void BM_AutoSizeAllColumns(benchmark::State &state)
{
    for (auto _ : state)
        Form1->colocacolumnas();
}

} // namespace

BENCHMARK(BM_SaveLog)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CountOpenedLog)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BackgroundSaveUiShare)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByCall)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_AutoSizeAllColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KJZ_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QDir(home.path()).mkpath("logs");
    g_path = home.path() + "/logs/bench.grd";
    new TForm1;
    makeLog(Form1->StringGrid1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Worker::waitForAll();
    // Over the whole run: the generated log, its saves, loads and sorts.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("peak memory: %.1f MB\n", double(u.ru_maxrss) / 1024.0);
    delete Form1;
    return 0;
}
