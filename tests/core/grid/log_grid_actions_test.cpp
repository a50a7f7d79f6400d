#include "app/main_window.h"
#include "core/grid/calls_window.h"
#include "core/grid/grid_file.h"
#include "core/grid/log_statistics.h"
#include "core/qso/qso_outlets.h"
#include "core/grid/visible_columns_window.h"
#include "exchange/fields/command_fields.h"
#include "platform/ini_file.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "support/app_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace {

struct Qso
{
    QString call, date, time, band, dxcc, cont, cq, itu;
};

class LogGridActionsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        grid = Form1->StringGrid1;
        QDir(home.path()).mkpath("logs");
        rutagrd = homePath("logs/log.grd");
    }
    void TearDown() override
    {
        rutagrd.clear();
        AppFixture::TearDown();
    }
    // Clears the log and adds the QSOs with serials and the end marker.
    void load(const QList<Qso> &qsos)
    {
        Form1->BorraLog();
        grid->SetRowCount(int(qsos.size()) + 2);
        for (int i = 0; i < qsos.size(); ++i) {
            const Qso &q = qsos[i];
            const int r = i + 1;
            const QStringList cells{QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0')), q.call, q.time, q.date,
                                    q.band, "SSB", "59", "59", q.dxcc, q.cont, q.cq, q.itu, "OP",
                                    QString::number(1700000000 + r), "N", "N", "", "N", "N"};
            grid->Model()->SetRowCells(r, cells);
        }
        grid->SetCells(0, grid->RowCount() - 1, ">>");
    }
    QStringList calls() const
    {
        QStringList out;
        for (int r = 1; r < grid->RowCount() - 1; ++r)
            out << grid->Cells(1, r);
        return out;
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < Form1->ListBox1->count(); ++i)
            out << Form1->ListBox1->item(i)->text();
        return out;
    }
    TStringGrid *grid = nullptr;
};

const QList<Qso> kLog = {
    {"EA1ABC", "2024/01/02", "09:59", "40M", "281", "EU", "14", "37"},
    {"DL2XYZ", "2024/01/01", "12:00", "20M", "230", "EU", "5", "28"},
    {"EA1ABC", "2024/01/02", "10:05", "11M", "281", "eu", "14", "37"},
    {"EA8ZZ", "2023/12/31", "23:59", "40M", "29", "AF", "33", "36"},
};

TEST_F(LogGridActionsTest, SortSelectorsSortByTheirKeys)
{
    // No log open: nothing to sort.
    EXPECT_FALSE(Form1->ComboBox4->isEnabled());
    EXPECT_FALSE(Form1->ComboBox5->isEnabled());
    load(kLog);
    Form1->ComboBox5->setCurrentIndex(1); // "Des."
    Form1->ComboBox4->setCurrentText("Fecha y Hora");
    EXPECT_EQ(calls(), (QStringList{"EA1ABC", "EA1ABC", "DL2XYZ", "EA8ZZ"}));
    EXPECT_EQ(grid->Cells(2, 1), "10:05");
    EXPECT_EQ(grid->Cells(0, grid->RowCount() - 1), ">>");
    EXPECT_TRUE(Form1->ComboBox5->isEnabled());

    Form1->ComboBox5->setCurrentIndex(0);
    Form1->ComboBox4->setCurrentText("Zona CQ");
    EXPECT_EQ(grid->Cells(10, 1), "14");
    EXPECT_EQ(grid->Cells(10, 4), "5");

    grid->SetCells(15, 3, "Y");
    Form1->ComboBox5->setCurrentIndex(1);
    Form1->ComboBox4->setCurrentText("QSL Rc.");
    EXPECT_FALSE(Form1->ComboBox5->isEnabled());
    EXPECT_EQ(grid->Cells(15, 4), "Y"); // ascending whatever the direction
    EXPECT_EQ(grid->Cells(0, 5), ">>");
}

TEST_F(LogGridActionsTest, SortgridServesGridsWithoutHeaderRow)
{
    TStringGrid other(nullptr, 2, 4);
    other.Model()->SetFixedRows(0);
    for (int r = 0; r < 3; ++r)
        other.SetCells(1, r, QString("cba")[r]);
    other.SetCells(1, 3, "a"); // the last row stays
    Form1->Sortgrid(&other, 1, true);
    EXPECT_EQ(other.Model()->Rows(0).last() + other.Cells(1, 1) + other.Cells(1, 2) + other.Cells(1, 3), "abca");
}

