#include "core/grid/log_book.h"
#include "platform/grid_model.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace scoring;

namespace {

struct Row
{
    const char *call, *date, *band, *report, *entity;
};

void put(GridModel &g, int row, const Row &r)
{
    g.SetCells(1, row, r.call);
    g.SetCells(3, row, r.date);
    g.SetCells(4, row, r.band);
    g.SetCells(7, row, r.report);
    g.SetCells(8, row, r.entity);
}

// "Añadir QSO" on the grid: the marker row takes the QSO, a new marker row follows.
void add(GridModel &g, const Row &r)
{
    const int t = g.RowCount() - 1;
    put(g, t, r);
    g.SetRowCount(t + 2);
    g.SetCells(0, t + 1, ">>");
}

} // namespace

// A QSO without a band anywhere in the log (an old log file, an edit) leaves
// the rescoring after an add to the new rows: only they are looked up, and the
// score is the one of scoring the whole log again.
TEST(ScoreKeeper, AnAddIsScoredByItselfWhateverRowsHaveNoBand)
{
    const Row qsos[] = {{"EA1AAA", "2024/03/01", "20M", "59 LE", "EA"}, {"DL1ABC", "2024/03/01", "40M", "59", "DL"},
                        {"W1AW", "2024/03/01", "20M", "599", "K"},      {"EC1BB", "2024/03/02", "40M", "59 M", "EA"}};
    const struct
    {
        const char *name;
        std::vector<Row> bandless; // put among the QSOs above
    } cases[] = {
        {"every QSO with a band", {}},
        {"a QSO without a band", {{"EA4XYZ", "2024/03/01", "", "59 LE", "EA"}}},
        {"two without a band, one the same call", {{"DL1ABC", "2024/03/01", "", "59", "DL"},
                                                   {"DL1ABC", "2024/03/01", "", "59", "DL"}}},
        // Its keys are the marker row's: none of its blocks counts, before the add or after.
        {"an empty row", {{"", "", "", "", ""}}},
    };
    const Params params{"1", "3", "1", "2", "1", 1, 1};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int lookups = 0;
        const EntityLookup lookup = [&lookups](const QString &call) -> std::optional<QString> {
            ++lookups;
            return call.startsWith("EA") || call.startsWith("EC") ? QString("EA") : call.left(2);
        };
        GridModel g(30, 2);
        LogBook book(&g);
        for (int i = 0; i < 50; ++i) {
            add(g, qsos[i % 4]);
            if (size_t(i / 10) < c.bandless.size() && i % 10 == 5)
                add(g, c.bandless[size_t(i / 10)]);
        }
        ScoreSheet sheet = book.rescore(ScoreSheet(), lookup, params);
        const Row added[] = {{"DL2XX", "2024/03/02", "20M", "59", "DL"},   {"EA1AAA", "2024/03/01", "20M", "59 LE", "EA"},
                             {"EA4XYZ", "2024/03/02", "", "59 LE", "EA"}, {"", "", "", "", ""},
                             {"W1ZZ", "2024/03/02", "40M", "599", "K"}};
        for (const Row &next : added) {
            add(g, next);
            lookups = 0;
            const ScoreSheet kept = book.rescore(sheet, lookup, params);
            EXPECT_LE(lookups, 2) << "the new row and the marker row";
            const ScoreSheet whole = rescore(sheet, scoringRows(g), lookup, params);
            for (int col = 0; col < ScoreSheet::kCols; ++col)
                for (int r = 0; r < ScoreSheet::kRows; ++r)
                    EXPECT_EQ(kept.cell(col, r), whole.cell(col, r)) << next.call << " cell " << col << "," << r;
            sheet = whole;
        }
    }
}
