// "Abrir Log" on a log book of 100 000 varied QSOs, from the click in the
// chooser to the grid holding (and, with the window shown, painting) the log;
// the longest time the user-interface thread left its events waiting meanwhile.
// The window shown needs scripts/with-x; hidden runs anywhere.
#include "grid_file_of_qsos.h"
#include "program_in_folder.h"
#include "shown_window.h"

#include "app/main_window.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_file.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "platform/worker.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kQsos = 100000;

// Writes the book's .zqe with its creation and selector lines, then its .grd grid of kQsos varied
// QSOs built from seed. It returns true only when both writes succeed and the grid write put out
// more than zero bytes; if the .zqe write fails, the grid file is never opened.
bool writeLogBook(const QString &name, int seed)
{
    logbook::CreationValues v;
    v.name = name;
    v.dme = "33001";
    v.callsign = "EA1ABC";
    v.operators = QStringList{"EA1ABC", "EA1XYZ"};
    v.contest = "No";
    QStringList lines = logbook::creationLines(v);
    logbook::putSelectorLines(lines, logbook::defaultBands(), logbook::defaultModes(), 0);
    QFile grid(programPath("logs/" + name + ".grd"));
    return writeLines(programPath("logs/" + name + ".zqe"), lines) && grid.open(QIODevice::WriteOnly)
           && grid.write(variedGridFileOfQsos(kQsos, seed)) > 0;
}

// Paints of the log grid after a moment on a clock.
class GridPaints : public QObject
{
public:
    explicit GridPaints(QWidget *viewport) { viewport->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        // Returning false lets each paint still reach the viewport; the filter only notes that one
        // happened.
        return false;
    }
};

// Runs events in 5 ms slices until done() holds or ms have passed. done() is checked once more at
// the end, so a condition met right at the deadline still counts.
bool runUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

double minimum(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    // With an even count it averages the two middle values: {1, 2, 3, 4} gives m = 2, so (2 + 3) /
    // 2 = 2.5.
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void BM_OpenLog(benchmark::State &state)
{
    // Arg 0 runs hidden and arg 1 shown.
    const bool shown = state.range(0) != 0;
    QTemporaryDir home;
    startProgramIn(home);
    QDir().mkpath(programPath("logs"));
    // Two books let the iterations alternate, so consecutive opens load different books.
    if (!writeLogBook("UNO", 0) || !writeLogBook("DOS", 1)) {
        state.SkipWithError("the log books could not be written");
    } else if (!shown || showOnScreen(state, Form1)) {
        Form19->listaLogs();
        StallMeter stall;
        GridPaints paints(Form1->StringGrid1->viewport());
        double cpu = 0;
        std::vector<double> opens, stalls;
        int n = 0;
        bool intact = true;
        for (auto _ : state) {
            // Choosing the entry, waiting for workers and idling are kept out of the timing, so
            // only the click to the loaded grid is measured.
            state.PauseTiming();
            const QString entry = n % 2 ? "DOS.zqe" : "UNO.zqe";
            ++n;
            Form19->ListBox1->setCurrentItem(Form19->ListBox1->findItems(entry, Qt::MatchExactly).value(0));
            Worker::waitForAll();
            idle(shown ? 200 : 20);
            // Cleared here, so that only a paint after this click ends the wait.
            paints.painted = false;
            state.ResumeTiming();
            const double cpuBefore = threadCpuMs();
            QElapsedTimer open;
            open.start();
            stall.start();
            Form19->SpeedButton1Click();
            if (shown)
                intact = runUntil([&paints] { return paints.painted; }, 5000) && intact;
            else
                finishTurn();
            const qint64 longestStall = stall.stop();
            cpu += threadCpuMs() - cpuBefore;
            state.PauseTiming();
            opens.push_back(double(open.nsecsElapsed()) / 1e6);
            stalls.push_back(double(longestStall));
            // An open counts as whole only when the grid has kQsos + 2 rows and Label49 names the
            // book just chosen.
            intact = intact && Form1->StringGrid1->RowCount() == kQsos + 2 && Form1->Label49->text() + ".zqe" == entry;
            state.ResumeTiming();
        }
        // The first open meets a cold cache and fresh memory: min and median tell the usual case.
        state.counters["open_ms_min"] = minimum(opens);
        state.counters["open_ms_median"] = median(opens);
        state.counters["stall_ms_median"] = median(stalls);
        state.counters["stall_ms_max"] = *std::max_element(stalls.begin(), stalls.end());
        // The CPU time summed over the timed opens, divided by the 8 iterations.
        state.counters["ui_thread_cpu_ms"] = cpu / double(state.iterations());
        if (!intact)
            state.SkipWithError("a log book did not open whole");
    }
    // Runs whether the run was skipped or not, so the windows and the chosen grid path do not
    // carry into the next argument.
    Worker::waitForAll();
    Form1->hide();
    destroyWindows();
    rutagrd.clear();
    Dialogs::setResponder({});
}

} // namespace

// Measures each open twice, hidden and shown, with 8 iterations each on wall-clock time.
BENCHMARK(BM_OpenLog)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
