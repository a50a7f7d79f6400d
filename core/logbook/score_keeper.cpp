#include "core/logbook/score_keeper.h"

#include "platform/grid_model.h"

#include <climits>

namespace scoring {

namespace {

// The value a key of each kind decides: entity, registration, points, districts (two kinds), Spanish districts.
constexpr std::array<int, KeyKinds> kBlockOfKind{0, 1, 2, 3, 3, 4};

bool hasSeparator(const Qso &q)
{
    // The keys join their parts with this character.
    const QChar separator(0x1f);
    return q.call.contains(separator) || q.date.contains(separator) || q.band.contains(separator)
           || q.report.contains(separator) || q.entity.contains(separator);
}

// A QSO row with a band never shares a key with a marker row without one, so
// the marker row's keys decide nothing and a new marker row changes no value.
bool followableQso(const Qso &q)
{
    return !q.band.isEmpty() && !hasSeparator(q);
}

bool followableMarker(const Qso &q)
{
    return q.band.isEmpty() && !hasSeparator(q);
}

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

void ScoreKeeper::changedFrom(int row)
{
    m_changedFrom = qMin(m_changedFrom, row);
}

ScoreSheet ScoreKeeper::rescore(const ScoreSheet &start, const GridModel &grid, const EntityLookup &lookup,
                                const Params &params)
{
    const bool same = m_valid && params == m_params && m_changedFrom >= m_marker && grid.RowCount() - 1 >= m_marker;
    m_valid = same ? append(grid, lookup) : rebuild(grid, lookup, params);
    m_changedFrom = INT_MAX;
    if (m_valid) {
        if (const std::optional<ScoreSheet> sheet = replay(start))
            return *sheet;
    }
    return scoring::rescore(start, scoringRows(grid), lookup, params);
}

int ScoreKeeper::bandId(const QString &band)
{
    const auto it = m_bandIds.constFind(band);
    if (it != m_bandIds.cend())
        return *it;
    m_bands.append(band);
    return *m_bandIds.insert(band, int(m_bands.size() - 1));
}

void ScoreKeeper::count(int row, KeyKind kind, const QString &key)
{
    m_counting[size_t(kind)][key].push_back(row);
}

bool ScoreKeeper::rebuild(const GridModel &grid, const EntityLookup &lookup, const Params &params)
{
    m_rows.clear();
    m_checkpoints.clear();
    m_unchangedRows = 0;
    for (auto &counting : m_counting)
        counting.clear();
    m_bandIds.clear();
    m_bands.clear();
    bandId(QString()); // id 0: the empty heading
    m_params = params;
    m_booked = {params.multidx != u"0", params.multimatricula != u"0", true, params.distritos == 1,
                params.distritosea == 1};
    const QList<Qso> rows = scoringRows(grid);
    if (rows.isEmpty() || !followableMarker(rows.last()))
        return false;
    for (qsizetype i = 0; i + 1 < rows.size(); ++i)
        if (!followableQso(rows[i]))
            return false;
    const std::vector<std::optional<BlockValues>> values =
        scoreRows(rows, lookup, params,
                  [this](qsizetype row, KeyKind kind, const QString &key) { count(int(row), kind, key); });
    m_rows.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        Scored &s = m_rows[i];
        s.band = bandId(rows[qsizetype(i)].band);
        if (const std::optional<BlockValues> &b = values[i]) {
            s.scored = true;
            s.v = {b->entity.value_or(0), b->registration.value_or(0), b->points, b->districts.value_or(0),
                   b->spanishDistricts.value_or(0)};
        }
    }
    m_marker = grid.RowCount() - 1;
    return takeMarker(grid, lookup);
}

bool ScoreKeeper::append(const GridModel &grid, const EntityLookup &lookup)
{
    for (int g = m_marker; g < grid.RowCount() - 1; ++g) {
        const Qso q = qsoOfRow(grid, g);
        if (!followableQso(q))
            return false;
        // Earlier rows with one of this row's keys no longer count for it.
        const std::array<QString, KeyKinds> keys = offeredKeys(q);
        for (int k = 0; k < KeyKinds; ++k) {
            const auto it = m_counting[size_t(k)].find(keys[size_t(k)]);
            if (it == m_counting[size_t(k)].end())
                continue;
            for (int row : *it) {
                m_rows[size_t(row)].v[size_t(kBlockOfKind[size_t(k)])] = 0;
                m_unchangedRows = qMin(m_unchangedRows, size_t(row));
            }
            m_counting[size_t(k)].erase(it);
        }
        Scored s;
        s.band = bandId(q.band);
        if (const std::optional<QString> entity = lookup(q.call)) {
            const int row = int(m_rows.size());
            // Nothing after it offers its keys yet: every block counts.
            const BlockValues b = blocksOf(q, *entity, m_params, [this, row](KeyKind kind, const QString &key) {
                count(row, kind, key);
                return false;
            });
            s.scored = true;
            s.v = {b.entity.value_or(0), b.registration.value_or(0), b.points, b.districts.value_or(0),
                   b.spanishDistricts.value_or(0)};
        }
        m_rows.push_back(s);
    }
    m_marker = grid.RowCount() - 1;
    return takeMarker(grid, lookup);
}

bool ScoreKeeper::takeMarker(const GridModel &grid, const EntityLookup &lookup)
{
    const Qso marker = qsoOfRow(grid, m_marker);
    if (!followableMarker(marker))
        return false;
    // Every key of the marker row is taken by itself: it books zeros.
    m_markerRow = Scored{};
    m_markerRow.scored = lookup(marker.call).has_value();
    return true;
}

std::optional<ScoreSheet> ScoreKeeper::replay(const ScoreSheet &start)
{
    constexpr int kCols = ScoreSheet::kCols;
    ScoreSheet sheet = start;
    sheet.zeroForRescoring();
    // The sheet in numbers: it must read back as the same texts.
    SheetState s;
    auto &head = s.head;
    auto &cells = s.cells;
    for (int c = 1; c < kCols; ++c) {
        head[size_t(c)] = bandId(sheet.cell(c, 0));
        for (int k = 1; k <= 2; ++k) {
            const QString &text = sheet.cell(c, k);
            if (text.isEmpty())
                continue;
            const qint64 v = wholeNumber(text);
            if (QString::number(v) != text)
                return std::nullopt;
            cells[size_t(c)][size_t(k)] = {true, v};
        }
    }
    // A band named as the totals column would book into the totals.
    const int totals = head[8];
    if (totals == 0)
        return std::nullopt;
    const Scored *last = m_markerRow.scored ? &m_markerRow : nullptr;
    for (auto it = m_rows.rbegin(); !last && it != m_rows.rend(); ++it)
        if (it->scored)
            last = &*it;
    const bool anyMultiplier = m_booked[0] || m_booked[1] || m_booked[3] || m_booked[4];

    // ScoreSheet::apply, with the totals summed only where their last value is written.
    const auto apply = [&](const Scored &r) {
        const auto book = [&](int k, qint64 v) {
            for (int c = 1; c <= 8; ++c) {
                if (head[size_t(c)] == r.band) {
                    Cell &cell = cells[size_t(c)][size_t(k)];
                    cell.v = sumOrZero(v, cell.set ? cell.v : 0);
                    cell.set = true;
                    return;
                }
            }
            for (int c = 1; c <= 9; ++c) {
                if (head[size_t(c)] == 0) {
                    head[size_t(c)] = r.band;
                    cells[size_t(c)][size_t(k)] = {true, v};
                    return;
                }
            }
        };
        static constexpr std::array<int, 5> row{2, 2, 1, 2, 2};
        for (size_t b = 0; b < 5; ++b)
            if (m_booked[b])
                book(row[b], r.v[b]);
        if (&r == last) {
            qint64 points = 0, multipliers = 0;
            for (int c = 1; c <= 7; ++c) {
                const Cell &p = cells[size_t(c)][1], &m = cells[size_t(c)][2];
                points = sumOrZero(points, p.set ? p.v : 0);
                multipliers = sumOrZero(multipliers, m.set ? m.v : 0);
            }
            cells[8][1] = {true, points};
            if (anyMultiplier)
                cells[8][2] = {true, multipliers};
        }
        for (int c = 1; c <= 7; ++c) {
            if (cells[size_t(c)][1].set && cells[size_t(c)][1].v == 0) {
                head[size_t(c)] = 0;
                cells[size_t(c)] = {};
            }
        }
    };

    // The rows the last replay saw unchanged, from the same start, are not replayed again.
    size_t from = 0;
    bool sameStart = !m_checkpoints.empty();
    for (int c = 0; sameStart && c < kCols; ++c)
        for (int k = 0; sameStart && k < ScoreSheet::kRows; ++k)
            sameStart = sheet.cell(c, k) == m_checkpointStart.cell(c, k);
    if (sameStart) {
        // The totals are summed at the last row scored, so it is replayed too.
        const size_t lastRow = last && last != &m_markerRow ? size_t(last - m_rows.data()) : m_rows.size();
        const size_t checkpoint =
            qMin(qMin(m_unchangedRows, lastRow) / kCheckpointRows, m_checkpoints.size() - 1);
        s = m_checkpoints[checkpoint];
        m_checkpoints.resize(checkpoint + 1);
        from = checkpoint * kCheckpointRows;
    } else {
        m_checkpoints.assign(1, s);
        m_checkpointStart = sheet;
    }
    m_unchangedRows = 0;
    for (size_t i = from; i < m_rows.size(); ++i) {
        if (i % kCheckpointRows == 0 && i / kCheckpointRows == m_checkpoints.size())
            m_checkpoints.push_back(s);
        const Scored &r = m_rows[i];
        if (!r.scored)
            continue;
        if (r.band == totals) {
            m_checkpoints.clear();
            return std::nullopt;
        }
        apply(r);
    }
    m_unchangedRows = m_rows.size();
    if (m_markerRow.scored)
        apply(m_markerRow);

    for (int c = 1; c < kCols; ++c) {
        sheet.setCell(c, 0, m_bands[head[size_t(c)]]);
        for (int k = 1; k <= 2; ++k) {
            const Cell &cell = cells[size_t(c)][size_t(k)];
            sheet.setCell(c, k, cell.set ? QString::number(cell.v) : QString());
        }
    }
    return sheet;
}

} // namespace scoring
