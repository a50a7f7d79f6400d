#include "app/main_window.h"
#include "core/qso/qso_edit_window.h"
#include "core/qso/qso_outlets.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "support/entry_fixture.h"
#include "support/qt_printers.h"

#include <QMenu>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A log of two QSOs saved to its file; the edit window opened on row 1.
class QsoEditTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        for (const char *call : {"EA1AAA", "EA2BBB"}) {
            Form1->Edit1->setText(call);
            Form1->SpeedButton1->click();
        }
        Form1->StringGrid1->SetCells(28, 1, "R1 @ DIPLOMA1+R2 @ DIPLOMA2+");
        Form1->StringGrid1->SetCells(27, 1, "A\\nB");
    }
    // Opens the row through the grid's hand-off; act runs while the window is "modal".
    void edit(int row, const std::function<void()> &act)
    {
        dialogs->onModal([act](QWidget *) {
            Form5->FormShow();
            act();
            return 0;
        });
        Form1->StringGrid1->SetRow(row);
        Form1->EditarQSO1Click();
    }
    QString cell(int col, int row) const { return Form1->StringGrid1->Cells(col, row); }
    // This station as an active LAN master; what it sends to its slaves lands in sent.
    static void asMaster(QByteArray &sent)
    {
        qsoOutlets().servidorLanActivo = [] { return true; };
        qsoOutlets().enviaAEsclavos = [&sent](const QByteArray &m) { sent = m; };
        Form1->Sincronizar1->menuAction()->setChecked(true);
        Form1->Master1->setChecked(true);
    }
};

TEST_F(QsoEditTest, FillsChangesAndSavesRowAndFile)
{
    edit(1, [] {
        EXPECT_EQ(Form5->Edit1->text(), "EA1AAA");
        EXPECT_EQ(Form5->Memo3->toPlainText(), "A\nB");
        ASSERT_EQ(Form5->ListBox1->count(), 2);
        EXPECT_EQ(Form5->ListBox1->item(1)->text(), "R2 @ DIPLOMA2");
        Form5->Edit1->setText("F5XYZ");
        Form5->Edit14->setText("27.165");
        Form5->MaskEdit1->setText("08:30");
        Form5->CheckBox2->setChecked(true);
        Form5->Edit10->setText("JN18");
        Form5->Memo3->setPlainText("UNO\nDOS");
        Form5->Edit13->setText("R3");
        Form5->ComboBox4->addItem("IOTA");
        Form5->ComboBox4->setCurrentText("IOTA");
        Form5->SpeedButton6Click();
        Form5->SpeedButton2Click();
    });
    const QMap<int, QString> expected = {{0, "00001"},  {1, "F5XYZ"}, {2, "08:30"}, {3, "2024/03/05"},
                                         {4, "11M"},    {8, "0"},     {13, "1709627400"}, {15, "Y"},
                                         {24, "JN18"},  {27, "UNO\\nDOS"},
                                         {28, "R1 @ DIPLOMA1+R2 @ DIPLOMA2+R3 @ IOTA+"}, {29, "27.165"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(cell(it.key(), 1), it.value()) << "column " << it.key() << ": " << cell(it.key(), 1).toStdString();
    const QStringList file = readLines(rutagrd);
    EXPECT_TRUE(file.contains("F5XYZ"));
    EXPECT_TRUE(file.contains("UNO\\nDOS"));
    EXPECT_EQ(Form1->SpeedButton1->text(), "&Añadir QSO");
}

TEST_F(QsoEditTest, RefusalsKeepTheRowAsItWas)
{
    edit(1, [this] {
        Form5->Edit1->setText("EA");
        Form5->SpeedButton2Click();
        EXPECT_EQ(Form5->Edit1->palette().color(QPalette::Base), QColor(Qt::red));
        Form5->Edit1->setText("EA1AAA");
        Form5->Edit14->setText("27.406");
        Form5->SpeedButton2Click();
        EXPECT_EQ(dialogs->texts().last().left(20), "La frecuencia debe d");
        Form5->Edit14->clear();
        Form5->MaskEdit2->setText("2024/13/01");
        Form5->SpeedButton2Click();
    });
    EXPECT_EQ(cell(3, 1), "2024/03/05");
    EXPECT_EQ(cell(1, 1), "EA1AAA");
}

TEST_F(QsoEditTest, ImpossibleDateOrTimeIsRefusedSayingWhy)
{
    struct Case { const char *fecha, *hora; bool fechaMala; };
    for (const Case c : {Case{"2024/02/30", "10:07", true}, Case{"2024/03/05", "24:10", false}}) {
        SCOPED_TRACE(c.fecha + std::string(" ") + c.hora);
        dialogs->clear();
        edit(1, [&c] {
            Form5->MaskEdit2->setText(c.fecha);
            Form5->MaskEdit1->setText(c.hora);
            Form5->SpeedButton2Click();
            QLineEdit *mala = c.fechaMala ? Form5->MaskEdit2 : Form5->MaskEdit1;
            EXPECT_EQ(mala->palette().color(QPalette::Base), QColor(Qt::red));
            EXPECT_NE(Form5->result(), QDialog::Accepted);
        });
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8("QSO no guardado: fecha u hora no válida")});
        EXPECT_EQ(cell(3, 1), "2024/03/05");
        EXPECT_EQ(cell(2, 1), "10:07");
    }
}

