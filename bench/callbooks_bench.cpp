// The callbooks: start-up with both options ticked and the services silent,
// the bulk lookup of a 1 000-QSO log against a stand-in that answers at once,
// one lookup's write-back on a 100 000-QSO log, and the longest time the
// user-interface thread went without running its events meanwhile.
#include "app/main_window.h"
#include "app/startup.h"
#include "exchange/callbooks/bulk_lookup.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "exchange/callbooks/row_lookups.h"
#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "platform/paths.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/secrets/secret_store.h"
#include "platform/status_bar.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// The stand-in program on the sample replies; its settings lines go to config.ini.
class StandIn
{
public:
    explicit StandIn(const QString &home, bool silent)
    {
        QStringList args{KJZ_STAND_IN_REPLIES};
        if (silent)
            args << "--silent";
        m_program.start(KJZ_STAND_IN, args);
        QByteArray printed;
        QElapsedTimer waited;
        waited.start();
        while (printed.count('\n') < 3 && waited.elapsed() < 60000 && m_program.waitForReadyRead(1000))
            printed += m_program.readAllStandardOutput();
        QFile config(home + "/config.ini");
        config.open(QIODevice::WriteOnly);
        config.write("[section 1]\r\n");
        for (const QByteArray &line : printed.split('\n')) {
            if (line.startsWith("KJZ_CA_FILE="))
                qputenv("KJZ_CA_FILE", line.mid(12));
            else if (!line.isEmpty())
                config.write(line + "\r\n");
        }
        m_ok = printed.count('\n') >= 3;
    }
    ~StandIn()
    {
        m_program.terminate();
        m_program.waitForFinished(10000);
    }
    bool ok() const { return m_ok; }

private:
    QProcess m_program;
    bool m_ok = false;
};

// The longest gap between two runs of a 1 ms timer while it lives.
class StallProbe
{
public:
    StallProbe()
    {
        m_beat.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = qMax(m_longest, m_beat.restart()); });
        m_timer.start(1);
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_beat;
    qint64 m_longest = 0;
};

void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_StartupWithBothOptionsAndSilentServices(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("KJZ_HOME", home.path().toUtf8());
    StandIn service(home.path(), true);
    if (!service.ok()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    {
        QFile config(home.path() + "/config.ini");
        config.open(QIODevice::Append);
        config.write("VerQRZ=TRUE\r\nVerQRZ2=TRUE\r\n");
    }
    setSecretStore(std::make_unique<MemorySecretStore>());
    Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Reply{Dialogs::Yes, {}}; });
    installShippedFiles();
    qint64 stall = 0;
    for (auto _ : state) {
        createWindows();
        Form1->show();
        QApplication::processEvents();
        state.PauseTiming();
        {
            // The logins wait on the silent services meanwhile.
            StallProbe probe;
            runEventsFor(500);
            stall = qMax(stall, probe.longestMs());
        }
        destroyWindows();
        state.ResumeTiming();
    }
    state.counters["stall_after_show_ms"] = double(stall);
    // The logins' workers give up after their time-outs.
    runEventsFor(6500);
    Dialogs::setResponder({});
    setSecretStore(nullptr);
    qunsetenv("KJZ_CA_FILE");
}
BENCHMARK(BM_StartupWithBothOptionsAndSilentServices)->Unit(benchmark::kMillisecond)->Iterations(5);

// A log of QSOs with the call the sample replies know, then the empty last row.
void fillLog(GridModel &grid, int qsos)
{
    grid.SetRowCount(qsos + 2);
    for (int r = 1; r <= qsos; ++r) {
        grid.SetCells(0, r, QString::number(r));
        grid.SetCells(1, r, "EA8ZZ");
        grid.SetCells(13, r, QString::number(1700000000 + r));
    }
    grid.SetCells(0, qsos + 1, ">>");
}

void BM_BulkLookupOf1000Qsos(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("KJZ_HOME", home.path().toUtf8());
    StandIn service(home.path(), false);
    if (!service.ok()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    setSecretStore(std::make_unique<MemorySecretStore>());
    QAction hamQth, qrz, myEqsl;
    for (QAction *a : {&hamQth, &qrz, &myEqsl})
        a->setCheckable(true);
    TStatusBar panels({130, 160, 140, 175, 110, 235, 130, 50});
    panels.SetPanel(1, "Conectado a HamQTH");
    panels.SetPanel(2, "Conectado a QRZ");
    CallbookSessions sessions({&hamQth, &qrz, &myEqsl, &panels, nullptr, [](const QString &, const QString &) {},
                               [] { return false; }},
                              nullptr);
    qint64 stall = 0;
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GridModel grid(40, 2);
        fillLog(grid, 1000);
        state.ResumeTiming();
        StallProbe probe;
        BulkLookup bulk(&grid, &sessions, {}, nullptr);
        bool done = false;
        QObject::connect(&bulk, &BulkLookup::finished, [&done] { done = true; });
        bulk.start();
        while (!done)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        stall = qMax(stall, probe.longestMs());
        filled = 0;
        for (int r = 1; r <= 1000; ++r)
            filled += grid.Cells(24, r) == "IL28FC" && grid.Cells(19, r) == "JOSE";
    }
    state.counters["longest_stall_ms"] = double(stall);
    state.counters["qsos_filled"] = double(filled);
    setSecretStore(nullptr);
    qunsetenv("KJZ_CA_FILE");
}
BENCHMARK(BM_BulkLookupOf1000Qsos)->Unit(benchmark::kMillisecond)->Iterations(2);

// Where the QSO still is (range(0) = 0) or moved to the far end of the log (1).
void BM_WriteBackOn100000QsoLog(benchmark::State &state)
{
    QFile file(QStringLiteral(KJZ_STAND_IN_REPLIES) + "/hamqth_EA8ZZ.xml");
    file.open(QIODevice::ReadOnly);
    const QByteArray reply = file.readAll();
    GridModel grid(40, 2);
    fillLog(grid, 100000);
    const bool moved = state.range(0) == 1;
    const int row = 50000;
    const RowIdentity id = rowIdentity(grid, moved ? 99999 : row);
    for (auto _ : state) {
        state.PauseTiming();
        for (int c = 19; c <= 26; ++c)
            grid.SetCells(c, moved ? 99999 : row, QString());
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            writeCallbookReply(grid, id, row, Callbook::HamQth, reply, automaticRule(Callbook::HamQth)));
    }
}
BENCHMARK(BM_WriteBackOn100000QsoLog)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
