#include "core/grid/grid_sort.h"

#include "platform/grid_model.h"

#include <gtest/gtest.h>

namespace {

// Header, one row per value (column 1 = value, column 0 = original position), end marker.
void fillLog(GridModel &g, const QStringList &values, int column = 1)
{
    g.SetColCount(30);
    g.SetRowCount(int(values.size()) + 2);
    g.SetCells(column, 0, "header");
    for (int i = 0; i < values.size(); ++i) {
        g.SetCells(0, i + 1, QString::number(i));
        g.SetCells(column, i + 1, values[i]);
    }
    g.SetCells(0, int(values.size()) + 1, ">>");
}

QStringList column(const GridModel &g, int c)
{
    QStringList out;
    for (int r = 1; r < g.RowCount() - 1; ++r)
        out << g.Cells(c, r);
    return out;
}

TEST(GridSort, TextKeysCompareAsTextWithoutRegardToCase)
{
    struct Case { QStringList in; bool ascending; QStringList out; };
    const Case cases[] = {
        {{"5", "14", "3"}, true, {"14", "3", "5"}},
        {{"5", "14", "3"}, false, {"5", "3", "14"}},
        {{"ea1b", "EA1A", "dl2x"}, true, {"dl2x", "EA1A", "ea1b"}},
        {{"00003", "00001", "00002"}, true, {"00001", "00002", "00003"}},
        {{"Y", "N", "", "Y"}, true, {"", "N", "Y", "Y"}},
    };
    for (const Case &c : cases) {
        GridModel g;
        fillLog(g, c.in);
        sortGridRows(g, 1, 1, g.RowCount() - 2, c.ascending);
        EXPECT_EQ(column(g, 1), c.out) << c.in.join(",").toStdString();
        EXPECT_EQ(g.Cells(0, g.RowCount() - 1), ">>");
        EXPECT_EQ(g.Cells(1, 0), "header");
    }
}

TEST(GridSort, EqualKeysKeepTheirOrderBothWays)
{
    GridModel g;
    fillLog(g, {"EA", "dl", "ea", "DL", "Ea"});
    sortGridRows(g, 1, 1, g.RowCount() - 2, true);
    EXPECT_EQ(column(g, 0), (QStringList{"1", "3", "0", "2", "4"}));
    fillLog(g, {"EA", "dl", "ea", "DL", "Ea"});
    sortGridRows(g, 1, 1, g.RowCount() - 2, false);
    EXPECT_EQ(column(g, 0), (QStringList{"0", "2", "4", "1", "3"}));
}

TEST(GridSort, DateKeyJoinsDateAndTime)
{
    GridModel g(30, 5);
    const QStringList dates{"2024/01/02", "2023/12/31", "2024/01/02"};
    const QStringList times{"09:59", "23:59", "10:05"};
    for (int i = 0; i < 3; ++i) {
        g.SetCells(0, i + 1, QString::number(i));
        g.SetCells(3, i + 1, dates[i]);
        g.SetCells(2, i + 1, times[i]);
    }
    g.SetCells(0, 4, ">>");
    sortGridRows(g, 3, 1, 3, false, true);
    EXPECT_EQ(column(g, 0), (QStringList{"2", "0", "1"}));
    EXPECT_EQ(g.Cells(0, 4), ">>");
}

TEST(GridSort, RangesOutsideTheGridAreClipped)
{
    GridModel g;
    fillLog(g, {"b", "a"});
    sortGridRows(g, 1, 1, 0, true); // no QSO range
    EXPECT_EQ(column(g, 1), (QStringList{"b", "a"}));
    sortGridRows(g, 1, -3, 99, true);
    EXPECT_EQ(g.RowCount(), 4);
}

} // namespace
