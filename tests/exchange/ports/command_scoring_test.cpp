#include "app/main_window.h"
#include "core/qso/qso_edit_window.h"
#include "exchange/fields/command_fields.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "support/log_book_fixture.h"
#include "support/qt_printers.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>

namespace {

QString command(const char *start, const QString &fields)
{
    return QString::fromLatin1(start) + adifField("parameters", fields + "<EOR>");
}

class CommandScoringTest : public LogBookTest
{
protected:
    void SetUp() override
    {
        LogBookTest::SetUp();
        openWithQsos(scoredContest(), {{"00001", "EA1AAA", "10:00", "2024/01/01", "20M", "SSB", "59", "59", "EA"},
                                       {"00002", "DL1ABC", "10:01", "2024/01/01", "20M", "SSB", "59", "59", "DL"},
                                       {"00003", "F1ABC", "10:02", "2024/01/01", "40M", "CW", "599", "599", "F"}});
    }
    void TearDown() override
    {
        Form1->hide();
        LogBookTest::TearDown();
    }
};

TEST_F(CommandScoringTest, EliminarRescoresAndStoresTheScore)
{
    ASSERT_TRUE(Form1->Panel11->isVisible());
    const QString before = Form1->Label67->text();
    Form1->ProcesarQSODesdeCadenaTCP_External(command("<COMMAND:8>ELIMINAR ", adifField("elimina", "3")));
    Worker::waitForAll();
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 4);
    EXPECT_NE(Form1->Label67->text(), before);
    const QStringList lines = fileLines("logs/CONCURSO.zqe");
    ASSERT_GE(lines.size(), 51);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(lines[25 + c], Form1->StringGrid2->Cells(c, 0)) << c;
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(lines[33 + c], Form1->StringGrid2->Cells(c, 1)) << c;
        EXPECT_EQ(lines[42 + c], Form1->StringGrid2->Cells(c, 2)) << c;
    }
    EXPECT_EQ(lines[26], "20M");
}

TEST_F(CommandScoringTest, AwardReferencesReachTheEditWindowOnlyForItsOwnQso)
{
    for (int open : {1, 2}) {
        Form5->filaeditada = open;
        Form5->ListBox1->clear();
        Form5->show();
        Form1->ProcesarQSODesdeCadenaTCP_External(command(
            "<COMMAND:6>EDITAR ", adifField("CALL", "DL1ABC") + adifField("QSO_DATE", "20240101")
                                      + adifField("TIME_ON", "1001") + adifField("UNDIPLOM", "WAE+")
                                      + adifField("ESTE", "2")));
        EXPECT_EQ(Form5->ListBox1->count(), open == 2 ? 1 : 0) << open;
        Form5->hide();
    }
    EXPECT_EQ(Form1->StringGrid1->Cells(28, 2), "WAE+");
}

} // namespace
