#include "core/grid/log_book.h"
#include "core/qso/new_qso_row.h"
#include "core/qso/partial_calls.h"
#include "platform/grid_model.h"

#include "support/qt_printers.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <numeric>

using namespace scoring;

namespace {

std::optional<QString> entityOf(const QString &call)
{
    if (call.startsWith("EA6"))
        return QString("EA6");
    for (const char *p : {"EA", "EC", "AM"})
        if (call.startsWith(p))
            return QString("EA");
    if (call.startsWith('W'))
        return QString("K");
    if (call.startsWith("XX"))
        return std::nullopt; // the lookup fails
    return call.left(2);
}

QString pick(QRandomGenerator &rng, const QStringList &from)
{
    return from[rng.bounded(int(from.size()))];
}

// Cells as logs hold them, letter case, long and non-ASCII texts included.
QString randomCell(QRandomGenerator &rng, int col, int serial, const QStringList &bands)
{
    switch (col) {
    case 0: return rng.bounded(10) ? textoSerial(serial) : pick(rng, {"abc", "", "-3", "123456789012", " 7"});
    case 1: return pick(rng, {"EA1AB", "EA4XYZ", "EC7QQ", "EA6AB", "AM1A", "DL1ABC", "W1AW", "W6ZZ", "VE3AA",
                              "JA0YY", "XX1AA", "F5ABC", "DL1ABC", "EA1ABCDEFG", "EA1ABCDEFH", "EA1ABCDE",
                              QString::fromUtf8("E\u0100B1"), QString::fromUtf8("E\u0101A1"), QString::fromUtf8("E\u00FFZ"),
                              QString::fromUtf8("E\u00FE")});
    case 3: return pick(rng, {"2024/03/01", "2024/03/02"});
    case 4: return pick(rng, bands);
    case 7: return pick(rng, {"59 LE", "599 M", "59", "5NN B", "59 le"});
    case 8: return pick(rng, {"EA", "ea", "Ea", "DL", "K", "SPAIN-AND-ISLANDS", QString::fromUtf8("ÑÑ"),
                              QString::fromUtf8("\u212A"), "k", ""});
    case 9: return pick(rng, {"EU", "eu", "AF", ""});
    case 10: return pick(rng, {"14", "5", "05"});
    case 11: return pick(rng, {"37", "27", QString::fromUtf8("ÍTU-VEINTISIETE")});
    default: return pick(rng, {"Y", "N", "", "y"});
    }
}

constexpr int kColumns[] = {0, 1, 3, 4, 7, 8, 9, 10, 11, 14, 15, 17, 18};

// "Añadir QSO" on the grid: the marker row takes the QSO, a new marker row follows.
void addQso(GridModel &g, QRandomGenerator &rng, const QStringList &bands)
{
    const int t = g.RowCount() - 1;
    QStringList row(30);
    for (int c : kColumns)
        row[c] = randomCell(rng, c, t, bands);
    g.SetRowCells(t, row);
    g.SetRowCount(g.RowCount() + 1);
    g.SetCells(0, g.RowCount() - 1, ">>");
}

void expectSameAsRecount(LogBook &book, const GridModel &g, int step)
{
    const TEstadisticasLog kept = book.statistics(), whole = EstadisticasLog(g);
    EXPECT_EQ(book.highestSerial(), serialMasAlto(g)) << step;
    EXPECT_EQ(kept.qsos, whole.qsos) << step;
    EXPECT_EQ(kept.dxcc, whole.dxcc) << step;
    EXPECT_EQ(kept.continentes, whole.continentes) << step;
    EXPECT_EQ(kept.zonascq, whole.zonascq) << step;
    EXPECT_EQ(kept.zonasitu, whole.zonasitu) << step;
    const TConfirmados keptQsl = book.confirmed(), wholeQsl = cuentaConfirmados(g);
    EXPECT_EQ(keptQsl.tarjetaEnviada, wholeQsl.tarjetaEnviada) << step;
    EXPECT_EQ(keptQsl.tarjetaRecibida, wholeQsl.tarjetaRecibida) << step;
    EXPECT_EQ(keptQsl.eqslEnviada, wholeQsl.eqslEnviada) << step;
    EXPECT_EQ(keptQsl.eqslRecibida, wholeQsl.eqslRecibida) << step;
    // The call box's check through the kept index of calls against a scan of every row.
    const QString band = g.Cells(4, 1);
    for (const char *typed : {"EA", "E A 1", "DL1ABC", "W6ZZ", "W1AWX", "ea", "XX", "ZZ9", "W", ">>",
                              "EA1ABCDE", "EA1ABCDEF", "E\u0100", "E\u00FF", "E"}) {
        const CoincidenciasParciales indexed = coincidenciasParciales(g, typed, band, "Y", &book);
        const CoincidenciasParciales scanned = coincidenciasParciales(g, typed, band, "Y");
        EXPECT_EQ(indexed.indicativos, scanned.indicativos) << step << " " << typed;
        EXPECT_EQ(indexed.dupe, scanned.dupe) << step << " " << typed;
    }
}

void expectSameSheet(const ScoreSheet &kept, const ScoreSheet &whole, int step)
{
    for (int c = 0; c < ScoreSheet::kCols; ++c)
        for (int r = 0; r < ScoreSheet::kRows; ++r)
            EXPECT_EQ(kept.cell(c, r), whole.cell(c, r)) << "step " << step << " cell " << c << "," << r;
}

struct MixCase
{
    const char *name;
    Params params;
    QStringList bands;
    ScoreSheet start;
    int qsos = 40, steps = 400; // a long log is replayed from where its rows changed
};

ScoreSheet sheetWith(const std::vector<std::tuple<int, int, const char *>> &cells)
{
    ScoreSheet s;
    for (const auto &[c, r, text] : cells)
        s.setCell(c, r, text);
    return s;
}

// Adds, edits anywhere (the marker row too), deletes, sorts, bulk changes and
// a dropped marker row, in random order: after every step the kept figures
// and the kept score equal a full recount of the grid, each rescoring
// starting from the sheet the one before left, as the score grid does.
TEST(LogBook, KeptFiguresAndScoreEqualAFullRecountAfterRandomChanges)
{
    const QStringList sixBands{"160M", "80M", "40M", "20M", "15M", "10M"};
    const QStringList nineBands = sixBands + QStringList{"6M", "2M", "70CM"};
    // QSOs of old log files, or edited, without a band.
    const QStringList someWithoutBand = sixBands + QStringList{""};
    const MixCase cases[] = {
        {"every block", {"1", "3", "1", "2", "1", 1, 1}, sixBands, ScoreSheet()},
        {"points only, Spanish QSOs score 0", {"0", "2", "0", "0", "0", 0, 0}, sixBands, ScoreSheet()},
        {"nine bands overflow", {"1", "3", "1", "0", "0", 0, 1}, nineBands, ScoreSheet()},
        {"negative values", {"-1", "5", "3", "0", "2", 1, 0}, sixBands, ScoreSheet()},
        {"headings kept from the parameters file", {"1", "3", "1", "2", "0", 0, 0}, sixBands,
         sheetWith({{3, 0, "20M"}, {3, 1, "4"}, {5, 0, "40M"}, {9, 0, "2M"}, {9, 1, "1"}})},
        {"a score cell that is no number", {"1", "3", "1", "0", "0", 0, 0}, sixBands,
         sheetWith({{2, 0, "20M"}, {9, 1, "007"}})},
        {"a long log", {"1", "3", "1", "2", "1", 1, 1}, sixBands, ScoreSheet(), 5000, 60},
        {"QSOs without a band", {"1", "3", "1", "2", "1", 1, 1}, someWithoutBand, ScoreSheet()},
        {"QSOs without a band, points only", {"0", "2", "0", "0", "0", 0, 0}, someWithoutBand, ScoreSheet()},
        {"QSOs without a band and a free column holding a count", {"1", "3", "1", "0", "0", 0, 1}, someWithoutBand,
         sheetWith({{2, 0, "20M"}, {4, 1, "5"}, {4, 2, "007"}})},
        {"a long log with QSOs without a band", {"1", "3", "1", "2", "1", 1, 1}, someWithoutBand, ScoreSheet(), 5000,
         60},
    };
    for (const MixCase &c : cases) {
        SCOPED_TRACE(c.name);
        QRandomGenerator rng(11);
        GridModel g(30, 2);
        LogBook book(&g);
        ScoreSheet sheet = c.start;
        for (int i = 0; i < c.qsos; ++i)
            addQso(g, rng, c.bands);
        for (int step = 0; step < c.steps; ++step) {
            const int op = rng.bounded(100);
            const int qsos = g.RowCount() - 2;
            if (op < 55 || qsos < 2) {
                addQso(g, rng, c.bands);
            } else if (op < 75) {
                const int row = 1 + rng.bounded(g.RowCount() - 1);
                const int col = kColumns[rng.bounded(int(std::size(kColumns)))];
                g.SetCells(col, row, randomCell(rng, col, row, c.bands));
            } else if (op < 87) {
                g.DeleteRow(1 + rng.bounded(qsos));
            } else if (op < 91) {
                std::vector<int> order(static_cast<size_t>(qsos));
                std::iota(order.begin(), order.end(), 1);
                std::shuffle(order.begin(), order.end(), rng);
                g.ReorderRows(1, order);
            } else if (op < 95) {
                g.BeginUpdate();
                g.SetCells(8, 1 + rng.bounded(qsos), randomCell(rng, 8, 0, c.bands));
                g.EndUpdate();
            } else {
                // The marker row goes and comes back empty.
                g.SetRowCount(g.RowCount() - 1);
                g.SetRowCount(g.RowCount() + 1);
            }
            expectSameAsRecount(book, g, step);
            const ScoreSheet whole = rescore(sheet, scoringRows(g), entityOf, c.params);
            expectSameSheet(book.rescore(sheet, entityOf, c.params), whole, step);
            sheet = whole;
            if (HasFailure())
                return;
        }
    }
}

TEST(LogBook, AnEmptyGridCountsNothingAndSerialsThatAreNoNumberAreSkipped)
{
    GridModel g(30, 2);
    LogBook book(&g);
    EXPECT_EQ(book.highestSerial(), 0);
    EXPECT_EQ(book.statistics().qsos, 0);
    EXPECT_EQ(book.statistics().dxcc, 0);
    g.SetCells(0, 1, "00041");
    g.SetRowCount(3);
    g.SetCells(0, 2, "99999"); // the marker row's number is no QSO's
    EXPECT_EQ(book.highestSerial(), 41);
    g.SetCells(0, 1, "x41");
    EXPECT_EQ(book.highestSerial(), 0);
    EXPECT_EQ(book.statistics().qsos, 1);
    EXPECT_EQ(book.statistics().dxcc, 1); // the empty entity is a value
}

} // namespace
