#include "core/geo/cb_statistics_window.h"
#include "core/geo/dxcc_window.h"

#include "app/main_window.h"
#include "support/app_fixture.h"
#include "support/qstring_print.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Log rows: call, band, mode, DXCC code, paper QSL received, eQSL received.
struct Qso {
    QString call, band, mode, dxcc, qsl, eqsl;
};

class LogStatisticsWindowsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        createLater = true;
        AppFixture::SetUp();
        writeConfig({"Callsign=EA1ZZ", "Name=Ana", "Locator=IN73AA", "Latitud=43.021", "Longitud=-5.958"});
        ASSERT_TRUE(writeLines(homePath("dxfile.dat"),
                               {"Spain:14:37:EU:40.32:3.43:-1.0:EA:EA;", "Spain:14:37:EU:40.32:3.43:-1.0:EA:AM;",
                                "Canary Islands:33:36:AF:28.32:15.85:0.0:EA8:EA8;",
                                "spain:14:37:EU:40.32:3.43:-1.0:ea:EB;", "Italy:15:28:EU:42.82:-12.58:-1.0:I:I;"}));
        ASSERT_TRUE(writeLines(homePath("divisiones.csv"),
                               {"30,Spain,EU,IN80", "14,France,EU,JN18", "1,Italy,EU,JN61", "9,Croatia,EU,JN75"}));
        startProgram();
    }

    void setLog(const QList<Qso> &qsos)
    {
        TStringGrid *g = Form1->StringGrid1;
        g->SetRowCount(int(qsos.size()) + 2);
        for (int row = 1; row < g->RowCount(); ++row)
            for (int c = 0; c < g->ColCount(); ++c)
                g->SetCells(c, row, QString());
        for (int i = 0; i < qsos.size(); ++i) {
            const int row = i + 1;
            g->SetCells(0, row, QString::number(row));
            g->SetCells(1, row, qsos[i].call);
            g->SetCells(4, row, qsos[i].band);
            g->SetCells(5, row, qsos[i].mode);
            g->SetCells(8, row, qsos[i].dxcc);
            g->SetCells(15, row, qsos[i].qsl);
            g->SetCells(18, row, qsos[i].eqsl);
        }
        g->SetCells(0, g->RowCount() - 1, ">>");
    }

    static QColor shapeColor(int band, int mode)
    {
        return Form34->Shape(5 * band + mode + 1)->palette().color(QPalette::Window);
    }

    static void choose(const QString &item)
    {
        const int i = Form34->ComboBox1->findText(item);
        ASSERT_GE(i, 0);
        Form34->ComboBox1->setCurrentIndex(i);
        emit Form34->ComboBox1->activated(i);
    }
};

const QColor kBlanco(Qt::white), kVerde(0, 128, 0), kLima(0, 255, 0);
enum { AM, FM, SSB, CW, MGM };

TEST_F(LogStatisticsWindowsTest, EntityListHasEachCodeAndNameOnceInFileOrder)
{
    QStringList items;
    for (int i = 0; i < Form34->ComboBox1->count(); ++i)
        items << Form34->ComboBox1->itemText(i);
    EXPECT_EQ(items, (QStringList{"EA - Spain", "EA8 - Canary Islands", "I - Italy"}));
    EXPECT_EQ(Form34->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(Form34->windowTitle(), "Control DXCC");
    EXPECT_EQ(Form35->windowTitle(), QString::fromUtf8("Estadísticas CB27"));
}

TEST_F(LogStatisticsWindowsTest, MatrixMarksWorkedAndConfirmedBandsAndModesOfTheChosenEntity)
{
    setLog({
        {"EA1AA", "20M", "CW", "EA", "Y", ""},
        {"EA1AB", "20M", "SSB", "EA", "", ""},
        {"EA1AC", "20M", "SSB", "EA", "N", "N"},
        {"EA1AD", "160M", "RTTY", "EA", "", "Y"},
        {"EA1AE", "80M", "FT8", "EA", "", ""},
        {"EA1AF", "11M", "SSB", "EA", "Y", ""},
        {"EA8AA", "40M", "AM", "EA8", "Y", ""},
        {"EA1AG", "40M", "FM", "ea", "", ""},
    });
    // Nothing is painted before an entity is chosen.
    for (int n = 1; n <= 80; ++n)
        ASSERT_EQ(Form34->Shape(n)->palette().color(QPalette::Window), kBlanco) << n;

    choose("EA - Spain");
    EXPECT_EQ(shapeColor(5, CW), kLima);
    EXPECT_EQ(shapeColor(5, SSB), kVerde);
    EXPECT_EQ(shapeColor(5, AM), kBlanco);
    EXPECT_EQ(shapeColor(5, FM), kBlanco);
    EXPECT_EQ(shapeColor(5, MGM), kBlanco);
    EXPECT_EQ(shapeColor(0, MGM), kLima);
    EXPECT_EQ(shapeColor(1, MGM), kVerde);
    EXPECT_EQ(shapeColor(3, AM), kBlanco);
    EXPECT_EQ(shapeColor(3, FM), kBlanco);
    int painted = 0;
    for (int n = 1; n <= 80; ++n)
        painted += Form34->Shape(n)->palette().color(QPalette::Window) != kBlanco;
    EXPECT_EQ(painted, 4);

    choose("EA8 - Canary Islands");
    EXPECT_EQ(shapeColor(5, CW), kBlanco);
    EXPECT_EQ(shapeColor(3, AM), kLima);
}

TEST_F(LogStatisticsWindowsTest, CbStatisticsListEveryDivisionWithItsStatusAndTheTotals)
{
    setLog({
        {"30ZZ001", "11M", "SSB", "30", "", ""},
        {"30ZZ002", "11M", "SSB", "30", "", ""},
        {"30ZZ003", "11M", "FM", "30", "", ""},
        {"14AB01", "11M", "SSB", "14", "", "Y"},
        {"1AB001", "11M", "SSB", "1", "", ""},
        {"1AB002", "11M", "SSB", "1", "Y", ""},
        {"1AB003", "11M", "SSB", "1", "", ""},
        {"9A1ZZ", "20M", "SSB", "9A", "", ""},
        {"EA1ZZ", "20M", "SSB", "EA", "Y", ""},
        {"161ZZ1", "11M", "SSB", "161", "Y", ""},
    });
    Form35->Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8("Estadísticas del log:\rEntidades Trabajadas:  4\r"
                                                              "Entidades Confirmadas: 2")});
    TStringGrid *g = Form35->StringGrid1;
    ASSERT_EQ(g->RowCount(), 4);
    QStringList rows;
    for (int r = 0; r < g->RowCount(); ++r)
        rows << g->Cells(0, r) + "|" + g->Cells(1, r) + "|" + g->Cells(2, r);
    EXPECT_EQ(rows, (QStringList{"30|Spain|Trabajada", "14|France|Confirmada", "1|Italy|Confirmada",
                                 "9|Croatia|Trabajada"}));
    const auto background = [g](int row) {
        return g->Model()->data(g->Model()->index(row, 2), Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(background(0), QColor(128, 255, 255));
    EXPECT_EQ(background(1), kLima);

    // "Actualizar" starts again from the log as it is now.
    setLog({});
    dialogs->clear();
    Form35->Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8("Estadísticas del log:\rEntidades Trabajadas:  0\r"
                                                              "Entidades Confirmadas: 0")});
    EXPECT_EQ(g->Cells(2, 0), QString());
    EXPECT_FALSE(g->Model()->data(g->Model()->index(0, 2), Qt::BackgroundRole).isValid());
}

} // namespace
