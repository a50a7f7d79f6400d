// LAN sharing between separate program processes on loopback: three stations
// adding QSOs at the same time, and a slave joining a master whose log book
// holds 100 000 QSOs.
#include "bench/grid_file_of_qsos.h"
#include "platform/text_file.h"
#include "support/free_port.h"
#include "support/station_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Stations in fresh program folders, sharing one pair of LAN ports, on loopback only.
struct Stations
{
    quint16 lanPort = freePort(), ftpPort = freePort();
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    std::vector<std::unique_ptr<StationProcess>> all;

    StationProcess *start(QString *error)
    {
        homes.push_back(std::make_unique<QTemporaryDir>());
        const QString home = homes.back()->path();
        writeLines(home + "/config.ini", {"[section 1]", "LANDireccion=127.0.0.1"});
        all.push_back(std::make_unique<StationProcess>(home, lanPort, ftpPort));
        return all.back()->start(error) ? all.back().get() : nullptr;
    }
};

QStringList callsOf(StationProcess &s)
{
    QStringList calls;
    for (const QString &row : s.ask("rows").mid(3).split(u' ', Qt::SkipEmptyParts))
        calls << row.section(u'|', 0, 0);
    return calls;
}

void BM_ThreeStationsAdd300QsosEachAtOnce(benchmark::State &state)
{
    constexpr int kEach = 300, kAll = 3 * kEach;
    double adding = 0, afterLastAdd = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Stations st;
        QString error;
        StationProcess *master = st.start(&error);
        if (!master || master->ask("create PRUEBA") != u"ok" || !master->ask("master").startsWith(u"ok")) {
            state.SkipWithError(("master: " + error).toUtf8().constData());
            return;
        }
        StationProcess *slaves[2] = {};
        for (StationProcess *&s : slaves) {
            s = st.start(&error);
            if (!s || !s->ask("slave 127.0.0.1 PRUEBA").startsWith(u"ok")) {
                state.SkipWithError(("slave: " + error).toUtf8().constData());
                return;
            }
        }
        master->ask("waitpanel 5 10000 Esclavo conectado: 127.0.0.1 (total: 2)");
        StationProcess *three[] = {master, slaves[0], slaves[1]};
        const char *prefixes[] = {"EA1M", "EA2S", "EA3S"};
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 3; ++i)
            three[i]->send(QString("addmany %1 %2").arg(prefixes[i]).arg(kEach));
        for (StationProcess *s : three)
            s->reply(120000);
        const qint64 lastAdd = clock.elapsed();
        bool complete = true;
        for (StationProcess *s : three)
            complete = s->ask(QString("waitrows %1 60000").arg(kAll), 70000) == QString("ok %1").arg(kAll) && complete;
        const qint64 done = clock.elapsed();

        state.PauseTiming();
        adding += double(lastAdd) / 1000.0;
        afterLastAdd += double(done - lastAdd) / 1000.0;
        for (StationProcess *s : three) {
            const QStringList calls = callsOf(*s);
            if (!complete || calls.size() != kAll || QSet<QString>(calls.begin(), calls.end()).size() != kAll) {
                state.SkipWithError("a station does not hold every QSO exactly once");
                return;
            }
        }
        state.ResumeTiming();
    }
    state.counters["adds_s"] = adding / double(state.iterations());
    state.counters["after_last_add_s"] = afterLastAdd / double(state.iterations());
}
BENCHMARK(BM_ThreeStationsAdd300QsosEachAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SlaveJoinsAMasterOf100000Qsos(benchmark::State &state)
{
    Stations st;
    QString error;
    StationProcess *master = st.start(&error);
    if (!master || master->ask("create GRANDE") != u"ok") {
        state.SkipWithError(("master: " + error).toUtf8().constData());
        return;
    }
    QFile grid(master->home() + "/logs/GRANDE.grd");
    if (!grid.open(QIODevice::WriteOnly | QIODevice::Truncate) || grid.write(gridFileOfQsos(100000)) < 0) {
        state.SkipWithError("cannot write the grid");
        return;
    }
    grid.close();
    if (master->ask("open GRANDE", 60000) != u"ok 100000" || !master->ask("master").startsWith(u"ok")) {
        state.SkipWithError("the master cannot open its log book");
        return;
    }
    for (auto _ : state) {
        StationProcess *slave = st.start(&error);
        if (!slave) {
            state.SkipWithError(("slave: " + error).toUtf8().constData());
            return;
        }
        QElapsedTimer clock;
        clock.start();
        const QString joined = slave->ask("slave 127.0.0.1 GRANDE", 60000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!joined.startsWith(u"ok") || slave->ask("waitrows 100000 1000") != u"ok 100000") {
            state.SkipWithError(("slave: " + joined).toUtf8().constData());
            return;
        }
        slave->quit();
    }
}
BENCHMARK(BM_SlaveJoinsAMasterOf100000Qsos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
