// "Añadir QSO" on a log of 100 000 QSOs: the time the user-interface thread is
// busy, with the window hidden and, under scripts/with-x, shown on a screen
// (the paint the add causes counted), on a plain and on a contest log.
#include "every_contest_rule.h"
#include "program_in_folder.h"
#include "shown_window.h"

#include "app/main_window.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "platform/worker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void fillLog(int qsos)
{
    GridModel *grid = Form1->StringGrid1->Model();
    grid->BeginUpdate();
    grid->SetRowCount(qsos + 2);
    QStringList row(30);
    for (int r = 1; r <= qsos; ++r) {
        row[0] = QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0'));
        row[1] = "EA" + QString::number(r % 9 + 1) + "X" + QString::number(r);
        row[2] = "10:07";
        row[3] = "2024/03/05";
        row[4] = r % 2 ? "40M" : "20M";
        row[5] = "SSB";
        row[6] = row[7] = "59";
        row[8] = "EA";
        row[9] = "EU";
        row[10] = "14";
        row[11] = "37";
        row[13] = "1709633220";
        grid->SetRowCells(r, row);
    }
    grid->SetCells(0, qsos + 1, ">>");
    grid->EndUpdate();
}

// One add and, with the window shown, its paint; a function of its own so that a profiler can single it out.
[[gnu::noinline]] static void addAndPaint(bool shown)
{
    Form1->SpeedButton1Click();
    if (shown)
        finishTurn();
}

static void BM_AddQsoOn100kLog(benchmark::State &state)
{
    const bool contest = state.range(0) != 0, shown = state.range(1) != 0;
    QTemporaryDir home;
    startProgramIn(home);
    QDir().mkpath(programPath("logs"));
    rutagrd = programPath("logs/bench.grd");
    Form1->Panel3->setEnabled(true);
    fillLog(100000);
    // As opening a log book does: the statistics are counted over the log once.
    Form1->Button1Click();
    if (contest)
        scoreWithEveryContestRule();
    bool ready = true;
    if (shown) {
        ready = showOnScreen(state, Form1);
    } else if (contest) {
        // The score panel is rescored only while the window shows: without a screen, on the offscreen platform.
        ready = QGuiApplication::platformName() == QLatin1String("offscreen");
        if (ready)
            Form1->show();
        else
            state.SkipWithError("the window is shown without a screen: run without scripts/with-x");
    }
    if (ready) {
        if (contest)
            Form1->RecalcularPuntos1Click();
        finishTurn();
        // The first add after the log is opened starts what later adds reuse (threads, fonts); it is not counted.
        Form1->Edit1->setText("EA1AA");
        Form1->SpeedButton1Click();
        Worker::waitForAll();
        finishTurn();
        int n = 0;
        double cpu = 0;
        for (auto _ : state) {
            // Typing the call (and its dupe check) happens before the add, and
            // the screen has caught up with it: the add's own paint is counted.
            state.PauseTiming();
            Form1->Edit1->setText((n % 3 ? "F" : "DL") + QString::number(n) + "ABC");
            ++n;
            idle(shown ? 100 : 0);
            state.ResumeTiming();
            const double cpuBefore = threadCpuMs();
            addAndPaint(shown);
            cpu += threadCpuMs() - cpuBefore;
            state.PauseTiming();
            // The background save runs off the user-interface thread; it is not part of the add.
            Worker::waitForAll();
            state.ResumeTiming();
        }
        state.counters["ui_thread_cpu_ms"] = cpu / double(state.iterations());
    }
    Worker::waitForAll();
    Form1->hide();
    destroyWindows();
    rutagrd.clear();
    Dialogs::setResponder({});
}
BENCHMARK(BM_AddQsoOn100kLog)
    ->ArgNames({"contest", "shown"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