TEST_F(LogGridActionsTest, SearchListsMatchingCallsOncePerQso)
{
    load(kLog);
    struct Case { QString typed; QStringList found; };
    const Case cases[] = {
        {"EA", {"EA1ABC", "EA1ABC", "EA8ZZ"}},
        {"E", {}},
        {"E A", {"EA1ABC", "EA1ABC", "EA8ZZ"}},
        {"ea1", {"EA1ABC", "EA1ABC"}},
        {"DL2XYZ", {"DL2XYZ"}},
    };
    for (const Case &c : cases) {
        Form1->Edit6->setText(c.typed);
        EXPECT_EQ(listed(), c.found) << c.typed.toStdString();
    }
    EXPECT_EQ(Form1->Edit6->text(), "DL2XYZ");
}

TEST_F(LogGridActionsTest, DoubleClickOnTheListShowsTheQsosOfTheCall)
{
    load(kLog);
    Form1->Edit6->setText("EA1");
    Form1->ListBox1->setCurrentRow(0);
    Form1->ListBox1DblClick();
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(Form17->windowTitle(), "QSO`s con: EA1ABC");
    TStringGrid *list = Form17->StringGrid1;
    ASSERT_EQ(list->RowCount(), 3); // ends with an empty row
    EXPECT_EQ(list->Model()->Rows(1), (QStringList{"EA1ABC", "2024/01/02", "10:05", "11M", "SSB", "3"}));
    EXPECT_EQ(list->Model()->Rows(2), QStringList(6));
    // The row number behind each line is not shown.
    EXPECT_TRUE(list->isColumnHidden(5));
    for (int c = 0; c < 5; ++c)
        EXPECT_FALSE(list->isColumnHidden(c));

    list->SetRow(1);
    Form17->StringGrid1DblClick();
    EXPECT_EQ(grid->Row(), 3);

    // A stale row number no longer holding the call selects nothing.
    grid->SetRow(2);
    Form1->DeleteRow(grid, 1);
    Form17->StringGrid1DblClick();
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(LogGridActionsTest, StatisticsCountDistinctValuesAndQslFlags)
{
    load(kLog);
    const TEstadisticasLog e = EstadisticasLog(*grid->Model());
    EXPECT_EQ(e.qsos, 4);
    EXPECT_EQ(e.dxcc, 3);
    EXPECT_EQ(e.continentes, 2); // "EU" and "eu" are one
    EXPECT_EQ(e.zonascq, 3);
    EXPECT_EQ(e.zonasitu, 3);
    Form1->Button1Click();
    EXPECT_EQ(Form1->Label37->text(), "4");
    EXPECT_EQ(Form1->Label34->text(), "3");
    EXPECT_EQ(Form1->Label42->text(), "2");

    grid->SetCells(14, 1, "Y");
    grid->SetCells(15, 1, "Y");
    grid->SetCells(18, 1, "Y");
    grid->SetCells(17, 2, "Y");
    Form1->dameconfirmados();
    const QList<std::pair<QLabel *, QString>> labels = {
        {Form1->Label58, "1"}, {Form1->Label59, "1"}, {Form1->Label57, "2"},
        {Form1->Label64, "1"}, {Form1->Label65, "1"}, {Form1->Label61, "2"}};
    for (const auto &[label, text] : labels)
        EXPECT_EQ(label->text(), text);

    // With no QSO the figures stay as they were.
    grid->SetRowCount(2);
    Form1->dameconfirmados();
    EXPECT_EQ(Form1->Label57->text(), "2");

    int cleared = 0;
    QObject::connect(Form1, &TForm1::logBorrado, Form1, [&cleared] { ++cleared; });
    Form1->BorraLog();
    EXPECT_EQ(cleared, 1);
    for (QLabel *l : {Form1->Label37, Form1->Label34, Form1->Label57, Form1->Label61})
        EXPECT_EQ(l->text(), "--");
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(1, 0), "Distintivo");
    EXPECT_EQ(grid->Cells(0, 1), "");
}

TEST_F(LogGridActionsTest, DeleteAsksRemovesAndSavesInTheBackground)
{
    load(kLog);
    grid->SetRow(2);
    Form1->EliminarQSO1Click(); // answered No
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8("¿De verdad quieres borrar este contacto?")});
    EXPECT_EQ(grid->RowCount(), 6);

    dialogs->answerYes();
    Form1->EliminarQSO1Click();
    EXPECT_EQ(calls(), (QStringList{"EA1ABC", "EA1ABC", "EA8ZZ"}));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Cells(0, 2), "00003"); // serials are not renumbered
    EXPECT_EQ(Form1->Label37->text(), "3");
    Worker::waitForAll();
    QFile f(rutagrd);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    GridFileData data;
    ASSERT_TRUE(decodeGridFile(f.readAll(), data));
    EXPECT_EQ(data.rows, 5);
    EXPECT_EQ(data.cell(0, 4), QString(">>"));
}

