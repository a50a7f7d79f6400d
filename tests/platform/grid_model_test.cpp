#include "platform/grid_model.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <random>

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

TEST(GridModel, OnlyACellThatChangesIsReportedToTheView)
{
    GridModel g(3, 2);
    QList<int> changedColumns;
    QObject::connect(&g, &GridModel::dataChanged, [&](const QModelIndex &i) { changedColumns << i.column(); });
    for (const auto &[col, text] : {std::pair{1, "EA1ABC"}, {1, "EA1ABC"}, {2, ""}, {1, "ea1abc"}, {1, ""}, {1, ""}})
        g.SetCells(col, 1, text);
    EXPECT_EQ(changedColumns, (QList<int>{1, 1, 1}));
    EXPECT_EQ(g.Rows(1), (QStringList{"", "", ""}));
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

// Rows are kept in shared chunks: after random inserts, deletes, edits, resizes,
// reorders and pasted rows over several chunks, the grid reads as a plain list
// of rows does, and a snapshot keeps reading what the grid held when it was taken.
TEST(GridModel, ChunkedRowsAndSnapshotsFollowAPlainListThroughRandomChanges)
{
    QRandomGenerator rng(7);
    GridModel g(2, 0);
    std::vector<QString> plain;
    const auto text = [&](int n) { return n % 5 ? QString("r%1").arg(n) : QString(); };
    const auto expectSame = [](const auto &read, const std::vector<QString> &rows, int rowCount, int step) {
        ASSERT_EQ(rowCount, int(rows.size())) << step;
        for (int r = 0; r < rowCount; ++r)
            ASSERT_EQ(read(r), rows[size_t(r)]) << "step " << step << " row " << r;
    };
    g.SetRowCount(2500);
    plain.assign(2500, QString());
    std::optional<GridModel::Snapshot> snapshot;
    std::vector<QString> atSnapshot;
    for (int step = 0; step < 3000; ++step) {
        const int rows = g.RowCount();
        switch (rng.bounded(9)) {
        case 0:
        case 1:
        case 2: {
            const int at = int(rng.bounded(rows + 1));
            g.InsertRow(at);
            g.SetCells(1, at, text(step));
            plain.insert(plain.begin() + at, text(step));
            break;
        }
        case 3:
        case 4:
            if (rows > 0) {
                const int at = int(rng.bounded(rows));
                g.DeleteRow(at);
                plain.erase(plain.begin() + at);
            }
            break;
        case 5:
            if (rows > 0) {
                const int at = int(rng.bounded(rows));
                g.SetCells(1, at, text(step));
                plain[size_t(at)] = text(step);
            }
            break;
        case 6: {
            const int to = qMax(rows + int(rng.bounded(2100)) - 1050, 0);
            g.SetRowCount(to);
            plain.resize(size_t(to));
            break;
        }
        case 7:
            if (rows > 10) {
                const int first = int(rng.bounded(rows - 10)), n = int(rng.bounded(qMin(rows - first, 1500)));
                std::vector<int> order(static_cast<size_t>(n));
                std::iota(order.begin(), order.end(), first);
                std::shuffle(order.begin(), order.end(), std::mt19937(step));
                g.ReorderRows(first, order);
                std::vector<QString> moved;
                for (int old : order)
                    moved.push_back(plain[size_t(old)]);
                std::copy(moved.begin(), moved.end(), plain.begin() + first);
            }
            break;
        default: {
            GridModel pasted(2, 3);
            for (int r = 0; r < 3; ++r)
                pasted.SetCells(1, r, text(step + r));
            const int at = int(rng.bounded(rows + 3));
            g.PutRows(at, pasted.TakeSnapshot());
            if (plain.size() < size_t(at + 3))
                plain.resize(size_t(at + 3));
            for (int r = 0; r < 3; ++r)
                plain[size_t(at + r)] = text(step + r);
        }
        }
        if (step % 500 == 0) {
            if (snapshot)
                expectSame([&](int r) { return snapshot->CellView(1, r).toString(); }, atSnapshot,
                           snapshot->RowCount(), step);
            snapshot = g.TakeSnapshot();
            atSnapshot = plain;
        }
        if (step % 50 == 0)
            expectSame([&](int r) { return g.Cells(1, r); }, plain, g.RowCount(), step);
    }
    expectSame([&](int r) { return g.Cells(1, r); }, plain, g.RowCount(), -1);
}

} // namespace
