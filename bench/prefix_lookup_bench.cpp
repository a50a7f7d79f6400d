// Prefix lookups on the shipped dxfile.dat, the load of the three tables, and
// the geodesic routines.
#include "core/geo/cb_divisions.h"
#include "core/geo/dx_cluster_list.h"
#include "core/geo/geography.h"
#include "core/geo/prefix_table.h"
#include "platform/paths.h"
#include "platform/text_decode.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

namespace {

QString dataFile(const char *name)
{
    return shippedDataFolder() + QLatin1String(name);
}

QStringList readLines(const char *name)
{
    QFile f(dataFile(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(f.fileName()));
    return splitLines(decodeText(f.readAll()));
}

// Callsigns built from the table's own prefixes: a prefix, a digit when it has
// none, and a two- or three-letter suffix; some portable forms.
QStringList realLookingCalls(const PrefixTable &t, int count)
{
    QRandomGenerator rng(4);
    QStringList calls;
    calls.reserve(count);
    const int rows = t.table().RowCount();
    while (calls.size() < count) {
        QString call = t.table().Cells(8, int(rng.bounded(rows)));
        if (!call.back().isDigit())
            call += QChar(u'0' + rng.bounded(10));
        for (int i = int(rng.bounded(2, 4)); i > 0; --i)
            call += QChar(u'A' + rng.bounded(26));
        if (rng.bounded(10) == 0)
            call += QStringLiteral("/P");
        if (rng.bounded(4) == 0)
            call = call.toLower();
        calls << call;
    }
    return calls;
}

void BM_DatosPrefijo(benchmark::State &state)
{
    const PrefixTable t = PrefixTable::fromLines(readLines("dxfile.dat"));
    const QStringList calls = realLookingCalls(t, 100000);
    for (auto _ : state) {
        for (const QString &call : calls)
            benchmark::DoNotOptimize(t.DatosPrefijo(call));
    }
    state.SetItemsProcessed(state.iterations() * calls.size());
}
BENCHMARK(BM_DatosPrefijo)->Unit(benchmark::kMillisecond);

void BM_DatosPrefijoRaw(benchmark::State &state)
{
    const PrefixTable t = PrefixTable::fromLines(readLines("dxfile.dat"));
    const QStringList calls = realLookingCalls(t, 100000);
    for (auto _ : state) {
        for (const QString &call : calls)
            benchmark::DoNotOptimize(t.DatosPrefijoRaw(call));
    }
    state.SetItemsProcessed(state.iterations() * calls.size());
}
BENCHMARK(BM_DatosPrefijoRaw)->Unit(benchmark::kMillisecond);

void BM_LoadThreeTables(benchmark::State &state)
{
    for (auto _ : state) {
        const PrefixTable prefixes = PrefixTable::fromLines(readLines("dxfile.dat"));
        const DivisionTable divisions = DivisionTable::fromLines(readLines("divisiones.csv"));
        const TextTable cluster = parseClusterList(readLines("dxclist.qdx"));
        benchmark::DoNotOptimize(prefixes.table().RowCount() + divisions.table().RowCount() + cluster.RowCount());
    }
}
BENCHMARK(BM_LoadThreeTables)->Unit(benchmark::kMillisecond);

void BM_DistVincenty(benchmark::State &state)
{
    double bearing = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(distVincenty(43.021, -5.958, -33.8688, 151.2093, bearing));
}
BENCHMARK(BM_DistVincenty);

void BM_DistVincentyNearlyAntipodal(benchmark::State &state)
{
    double bearing = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(distVincenty(0, 0, 0.5, 179.7, bearing));
}
BENCHMARK(BM_DistVincentyNearlyAntipodal);

void BM_CalcDistanciaRumbo(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcDistanciaRumbo("QF56od", "43.021", "-5.958"));
}
BENCHMARK(BM_CalcDistanciaRumbo);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
