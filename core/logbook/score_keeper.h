#pragma once
#include "core/logbook/scoring.h"

#include <QHash>

class GridModel;

namespace scoring {

// The cells scoring reads from one log-grid row.
Qso qsoOfRow(const GridModel &grid, int row);
// Grid rows 1 up to the marker row, as scoring reads them.
QList<Qso> scoringRows(const GridModel &grid);

// The full rescoring of a log, kept from one rescoring to the next: each QSO's
// blocks are remembered, a QSO added after the marker row only takes the value
// from the earlier rows whose keys it repeats, and the score sheet is booked
// again from the remembered values. The result is always the one `rescore`
// gives; rows changed before the last marker row, other contest fields or a
// marker row with other keys make it score the whole log again.
class ScoreKeeper
{
public:
    // Rows from `row` on may differ from the ones last scored.
    void changedFrom(int row);
    ScoreSheet rescore(const ScoreSheet &start, const GridModel &grid, const EntityLookup &lookup,
                       const Params &params);

private:
    // A QSO row's blocks, packed: replays read every row.
    class Row
    {
    public:
        Row() = default;
        Row(int band, const std::optional<BlockValues> &values);
        int band() const { return m_band; }
        bool scored() const { return m_ran != 0; }
        // None when the entity could not be looked up.
        std::optional<BlockValues> values() const;
        // A later row has the key: the block it decides books 0.
        void cancel(KeyKind kind);

    private:
        int m_band = 0;   // in m_bands
        quint8 m_ran = 0; // bit b: block b ran (the points always do); 0 when not scored
        std::array<qint64, 5> m_values{}; // entity, registration, points, districts, Spanish districts
    };

    void rebuild(const GridModel &grid, const EntityLookup &lookup, const Params &params);
    bool append(const GridModel &grid, const EntityLookup &lookup);
    ScoreSheet replay(const ScoreSheet &start);
    void count(int row, KeyKind kind, const QString &key);

    bool m_valid = false;
    int m_changedFrom = 0;
    int m_marker = 0; // grid index of the marker row when last scored
    Params m_params;
    std::vector<Row> m_rows; // grid rows 1 .. m_marker - 1
    Row m_markerRow;
    // The marker row's keys: while it offers them, no block of an earlier row with one of them counts.
    std::array<QString, KeyKinds> m_markerKeys;
    // Rows whose block still counts, by the key that made it count.
    std::array<QHash<QString, std::vector<int>>, KeyKinds> m_counting;
    Bands m_bands;
    // The tally before every kCheckpointRows rows, from the start sheet
    // below, valid for the first m_unchangedRows rows: a replay goes on from there.
    static constexpr size_t kCheckpointRows = 2048;
    std::vector<Tally> m_checkpoints;
    ScoreSheet m_checkpointStart;
    size_t m_unchangedRows = 0;
};

} // namespace scoring
