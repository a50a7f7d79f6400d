#include "core/grid/grid_file.h"
#include "core/grid/log_book.h"
#include "platform/grid_model.h"
#include "platform/string_grid.h"

#include "support/dialog_script.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A log grid of two QSOs and its marker row, over which the log book works without a main window.
class LogBookAppendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.SetRowCount(4);
        grid.Model()->SetFixedRows(1);
        grid.Model()->SetRowCells(0, QStringList{"Serial", "Indicativo"});
        grid.Model()->SetRowCells(1, QStringList{"00001", "EA1AA"});
        grid.Model()->SetRowCells(2, QStringList{"00002", "EA2BB"});
        grid.Model()->SetRowCells(3, QStringList{">>"});
        grid.SetRow(2);
    }
    void TearDown() override { rutagrd.clear(); }

    QStringList column(int col) const
    {
        QStringList cells;
        for (int r = 0; r < grid.RowCount(); ++r)
            cells << grid.Cells(col, r);
        return cells;
    }

    QTemporaryDir dir;
    DialogScript dialogs;
    TStringGrid grid{nullptr, 30, 2};
    QStringList status;
    LogBook libro{&grid, [this](const QString &text) { status << text; }};
};

TEST_F(LogBookAppendTest, AppendedRowsGoBeforeTheMarkerAndAreSavedAtOnce)
{
    rutagrd = dir.filePath("libro.grd");
    GridModel rows(30, 2);
    rows.SetRowCells(0, QStringList{"00003", "DL1CC"});
    rows.SetRowCells(1, QStringList{"00004", "F5DD"});
    ASSERT_TRUE(libro.appendRows(&rows));

    EXPECT_EQ(column(1), (QStringList{"Indicativo", "EA1AA", "EA2BB", "DL1CC", "F5DD", ""}));
    EXPECT_EQ(grid.Cells(0, 5), ">>");
    EXPECT_EQ(grid.Row(), 4) << "the last QSO added is selected";
    EXPECT_EQ(libro.highestSerial(), 4);

    QFile file(rutagrd);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    GridFileData saved;
    ASSERT_TRUE(decodeGridFile(file.readAll(), saved));
    EXPECT_EQ(saved.rows, 6);
    EXPECT_EQ(saved.cell(1, 4).toString(), "F5DD");
    EXPECT_TRUE(status.isEmpty());
}

TEST_F(LogBookAppendTest, RowsThatCannotBeSavedOrDoNotFitAreTakenBackAndTold)
{
    const QStringList before = column(1);
    const struct
    {
        const char *name;
        QString path;
        int columns;
        QString message;
    } cases[] = {
        {"save fails", dir.filePath("no-folder/libro.grd"), 30,
         "No se ha podido guardar el log: los contactos no se han importado."},
        {"other columns", dir.filePath("libro.grd"), 12, "Los contactos no se han importado."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        rutagrd = c.path;
        GridModel rows(c.columns, 1);
        rows.SetRowCells(0, QStringList{"00003", "DL1CC"});
        EXPECT_FALSE(libro.appendRows(&rows));
        EXPECT_EQ(column(1), before);
        EXPECT_EQ(grid.Cells(0, 3), ">>");
        EXPECT_EQ(grid.Row(), 2) << "the selection stays";
        EXPECT_TRUE(dialogs.texts().contains(c.message)) << dialogs.texts().join(" | ").toStdString();
    }
    EXPECT_EQ(status, QStringList{"Error guardando el log"});
}

} // namespace
