#include "platform/grid_model.h"

#include <gtest/gtest.h>

namespace {

TEST(GridModel, CellsKeepTheirTextAcrossEditsOfNeighbours)
{
    GridModel g(4, 3);
    g.SetCells(1, 1, "EA1ABC");
    g.SetCells(0, 1, "00001");
    g.SetCells(3, 1, "7.042");
    g.SetCells(1, 1, "K1");
    g.SetCells(2, 1, "");
    EXPECT_EQ(g.Rows(1), (QStringList{"00001", "K1", "", "7.042"}));
    EXPECT_EQ(g.Cells(9, 1), QString());
    EXPECT_EQ(g.Cells(0, 9), QString());
    g.SetCells(9, 9, "ignored");
    EXPECT_EQ(g.RowCount(), 3);
}

TEST(GridModel, RowsInsertDeleteReorderAndColumnChanges)
{
    GridModel g(2, 1);
    g.SetRowCount(4);
    for (int r = 1; r < 4; ++r)
        g.SetRowCells(r, QStringList{QString::number(r), "c" + QString::number(r)});
    g.ReorderRows(1, {3, 1, 2});
    EXPECT_EQ(g.Cells(0, 1), "3");
    EXPECT_EQ(g.Cells(0, 2), "1");
    g.DeleteRow(2);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(1, 2), "c2");
    g.InsertRow(1);
    EXPECT_EQ(g.Cells(0, 1), QString());
    EXPECT_EQ(g.Cells(0, 2), "3");
    g.SetColCount(3);
    EXPECT_EQ(g.Rows(2), (QStringList{"3", "c3", ""}));
    g.SetColCount(1);
    EXPECT_EQ(g.Rows(2), (QStringList{"3"}));
    EXPECT_EQ(g.rowCount(), 3); // the header row is not a table row
}


TEST(GridModelPutRows, TakesTheRowsOfASnapshotAndGrows)
{
    GridModel origen(3, 2);
    origen.SetRowCells(0, QStringList{"a", "b", "c"});
    origen.SetRowCells(1, QStringList{"d", "", "f"});
    GridModel g(3, 3);
    g.SetRowCells(0, QStringList{"h1", "h2", "h3"});
    g.SetRowCells(2, QStringList{">>"});
    g.PutRows(2, origen.TakeSnapshot());
    ASSERT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Rows(0), (QStringList{"h1", "h2", "h3"}));
    EXPECT_EQ(g.Rows(2), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(g.Rows(3), (QStringList{"d", "", "f"}));
    // Later changes of either side stay on that side.
    origen.SetCells(0, 0, "x");
    g.SetCells(1, 3, "e");
    EXPECT_EQ(g.Cells(0, 2), "a");
    EXPECT_EQ(origen.Cells(1, 1), "");
    // Rows of another width are not taken.
    GridModel ancho(4, 1);
    ancho.SetCells(0, 0, "z");
    g.PutRows(0, ancho.TakeSnapshot());
    EXPECT_EQ(g.Cells(0, 0), "h1");
}

} // namespace
