#include "app/main_window.h"
#include "core/qso/qso_edit_window.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "support/log_book_fixture.h"
#include "support/qt_printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// What an operator does: a new log book, three typed contacts (one on 11M),
// one of them edited, the program closed and the log book opened again.
TEST_F(LogBookTest, TypedAndEditedQsosSurviveARestart)
{
    createLog(NewLog{});
    Form1->CheckBox1->setChecked(false);
    Form1->CheckBox1Click();
    Form1->MaskEdit2->setText("2024/03/05");
    Form1->MaskEdit1->setText("10:07");
    const auto type = [](const QString &band, const QString &call) {
        Form1->ComboBox1->setCurrentText(band);
        Form1->ComboBox1Change();
        Form1->Edit1->setText(call);
        Form1->Edit2->setText("59");
        Form1->Edit3->setText("57");
        // The current-contact panel shows the typed call's entity and distance.
        EXPECT_NE(Form1->Label22->text(), "--") << call.toStdString();
        EXPECT_NE(Form1->Label7->text(), "--") << call.toStdString();
        Form1->SpeedButton1->click();
    };
    type("40M", "EA4XYZ");
    type("20M", "F5ABC");
    type("11M", "30AT001");

    TStringGrid *grid = Form1->StringGrid1;
    ASSERT_EQ(grid->RowCount(), 5);
    const QStringList calls{"EA4XYZ", "F5ABC", "30AT001"};
    const QStringList bands{"40M", "20M", "11M"};
    const QStringList freqs{"7.042", "14.070", "27.165"};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid->Cells(0, r), QStringLiteral("0000%1").arg(r));
        EXPECT_EQ(grid->Cells(1, r), calls[r - 1]);
        EXPECT_EQ(grid->Cells(4, r), bands[r - 1]);
        EXPECT_EQ(grid->Cells(29, r), freqs[r - 1]);
        for (int c = 8; c <= 11; ++c)
            EXPECT_FALSE(grid->Cells(c, r).isEmpty()) << "row " << r << " column " << c;
    }
    EXPECT_EQ(grid->Cells(8, 3), "30");
    EXPECT_EQ(grid->Cells(12, 1), "LUIS");

    dialogs->onModal([](QWidget *) {
        Form5->FormShow();
        Form5->Edit2->setText("55");
        Form5->Memo3->setPlainText("QSL\nDIRECTA");
        Form5->CheckBox1->setChecked(true);
        Form5->SpeedButton2Click();
        return 1;
    });
    grid->SetRow(2);
    Form1->EditarQSO1Click();

    restartProgram();
    openFromChooser("PRUEBA.zqe");
    grid = Form1->StringGrid1;
    ASSERT_EQ(grid->RowCount(), 5);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid->Cells(1, r), calls[r - 1]);
    EXPECT_EQ(grid->Cells(7, 2), "55");
    EXPECT_EQ(grid->Cells(14, 2), "Y");
    EXPECT_EQ(grid->Cells(27, 2), "QSL\\nDIRECTA");
    EXPECT_EQ(grid->Cells(7, 1), "59");
    EXPECT_EQ(grid->Cells(13, 3), "1709633220");
    EXPECT_EQ(grid->Cells(0, 4), ">>");
    EXPECT_EQ(Form1->progresivo, 4);
}

} // namespace
