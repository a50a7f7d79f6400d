// The data window's prefix lookup on the user-interface thread, where it lets
// pending events through once per found entity, against the plain table lookup.
#include "core/geo/data_window.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QStringList kCalls{"EA1ZZ", "ea8zzz", "F5ABC", "K1ZZ", "KH6ZZ", "JA1ABC", "VK2XYZ", "PY1AA", "ZS6BB", "UA9ZZ"};

void BM_WindowDatosPrefijo(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &call : kCalls)
            benchmark::DoNotOptimize(Form2->DatosPrefijo(call));
    state.SetItemsProcessed(state.iterations() * kCalls.size());
}
BENCHMARK(BM_WindowDatosPrefijo);

void BM_TableDatosPrefijo(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &call : kCalls)
            benchmark::DoNotOptimize(Form2->prefijos().DatosPrefijo(call));
    state.SetItemsProcessed(state.iterations() * kCalls.size());
}
BENCHMARK(BM_TableDatosPrefijo);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("KJZ_HOME", home.path().toUtf8());
    Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Reply{Dialogs::Ok, {}}; });
    installShippedFiles();
    TForm2 window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Dialogs::setResponder({});
    return 0;
}
