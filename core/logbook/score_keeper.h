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
// from the earlier rows whose keys it repeats, and the score sheet is replayed
// from the remembered values. The result is always the one `rescore` gives;
// whatever the keeper cannot follow (rows changed before the last marker row,
// other contest fields, an empty band) makes it score the whole log again.
class ScoreKeeper
{
public:
    // Rows from `row` on may differ from the ones last scored.
    void changedFrom(int row);
    ScoreSheet rescore(const ScoreSheet &start, const GridModel &grid, const EntityLookup &lookup,
                       const Params &params);

private:
    // One QSO row: values of the blocks entity, registration, points, districts, Spanish districts.
    struct Scored
    {
        int band = 0;
        bool scored = false; // the entity was looked up
        std::array<qint64, 5> v{};
    };

    // The score sheet in numbers while it is replayed.
    struct Cell
    {
        bool set = false;
        qint64 v = 0;
    };
    struct SheetState
    {
        std::array<int, ScoreSheet::kCols> head{};
        std::array<std::array<Cell, ScoreSheet::kRows>, ScoreSheet::kCols> cells{};
    };

    bool rebuild(const GridModel &grid, const EntityLookup &lookup, const Params &params);
    bool append(const GridModel &grid, const EntityLookup &lookup);
    bool takeMarker(const GridModel &grid, const EntityLookup &lookup);
    std::optional<ScoreSheet> replay(const ScoreSheet &start);
    int bandId(const QString &band);
    void count(int row, KeyKind kind, const QString &key);
    static bool followable(const Qso &q);

    bool m_valid = false;
    int m_changedFrom = 0;
    int m_marker = 0; // grid index of the marker row when last scored
    Params m_params;
    std::array<bool, 5> m_booked{}; // blocks that book a value under these contest fields
    std::vector<Scored> m_rows;      // grid rows 1 .. m_marker - 1
    Scored m_markerRow;
    // Rows whose block still counts, by the key that made it count.
    std::array<QHash<QString, std::vector<int>>, KeyKinds> m_counting;
    QHash<QString, int> m_bandIds;
    QStringList m_bands;
    // The replay's state before every kCheckpointRows rows, from the start sheet
    // below, valid for the first m_unchangedRows rows: a replay goes on from there.
    static constexpr size_t kCheckpointRows = 2048;
    std::vector<SheetState> m_checkpoints;
    ScoreSheet m_checkpointStart;
    size_t m_unchangedRows = 0;
};

} // namespace scoring
