#pragma once
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// Contest scoring: points and multipliers per band in a 10 x 3 score sheet.
namespace scoring {

// The registration part of a received report ("59 LE" -> "LE", "599 M" -> "M").
QString damematri(const QString &dato);

// A text read as a whole number; anything else, or a number beyond 64 bits,
// counts as 0.
qint64 wholeNumber(const QString &text);

// The contest fields of the open log book.
struct Params
{
    QString puntosea = "0", puntosdx = "0", multidx = "0", multimatricula = "0", multiea = "0";
    int distritos = 0, distritosea = 0;
    bool operator==(const Params &) const = default;
};

// The log-grid cells that scoring reads from one row.
struct Qso
{
    QString call;   // column 1
    QString date;   // column 3
    QString band;   // column 4
    QString report; // column 7
    QString entity; // column 8
};

// Entity code (dxcc) of a call; no value when the lookup fails for it.
using EntityLookup = std::function<std::optional<QString>(const QString &call)>;

// a + b, or 0 when the sum does not fit in 64 bits.
qint64 sumOrZero(qint64 a, qint64 b);

bool isSpanish(const QString &entity);

// What the five rule blocks book for one QSO; an empty block did not run.
struct BlockValues
{
    std::optional<qint64> entity, registration, districts, spanishDistricts; // row 2
    qint64 points = 0;                                                       // row 1
};

// Column 0 holds the row labels, 1-7 the bands, 8 the totals, 9 an overflow band.
class ScoreSheet
{
public:
    static constexpr int kCols = 10;
    static constexpr int kRows = 3;

    ScoreSheet();
    const QString &cell(int col, int row) const { return m_cells[col][row]; }
    void setCell(int col, int row, const QString &v) { m_cells[col][row] = v; }

    // Adds v to row k of the band's column, taking a free column for a new band.
    void book(const QString &band, int k, qint64 v);
    void sumapuntos();
    void sumamultiplicador();
    // Applies one QSO's blocks in their order, then frees the columns left with 0 points.
    void apply(const QString &band, const BlockValues &values);
    // Rows 1 and 2 of every column with a heading (totals included) start again at "0".
    void zeroForRescoring();
    // "PUNTOS: " + total points times total multipliers. Sums and products that
    // do not fit in 64 bits count as 0, as a text that is not a number does.
    QString label() const;

private:
    std::array<std::array<QString, kRows>, kCols> m_cells;
};

// The kinds of key a row offers to the QSOs before it, one per rule block
// (R4 has two: "W" and a digit, or a three-character district).
enum KeyKind { EntityKey, RegistrationKey, PointsKey, UsDistrictKey, DxDistrictKey, SpanishDistrictKey, KeyKinds };

// The key of each kind that row q offers to the rows before it.
std::array<QString, KeyKinds> offeredKeys(const Qso &q);

// Told, for a QSO row (index into the rows), each key that made one of its blocks count.
using CountedKey = std::function<void(qsizetype row, KeyKind kind, const QString &key)>;

// Whether a row after the one being scored offers the key.
using LaterKey = std::function<bool(KeyKind kind, const QString &key)>;
// The blocks of QSO q, whose call has the entity E.
BlockValues blocksOf(const Qso &q, const QString &entity, const Params &params, const LaterKey &later);

// The blocks of every QSO of `rows` (the marker row last, offering its keys but
// not scored here); no value for a row whose entity could not be looked up.
std::vector<std::optional<BlockValues>> scoreRows(const QList<Qso> &rows, const EntityLookup &lookup,
                                                  const Params &params, const CountedKey &counted = {});

// The blocks of the QSO `indi`/`banda`/`fecha`/`matricula` with entity E, scored
// as row `inicio` of `rows` (rows[i] is grid row i + 1; the last is the marker row):
// a key counts when no later row has it.
BlockValues blocksByScan(const QList<Qso> &rows, int inicio, const QString &indi, const QString &banda,
                         const QString &fecha, const QString &matricula, const QString &entity,
                         const Params &params);

// Every row of `rows`, the marker row last, scored in one pass with the same
// results as blocksByScan; the rows whose entity could not be looked up are
// left out.
ScoreSheet rescore(const ScoreSheet &start, const QList<Qso> &rows, const EntityLookup &lookup,
                   const Params &params);

} // namespace scoring
