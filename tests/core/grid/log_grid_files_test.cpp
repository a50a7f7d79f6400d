#include "app/main_window.h"
#include "core/grid/grid_background_save.h"
#include "core/grid/grid_file.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "support/app_fixture.h"
#include "support/file_size_limit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A log of n QSOs with the end marker; every cell names its QSO.
void makeLog(TStringGrid *grid, int n, const QString &tag)
{
    grid->SetRowCount(n + 2);
    for (int r = 1; r <= n; ++r) {
        QStringList row;
        for (int c = 0; c < 30; ++c)
            row << tag + QString::number(r) + "-" + QString::number(c);
        grid->Model()->SetRowCells(r, row);
    }
    grid->SetCells(0, n + 1, ">>");
}

class LogGridFilesTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QDir(home.path()).mkpath("logs");
        path = homePath("logs/prueba.grd");
        grid = Form1->StringGrid1;
    }
    QString path;
    TStringGrid *grid = nullptr;
};

TEST_F(LogGridFilesTest, SaveAndLoadKeepCellsAndWidths)
{
    makeLog(grid, 3, "q");
    grid->SetColWidths(13, -1);
    grid->SetColWidths(5, 0);
    grid->SetColWidths(1, 77);
    ASSERT_TRUE(Form1->SaveStringGrid(grid, path));
    const QByteArray saved = readAll(path);

    Form1->BorraLog();
    EXPECT_EQ(grid->RowCount(), 2);
    ASSERT_TRUE(Form1->LoadStringGrid(grid, path));
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Cells(7, 2), "q2-7");
    EXPECT_EQ(grid->Cells(0, 4), ">>");
    EXPECT_EQ(grid->ColWidths(13), -1);
    EXPECT_TRUE(grid->isColumnHidden(13));
    EXPECT_EQ(grid->ColWidths(5), 0);
    EXPECT_EQ(grid->ColWidths(1), 77);
    EXPECT_EQ(grid->Model()->FixedRows(), 1);
    ASSERT_TRUE(Form1->SaveStringGrid(grid, path));
    EXPECT_EQ(readAll(path), saved);
}

TEST_F(LogGridFilesTest, LargeLogRoundTrips)
{
    makeLog(grid, 5000, "x");
    grid->SetCells(27, 10, QString::fromUtf8("línea\\nsegunda"));
    ASSERT_TRUE(Form1->SaveStringGrid(grid, path));
    const GridModel::Snapshot before = grid->Model()->TakeSnapshot();
    Form1->BorraLog();
    ASSERT_TRUE(Form1->LoadStringGrid(grid, path));
    ASSERT_EQ(grid->RowCount(), before.RowCount());
    for (int r = 0; r < before.RowCount(); ++r)
        for (int c = 0; c < 30; ++c)
            ASSERT_EQ(grid->Model()->CellView(c, r), before.CellView(c, r)) << c << "," << r;
}

TEST_F(LogGridFilesTest, DamagedOrMissingFileLeavesTheGridAsItWas)
{
    makeLog(grid, 2, "keep");
    writeAll(path, "30\r\n1\r\n29\r\n");
    EXPECT_FALSE(Form1->LoadStringGrid(grid, path));
    EXPECT_EQ(dialogs->texts(), QStringList{"Este log contiene errores..."});
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(1, 1), "keep1-1");

    dialogs->clear();
    QString error;
    EXPECT_FALSE(Form1->LoadStringGrid(grid, homePath("logs/no-existe.grd"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(grid->Cells(1, 2), "keep2-1");
}

TEST_F(LogGridFilesTest, SavesOfOneFileRunInTheOrderStarted)
{
    // A big background save started first must not land after the small
    // synchronous save started later.
    makeLog(grid, 20000, "old");
    Tguardando::Create(grid, path);
    makeLog(grid, 1, "new");
    grid->SetRowCount(3);
    ASSERT_TRUE(Form1->SaveStringGrid(grid, path));
    Worker::waitForAll();
    GridFileData data;
    ASSERT_TRUE(decodeGridFile(readAll(path), data));
    EXPECT_EQ(data.rows, 3);
    EXPECT_EQ(data.cell(1, 1), QString("new1-1"));

    // Background saves alone: the last one started wins, each file whole.
    for (int i = 1; i <= 5; ++i) {
        makeLog(grid, 2000 / i, "bg" + QString::number(i) + "-");
        Tguardando::Create(grid, path);
    }
    makeLog(grid, 7, "last");
    grid->SetRowCount(9);
    Tguardando::Create(grid, path);
    Worker::waitForAll();
    ASSERT_TRUE(decodeGridFile(readAll(path), data));
    EXPECT_EQ(data.rows, 9);
    EXPECT_EQ(data.cell(2, 7), QString("last7-2"));
}

TEST_F(LogGridFilesTest, BackgroundSaveTakesItsSnapshotWhenStarted)
{
    makeLog(grid, 2, "a");
    Tguardando::Create(grid, path);
    // Changes right after the start are not in that save.
    Form1->DeleteRow(grid, 1);
    grid->SetCells(1, 1, "changed");
    Worker::waitForAll();
    GridFileData data;
    ASSERT_TRUE(decodeGridFile(readAll(path), data));
    EXPECT_EQ(data.rows, 4);
    EXPECT_EQ(data.cell(1, 1), QString("a1-1"));
    EXPECT_EQ(data.cell(1, 2), QString("a2-1"));
}

TEST_F(LogGridFilesTest, EmptyPathWritesNothing)
{
    makeLog(grid, 1, "a");
    Tguardando::Create(grid, QString());
    EXPECT_FALSE(Form1->SaveStringGrid(grid, QString()));
    Worker::waitForAll();
    EXPECT_TRUE(QDir(homePath("logs")).isEmpty());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(LogGridFilesTest, FailedSaveKeepsTheOldFileAndIsReportedOncePerRun)
{
    makeLog(grid, 2, "safe");
    ASSERT_TRUE(Form1->SaveStringGrid(grid, path));
    const QByteArray old = readAll(path);
    makeLog(grid, 500, "big");
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(Form1->SaveStringGrid(grid, path));
        Tguardando::Create(grid, path);
        Worker::waitForAll();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(Form1->StatusBar1->Panel(5), "Error guardando el log");
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts()[0].startsWith("No se ha podido guardar el log"));
    EXPECT_EQ(QDir(homePath("logs")).entryList(QDir::Files), QStringList{"prueba.grd"});

    // After a good save, the next failure is told again.
    ASSERT_TRUE(Form1->SaveStringGrid(grid, path));
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(Form1->SaveStringGrid(grid, path));
    }
    EXPECT_EQ(dialogs->texts().size(), 2);
}

} // namespace
