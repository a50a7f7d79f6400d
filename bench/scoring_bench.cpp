#include "every_contest_rule.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "core/grid/log_book.h"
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

namespace {

// Contest QSOs of varied calls, entities, dates, bands and registrations.
class ContestQsos
{
public:
    scoring::Qso next()
    {
        const QString prefix = m_prefixes[m_rng.bounded(m_prefixes.size())];
        const QString call = prefix + QChar('A' + m_rng.bounded(26)) + QChar('A' + m_rng.bounded(26))
                             + QChar('A' + m_rng.bounded(26));
        return scoring::Qso{call, "2024/03/0" + QString::number(1 + m_rng.bounded(2)),
                            m_bands[m_rng.bounded(m_bands.size())],
                            "59 " + m_provinces[m_rng.bounded(m_provinces.size())], *entityOf(call)};
    }
    std::optional<QString> entityOf(const QString &call) const
    {
        for (int n = 3; n >= 2; --n) {
            const auto it = m_entities.constFind(call.left(n));
            if (it != m_entities.cend())
                return *it;
        }
        return QString();
    }
    scoring::EntityLookup lookup() const
    {
        return [this](const QString &call) { return entityOf(call); };
    }

private:
    const QStringList m_prefixes{"EA1", "EA4", "EC7", "EA6", "EA8", "DL1", "DL5", "F5", "G4", "I2", "W1", "W6",
                                 "K3",  "VE3", "VK2", "JA1", "JA0", "ON4", "PA3", "OH2", "SP9", "OK1", "YO3"};
    const QStringList m_bands{"160M", "80M", "40M", "20M", "15M", "10M"};
    const QStringList m_provinces{"LE", "M", "B", "O", "PM", "GC", "TF", "Z", "V", "SE"};
    const QHash<QString, QString> m_entities = [this] {
        QHash<QString, QString> entities;
        for (const QString &p : m_prefixes)
            entities.insert(p, p.startsWith("EA") || p.startsWith("EC") ? p.left(p == "EA6" || p == "EA8" ? 3 : 2)
                                                                        : p.left(2));
        return entities;
    }();
    QRandomGenerator m_rng{7};
};

const scoring::Params kEveryRule{"1", "3", "1", "2", "1", 1, 1};

// The grid's row as "Añadir QSO" writes what scoring reads.
void putQso(GridModel &grid, int row, const scoring::Qso &q)
{
    grid.SetCells(1, row, q.call);
    grid.SetCells(3, row, q.date);
    grid.SetCells(4, row, q.band);
    grid.SetCells(7, row, q.report);
    grid.SetCells(8, row, q.entity);
}

} // namespace

// Full rescoring of a 10 000-QSO contest log with every rule block on.
static void BM_RescoreContestLog(benchmark::State &state)
{
    ContestQsos qsos;
    QList<scoring::Qso> rows;
    for (int i = 0; i < 10000; ++i)
        rows.append(qsos.next());
    rows.append(scoring::Qso{});
    const scoring::EntityLookup lookup = qsos.lookup();
    for (auto _ : state)
        benchmark::DoNotOptimize(scoring::rescore(scoring::ScoreSheet(), rows, lookup, kEveryRule));
}
BENCHMARK(BM_RescoreContestLog)->Unit(benchmark::kMillisecond);

// The rescoring after one add to a 100 000-QSO contest log with every rule
// block on, as the add runs it on the log book; with one QSO without a band
// (from an old log file or an edit) early in the log, or none.
static void BM_RescoreAfterAnAdd(benchmark::State &state)
{
    const bool bandless = state.range(0) != 0;
    ContestQsos qsos;
    const int count = 100000;
    GridModel grid(30, count + 2);
    grid.BeginUpdate();
    for (int r = 1; r <= count; ++r)
        putQso(grid, r, qsos.next());
    if (bandless)
        grid.SetCells(4, 100, QString());
    grid.SetCells(0, count + 1, ">>");
    grid.EndUpdate();
    LogBook book(&grid);
    const scoring::EntityLookup lookup = qsos.lookup();
    scoring::ScoreSheet sheet = book.rescore(scoring::ScoreSheet(), lookup, kEveryRule);
    for (auto _ : state) {
        state.PauseTiming();
        const int marker = grid.RowCount() - 1;
        putQso(grid, marker, qsos.next());
        grid.SetRowCount(marker + 2);
        grid.SetCells(0, marker + 1, ">>");
        state.ResumeTiming();
        sheet = book.rescore(sheet, lookup, kEveryRule);
    }
}
BENCHMARK(BM_RescoreAfterAnAdd)->ArgName("bandless")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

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
