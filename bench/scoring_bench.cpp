#include "every_contest_rule.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "core/logbook/scoring.h"
#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "platform/paths.h"
#include "platform/string_grid.h"

#include <QFrame>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Full rescoring of a 10 000-QSO contest log with every rule block on.
static void BM_RescoreContestLog(benchmark::State &state)
{
    const QStringList prefixes{"EA1", "EA4", "EC7", "EA6", "EA8", "DL1", "DL5", "F5", "G4", "I2", "W1", "W6",
                               "K3",  "VE3", "VK2", "JA1", "JA0", "ON4", "PA3", "OH2", "SP9", "OK1", "YO3"};
    const QStringList bands{"160M", "80M", "40M", "20M", "15M", "10M"};
    const QStringList provinces{"LE", "M", "B", "O", "PM", "GC", "TF", "Z", "V", "SE"};
    QHash<QString, QString> entities;
    for (const QString &p : prefixes)
        entities.insert(p, p.startsWith("EA") || p.startsWith("EC") ? p.left(p == "EA6" || p == "EA8" ? 3 : 2) : p.left(2));
    QRandomGenerator rng(7);
    QList<scoring::Qso> rows;
    for (int i = 0; i < 10000; ++i) {
        const QString prefix = prefixes[rng.bounded(prefixes.size())];
        const QString call = prefix + QChar('A' + rng.bounded(26)) + QChar('A' + rng.bounded(26))
                             + QChar('A' + rng.bounded(26));
        rows.append(scoring::Qso{call, "2024/03/0" + QString::number(1 + rng.bounded(2)),
                                 bands[rng.bounded(bands.size())], "59 " + provinces[rng.bounded(provinces.size())],
                                 entities.value(prefix)});
    }
    rows.append(scoring::Qso{});
    const scoring::EntityLookup lookup = [&entities](const QString &call) -> std::optional<QString> {
        for (int n = 3; n >= 2; --n) {
            const auto it = entities.constFind(call.left(n));
            if (it != entities.cend())
                return *it;
        }
        return QString();
    };
    const scoring::Params params{"1", "3", "1", "2", "1", 1, 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(scoring::rescore(scoring::ScoreSheet(), rows, lookup, params));
}
BENCHMARK(BM_RescoreContestLog)->Unit(benchmark::kMillisecond);

// "Recalcular Puntos" itself on a 10 000-QSO contest log: the grid read, the
// shipped prefix table's lookups and the score grid written back.
static void BM_RecalcularPuntos(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("KJZ_HOME", home.path().toUtf8());
    Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Reply{Dialogs::Yes, {}}; });
    installShippedFiles();
    createWindows();
    const QStringList calls{"EA1ABC", "EA4XYZ", "EC7QQ", "EA6AB", "EA8CC", "DL1ABC", "DL5XX", "F5ABC", "G4AAA",
                            "I2BBB",  "W1AW",   "W6ZZ",  "K3LR",  "VE3AA", "VK2AB", "JA1XX", "JA0YY", "ON4ZZ"};
    const QStringList bands{"160M", "80M", "40M", "20M", "15M", "10M"};
    const QStringList provinces{"LE", "M", "B", "O", "PM", "GC", "TF", "Z", "V", "SE"};
    QRandomGenerator rng(7);
    GridModel *grid = Form1->StringGrid1->Model();
    const int qsos = 10000;
    grid->BeginUpdate();
    grid->SetRowCount(qsos + 2);
    QStringList row(30);
    for (int r = 1; r <= qsos; ++r) {
        row[0] = QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0'));
        row[1] = calls[rng.bounded(calls.size())] + QString::number(rng.bounded(100));
        row[3] = "2024/03/0" + QString::number(1 + rng.bounded(2));
        row[4] = bands[rng.bounded(bands.size())];
        row[7] = "59 " + provinces[rng.bounded(provinces.size())];
        row[8] = row[1].left(2);
        grid->SetRowCells(r, row);
    }
    grid->SetCells(0, qsos + 1, ">>");
    grid->EndUpdate();
    scoreWithEveryContestRule();
    for (auto _ : state)
        Form1->RecalcularPuntos1Click();
    destroyWindows();
    Dialogs::setResponder({});
}
BENCHMARK(BM_RecalcularPuntos)->Unit(benchmark::kMillisecond);