TEST_F(LogGridActionsTest, DeletingTheOnlyQsoLeavesAnEmptyLog)
{
    load({kLog[0]});
    grid->SetRow(1);
    dialogs->answerYes();
    Form1->EliminarQSO1Click();
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 1), ">>");
}

TEST_F(LogGridActionsTest, DeleteTellsPeersOnlyWhenSharing)
{
    EXPECT_EQ(eliminarMessage(12), "<COMMAND:8>ELIMINAR <parameters:19><elimina:2>12 <EOR> ");
    EXPECT_EQ(TForm1::adif("CALL", ""), "<CALL:0> ");

    int sent = 0;
    qsoOutlets().conectadoAlMaster = [] { return false; };
    qsoOutlets().enviaAlMaster = [&sent](const QByteArray &) { return ++sent > 0; };
    struct Case { bool sync, slave, remote; QString panel; };
    const Case cases[] = {
        {false, true, false, ""},
        {true, true, true, ""},
        {true, true, false, "No conectado al MASTER (no se pudo enviar)"},
    };
    for (const Case &c : cases) {
        load(kLog);
        Form1->StatusBar1->SetPanel(5, "");
        Form1->Sincronizar1->menuAction()->setChecked(c.sync);
        Form1->Esclavo1->setChecked(c.slave);
        Form1->FProcesandoRemoto = c.remote;
        grid->SetRow(1);
        dialogs->answerYes();
        Form1->EliminarQSO1Click();
        EXPECT_EQ(grid->RowCount(), 5);
        EXPECT_EQ(Form1->StatusBar1->Panel(5), c.panel);
    }
    EXPECT_EQ(sent, 0);
    Form1->FProcesandoRemoto = false;

    // Connected to the master, the message goes; a failed send says so.
    qsoOutlets().conectadoAlMaster = [] { return true; };
    load(kLog);
    grid->SetRow(1);
    dialogs->answerYes();
    Form1->EliminarQSO1Click();
    EXPECT_EQ(sent, 1);
    qsoOutlets().enviaAlMaster = [](const QByteArray &) { return false; };
    grid->SetRow(1);
    dialogs->answerYes();
    Form1->EliminarQSO1Click();
    EXPECT_EQ(Form1->StatusBar1->Panel(5), "Error enviando al MASTER");
}

TEST_F(LogGridActionsTest, DeleteFindsAQsoThatMovedWhileTheQuestionWasOpen)
{
    // Rows change while the question is open (a sort here; a remote command in use).
    const auto answerAfter = [](std::function<void()> meanwhile) {
        Dialogs::setResponder([meanwhile](const Dialogs::Request &r) {
            if (r.kind == Dialogs::Kind::Question) {
                meanwhile();
                return Dialogs::Reply{Dialogs::Yes, {}};
            }
            return Dialogs::Reply{Dialogs::Ok, {}};
        });
    };
    load(kLog);
    grid->SetRow(2); // DL2XYZ
    answerAfter([this] { Form1->Sortgrid(grid, 1, false); });
    Form1->EliminarQSO1Click();
    EXPECT_EQ(calls(), (QStringList{"EA8ZZ", "EA1ABC", "EA1ABC"}));

    load(kLog);
    grid->SetRow(2);
    answerAfter([this] { Form1->DeleteRow(grid, 2); });
    Form1->EliminarQSO1Click();
    EXPECT_EQ(calls(), (QStringList{"EA1ABC", "EA1ABC", "EA8ZZ"}));
}

TEST_F(LogGridActionsTest, RenumberNeedsAQsoRowSelected)
{
    load(kLog);
    for (int r = 1; r <= 4; ++r)
        grid->SetCells(0, r, "x");
    grid->SetRow(grid->RowCount() - 1);
    Form1->ReEnumerarlog1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8(
                                    "Si re-enumeras el log los esclavos deberán de reconectarse de nuevo de forma manual...")});
    EXPECT_EQ(grid->Cells(0, 1), "x");

    grid->SetRow(2);
    Form1->ReEnumerarlog1Click();
    EXPECT_EQ(grid->Cells(0, 1), "00001");
    EXPECT_EQ(grid->Cells(0, 4), "00004");
    EXPECT_EQ(grid->Cells(0, 5), ">>");
    EXPECT_EQ(grid->Row(), 2);

    // As master (LAN server running) the serials stay.
    grid->SetCells(0, 1, "x");
    dialogs->clear();
    qsoOutlets().servidorLanActivo = [] { return true; };
    Form1->ReEnumerarlog1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{"En modo Master o Esclavo no puedes..."});
    EXPECT_EQ(grid->Cells(0, 1), "x");
}

