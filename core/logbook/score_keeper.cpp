#include "core/logbook/score_keeper.h"

#include "platform/grid_model.h"

#include <climits>

namespace scoring {

namespace {

// The block that a key of each kind decides: entity, registration, points, districts (two kinds), Spanish districts.
constexpr std::array<int, KeyKinds> kBlockOfKind{0, 1, 2, 3, 3, 4};

} // namespace

Qso qsoOfRow(const GridModel &grid, int row)
{
    return Qso{grid.Cells(1, row), grid.Cells(3, row), grid.Cells(4, row), grid.Cells(7, row), grid.Cells(8, row)};
}

QList<Qso> scoringRows(const GridModel &grid)
{
    QList<Qso> rows;
    rows.reserve(grid.RowCount());
    for (int r = 1; r < grid.RowCount(); ++r)
        rows.append(qsoOfRow(grid, r));
    return rows;
}

ScoreKeeper::Row::Row(int band, const std::optional<BlockValues> &values)
    : m_band(band)
{
    if (!values)
        return;
    const std::array<std::optional<qint64>, 5> v{values->entity, values->registration, values->points,
                                                 values->districts, values->spanishDistricts};
    for (size_t b = 0; b < v.size(); ++b) {
        if (v[b]) {
            m_ran |= quint8(1 << b);
            m_values[b] = *v[b];
        }
    }
}

std::optional<BlockValues> ScoreKeeper::Row::values() const
{
    if (!m_ran)
        return std::nullopt;
    const auto value = [this](int b) {
        return m_ran & (1 << b) ? std::optional<qint64>(m_values[size_t(b)]) : std::nullopt;
    };
    return BlockValues{value(0), value(1), value(3), value(4), m_values[2]};
}

void ScoreKeeper::Row::cancel(KeyKind kind)
{
    m_values[size_t(kBlockOfKind[size_t(kind)])] = 0;
}

void ScoreKeeper::changedFrom(int row)
{
    m_changedFrom = qMin(m_changedFrom, row);
}

ScoreSheet ScoreKeeper::rescore(const ScoreSheet &start, const GridModel &grid, const EntityLookup &lookup,
                                const Params &params)
{
    const bool same = m_valid && params == m_params && m_changedFrom >= m_marker && grid.RowCount() - 1 >= m_marker;
    if (!same || !append(grid, lookup))
        rebuild(grid, lookup, params);
    m_changedFrom = INT_MAX;
    return replay(start);
}

void ScoreKeeper::count(int row, KeyKind kind, const QString &key)
{
    m_counting[size_t(kind)][key].push_back(row);
}

void ScoreKeeper::rebuild(const GridModel &grid, const EntityLookup &lookup, const Params &params)
{
    m_rows.clear();
    m_markerRow = {};
    m_checkpoints.clear();
    m_unchangedRows = 0;
    for (auto &counting : m_counting)
        counting.clear();
    m_bands = Bands();
    m_params = params;
    const QList<Qso> rows = scoringRows(grid);
    // Without a marker row there is nothing to add to.
    m_valid = !rows.isEmpty();
    if (!m_valid)
        return;
    const std::vector<std::optional<BlockValues>> values =
        scoreRows(rows, lookup, params,
                  [this](qsizetype row, KeyKind kind, const QString &key) { count(int(row), kind, key); });
    m_rows.resize(values.size() - 1);
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i] = Row(m_bands.id(rows[qsizetype(i)].band), values[i]);
    m_marker = grid.RowCount() - 1;
    m_markerRow = Row(m_bands.id(rows.last().band), values.back());
    m_markerKeys = offeredKeys(rows.last());
}

bool ScoreKeeper::append(const GridModel &grid, const EntityLookup &lookup)
{
    const int marker = grid.RowCount() - 1;
    const Qso markerQso = qsoOfRow(grid, marker);
    // Rows kept from counting by the marker row's keys stay so only while it offers the same keys.
    if (offeredKeys(markerQso) != m_markerKeys)
        return false;
    for (int g = m_marker; g < marker; ++g) {
        const Qso q = qsoOfRow(grid, g);
        // Earlier rows with one of this row's keys no longer count for it.
        const std::array<QString, KeyKinds> keys = offeredKeys(q);
        for (int k = 0; k < KeyKinds; ++k) {
            const auto it = m_counting[size_t(k)].find(keys[size_t(k)]);
            if (it == m_counting[size_t(k)].end())
                continue;
            for (int row : *it) {
                m_rows[size_t(row)].cancel(KeyKind(k));
                m_unchangedRows = qMin(m_unchangedRows, size_t(row));
            }
            m_counting[size_t(k)].erase(it);
        }
        std::optional<BlockValues> values;
        if (const std::optional<QString> entity = lookup(q.call)) {
            const int row = int(m_rows.size());
            // Of the rows after it, only the marker row offers keys yet.
            values = blocksOf(q, *entity, m_params, [this, row](KeyKind kind, const QString &key) {
                if (key == m_markerKeys[size_t(kind)])
                    return true;
                count(row, kind, key);
                return false;
            });
        }
        m_rows.emplace_back(m_bands.id(q.band), values);
    }
    m_marker = marker;
    m_markerRow = Row(m_bands.id(markerQso.band), markerBlocks(markerQso, lookup, m_params));
    return true;
}

ScoreSheet ScoreKeeper::replay(const ScoreSheet &start)
{
    Tally tally(start, m_bands);
    tally.zeroForRescoring();
    const ScoreSheet zeroed = tally.sheet(m_bands);
    // The last row booked sums the totals.
    const Row *last = m_markerRow.scored() ? &m_markerRow : nullptr;
    for (auto it = m_rows.rbegin(); !last && it != m_rows.rend(); ++it)
        if (it->scored())
            last = &*it;

    // The rows the last replay saw unchanged, from the same start, are not booked again.
    size_t from = 0;
    if (!m_checkpoints.empty() && zeroed == m_checkpointStart) {
        // The last row is booked again too, for its sums.
        const size_t lastRow = last && last != &m_markerRow ? size_t(last - m_rows.data()) : m_rows.size();
        const size_t checkpoint =
            qMin(qMin(m_unchangedRows, lastRow) / kCheckpointRows, m_checkpoints.size() - 1);
        tally = m_checkpoints[checkpoint];
        m_checkpoints.erase(m_checkpoints.begin() + qsizetype(checkpoint) + 1, m_checkpoints.end());
        from = checkpoint * kCheckpointRows;
    } else {
        m_checkpoints.assign(1, tally);
        m_checkpointStart = zeroed;
    }
    for (size_t i = from; i < m_rows.size(); ++i) {
        if (i % kCheckpointRows == 0 && i / kCheckpointRows == m_checkpoints.size())
            m_checkpoints.push_back(tally);
        const Row &r = m_rows[i];
        if (const std::optional<BlockValues> values = r.values())
            tally.apply(r.band(), *values, &r == last);
    }
    m_unchangedRows = m_rows.size();
    if (const std::optional<BlockValues> values = m_markerRow.values())
        tally.apply(m_markerRow.band(), *values);
    return tally.sheet(m_bands);
}

} // namespace scoring
