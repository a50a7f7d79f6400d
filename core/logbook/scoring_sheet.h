#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The score sheet of a contest: points and multipliers per band in 10 x 3 cells.
namespace scoring {

// Whether a text reads as a whole number: optional leading blanks, an optional
// sign, then digits only, within 64 bits.
bool readsAsWholeNumber(QStringView text);

// A text read as a whole number; anything else, or a number beyond 64 bits,
// counts as 0.
qint64 wholeNumber(QStringView text);

// a + b, or 0 when the sum does not fit in 64 bits.
inline qint64 sumOrZero(qint64 a, qint64 b)
{
    qint64 sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? 0 : sum;
}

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
    bool operator==(const ScoreSheet &) const = default;
    void setCell(int col, int row, const QString &v) { m_cells[col][row] = v; }

    void sumapuntos();
    void sumamultiplicador();
    // Applies one QSO's blocks in their order, then frees the columns left with 0 points.
    void apply(const QString &band, const BlockValues &values);
    // "PUNTOS: " + total points times total multipliers. Sums and products that
    // do not fit in 64 bits count as 0, as a text that is not a number does.
    QString label() const;

private:
    std::array<std::array<QString, kRows>, kCols> m_cells;
};

// Band names by number; 0 is the empty name.
class Bands
{
public:
    Bands();
    int id(const QString &band);
    const QString &name(int id) const { return m_names[id]; }

private:
    QHash<QString, int> m_ids;
    QStringList m_names;
};

// The score sheet's rules, on the sheet held in numbers while QSOs are booked
// into it: a heading as the number of its band, a cell as its value. A cell
// keeps the text it started with until it is written, so a text that is no
// plain number ("007", "x") reads back as it was.
class Tally
{
public:
    Tally(const ScoreSheet &start, Bands &bands);
    // Rows 1 and 2 of every column 1 to 8 with a heading start again at "0".
    void zeroForRescoring();
    void sumapuntos();
    void sumamultiplicador();
    // Books one QSO's blocks in their order, each followed by its total's sum,
    // then frees the columns left with 0 points. A sum is replaced by the next
    // one before anything reads it (a booking into the totals column is summed
    // over at once), so of QSOs that run the same blocks only the last one
    // booked needs `sumTotals`.
    void apply(int band, const BlockValues &values, bool sumTotals = true);
    // The sheet it started from with what was booked since.
    ScoreSheet sheet(const Bands &bands) const;

private:
    enum class Held : quint8 { Nothing, Number, StartText };
    struct Cell
    {
        qint64 value = 0;
        Held held = Held::Nothing;
    };
    // The first of columns 1 to 8 headed by the band; 0 when none is.
    int columnOf(int band) const
    {
        for (int c = 1; c <= 8; ++c) {
            if (m_head[c] == band)
                return c;
        }
        return 0;
    }
    void add(int column, int k, qint64 v)
    {
        Cell &cell = m_cells[column][k - 1];
        cell = {sumOrZero(v, cell.value), Held::Number};
    }
    // Adds v to row k of the band's column, taking a free column for a new band.
    void book(int band, int k, qint64 v);
    qint64 sum(int k) const;
    // A column from 1 to 7 whose points are "0" is emptied.
    void freeIfNoPoints(int column);

    ScoreSheet m_start;
    std::array<int, ScoreSheet::kCols> m_head{};
    // Rows 1 and 2.
    std::array<std::array<Cell, 2>, ScoreSheet::kCols> m_cells{};
    // Every column from 1 to 7 whose points are "0" has been freed.
    bool m_zerosFreed = false;
};

} // namespace scoring