TEST_F(LogGridActionsTest, PopupItemsFollowTheBandOfTheRow)
{
    load(kLog);
    struct Case { int row; bool cb; };
    for (const Case &c : {Case{3, true}, Case{1, false}}) {
        Form1->preparaPopup(c.row);
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(Form1->EnviarleMyeQSL1->isEnabled(), c.cb);
        EXPECT_EQ(Form1->VerenMyeQSL1->isEnabled(), c.cb);
        EXPECT_EQ(Form1->EnviarleeQSL1->isEnabled(), !c.cb);
        EXPECT_EQ(Form1->QRZcom1->isEnabled(), !c.cb);
        EXPECT_EQ(Form1->HamQTHcom1->isEnabled(), !c.cb);
        for (QAction *a : {Form1->QSLEnviada1, Form1->QSLRecibida1, Form1->eQSLEnviada1, Form1->eQSLRecibida1,
                           Form1->EnviaraColadeImpresin1, Form1->ConfirmarImprimirQSL1})
            EXPECT_TRUE(a->isEnabled());
    }

    Form1->resize(1000, 700);
    Form1->show();
    const int markerY = grid->rowViewportPosition(grid->RowCount() - 2) + 2;
    EXPECT_FALSE(Form1->StringGrid1MouseUp(QPoint(5, markerY)));
    EXPECT_EQ(grid->Row(), grid->RowCount() - 1);
    EXPECT_TRUE(Form1->StringGrid1MouseUp(QPoint(5, grid->rowViewportPosition(0) + 2)));
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(LogGridActionsTest, QslFlagsSetYesAndSave)
{
    load(kLog);
    grid->SetCells(17, 2, "Y");
    grid->SetRow(2);
    Form1->eQSLEnviada1->trigger();
    EXPECT_EQ(grid->Cells(17, 2), "Y");
    Form1->QSLRecibida1->trigger();
    EXPECT_EQ(grid->Cells(15, 2), "Y");
    EXPECT_EQ(Form1->Label57->text(), "1");
    EXPECT_TRUE(QFile::exists(rutagrd));
}

TEST_F(LogGridActionsTest, SelectingAQsoRowAsksForItsContactOnce)
{
    load(kLog);
    QStringList selected;
    QObject::connect(Form1, &TForm1::contactoSeleccionado, Form1,
                     [&selected](int row, const QString &call, const QString &band) {
                         selected << QString::number(row) + " " + call + " " + band;
                     });
    QList<int> edit;
    QObject::connect(Form1, &TForm1::editarQSO, Form1, [&edit](int row) { edit << row; });
    grid->SetRow(3);
    grid->SetRow(3);
    grid->SetRow(grid->RowCount() - 1);
    EXPECT_EQ(selected, QStringList{"3 EA1ABC 11M"});
    EXPECT_EQ(Form1->FLastRowInfo, 3);
    Form1->EditarQSO1Click(); // end-marker row: nothing
    grid->SetRow(2);
    Form1->EditarQSO1Click();
    EXPECT_EQ(edit, QList<int>{2});
}

TEST_F(LogGridActionsTest, VisibleColumnsStartWithTheirDefaultsAndAreStored)
{
    const QList<int> shown = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 14, 15, 17, 18, 19, 24, 27};
    for (int c = 0; c < 30; ++c) {
        EXPECT_EQ(Form37->CheckBox[c]->isChecked(), shown.contains(c)) << c;
        EXPECT_EQ(grid->ColWidths(c) == -1, !shown.contains(c)) << c;
    }
    EXPECT_EQ(Form37->CheckBox[26]->text(), "Manager QSL ");
    Form37->CheckBox[1]->setChecked(false);
    Form37->CheckBox[29]->setChecked(true);
    Form37->Button1Click();
    EXPECT_EQ(grid->ColWidths(1), -1);
    EXPECT_GT(grid->ColWidths(29), 15);
    IniFile ini(homePath("config.ini"));
    EXPECT_EQ(ini.value("ColCheck2"), "FALSE");
    EXPECT_EQ(ini.value("ColCheck30"), "TRUE");
    EXPECT_EQ(ini.value("ColCheck1"), "TRUE");

    restartProgram();
    EXPECT_FALSE(Form37->CheckBox[1]->isChecked());
    EXPECT_TRUE(Form37->CheckBox[29]->isChecked());
}

TEST_F(LogGridActionsTest, AutoSizeFitsTheWidestText)
{
    load(kLog);
    grid->SetCells(19, 2, "Un nombre bastante largo");
    Form1->AutoSizeCol(grid, 19);
    const int expected = grid->fontMetrics().horizontalAdvance("Un nombre bastante largo") + 16;
    EXPECT_NEAR(grid->ColWidths(19), expected, 2);
}

} // namespace