TEST_F(QsoEditTest, SaveFindsTheRowAgainOrRefuses)
{
    // A QSO inserted before the edited one while the window is open moves it down.
    edit(2, [this] {
        Form1->StringGrid1->Model()->InsertRow(1);
        Form1->StringGrid1->SetCells(0, 1, "00009");
        Form5->Edit4->setText("OP1");
        Form5->SpeedButton2Click();
    });
    EXPECT_EQ(cell(12, 3), "OP1");
    EXPECT_EQ(cell(12, 2), "");

    edit(3, [this] {
        Form1->DeleteRow(Form1->StringGrid1, 3);
        Form5->Edit4->setText("OP2");
        Form5->SpeedButton2Click();
    });
    EXPECT_TRUE(dialogs->texts().last().startsWith("Este contacto ya no está en el log"));
    for (int r = 1; r < Form1->StringGrid1->RowCount(); ++r)
        EXPECT_NE(cell(12, r), "OP2");
}

TEST_F(QsoEditTest, EditMessageGoesToSlavesWithTheCurrentIndex)
{
    QByteArray sent;
    asMaster(sent);
    edit(2, [] { Form5->SpeedButton2Click(); });
    EXPECT_TRUE(sent.startsWith("<COMMAND:6>EDITAR <parameters:"));
    EXPECT_TRUE(sent.contains("<CALL:6>EA2BBB "));
    EXPECT_TRUE(sent.contains("<ESTE:1>2 <EOR> "));
}

TEST_F(QsoEditTest, FailedSaveIsReportedAndPeersStillLearnOfTheEdit)
{
    QByteArray sent;
    asMaster(sent);
    rutagrd = homePath("no-such-folder/prueba.grd");
    edit(1, [] {
        Form5->Edit4->setText("OP9");
        Form5->SpeedButton2Click();
    });
    EXPECT_EQ(cell(12, 1), "OP9");
    EXPECT_EQ(Form1->StatusBar1->Panel(5), "Error guardando el log");
    EXPECT_TRUE(dialogs->texts().last().startsWith("No se ha podido guardar el log"));
    EXPECT_TRUE(sent.contains("<OPERATOR:3>OP9 "));
}

TEST_F(QsoEditTest, NewAwardNamesAreStoredSortedAndSent)
{
    ASSERT_TRUE(writeLines(homePath("diplomas.kjz"), {"WAE", "DME"}));
    QByteArray sent;
    asMaster(sent);
    edit(1, [this] {
        EXPECT_EQ(Form5->ComboBox4->itemText(0), "DME");
        dialogs->answerText("iota");
        Form5->SpeedButton7Click();
        dialogs->answerText("");
        Form5->SpeedButton7Click();
    });
    EXPECT_EQ(readLines(homePath("diplomas.kjz")), (QStringList{"DME", "IOTA", "WAE"}));
    EXPECT_EQ(QString::fromLatin1(sent), "<COMMAND:7>DIPLOMA <parameters:31><DIPLOMAS:12>DME|IOTA|WAE <EOR> ")
        << sent.toStdString();
}

TEST_F(QsoEditTest, ReferenceEntriesAreEditedAndDeleted)
{
    edit(1, [this] {
        Form5->ListBox1->setCurrentRow(0);
        dialogs->answerText("r9");
        dialogs->answerText("dxcc");
        Form5->EditarEntrada1Click();
        EXPECT_EQ(Form5->ListBox1->item(0)->text(), "R9 @ DXCC");
        Form5->ListBox1->setCurrentRow(1);
        dialogs->answerYes();
        Form5->EliminarEntrada1Click();
        EXPECT_EQ(Form5->ListBox1->count(), 1);
        Form5->SpeedButton2Click();
    });
    EXPECT_EQ(cell(28, 1), "R9 @ DXCC+");
}

} // namespace
