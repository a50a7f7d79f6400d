/*
 * Drives the export window (Form9) through the main window's ExportarLog1 action on a grid of
 * three QSOs. The action opens the window modally, so exporta installs a handler that shows the
 * window and runs the test's steps while it is open. The steps generate ADIF, Cabrillo or CSV
 * text, type edits with key events and save through a file dialog. The dialog's answers must be
 * queued before the save is clicked. The tests then check the saved bytes, the dialogs asked and
 * whether the window stayed open.
 */
#include "app/main_window.h"
#include "exchange/export/export_window.h"
#include "platform/string_grid.h"
#include "platform/text_decode.h"
#include "support/exchange_fixture.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Typed into the result box, letters outside ASCII included.
void teclea(const QString &texto)
{
    // A character outside ASCII has no key code, so it is sent as Key_unknown with the character
    // as text. The box still inserts it.
    for (QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, Form9->Memo2, c.unicode() < 0x80 ? Qt::Key(QTest::asciiToKey(char(c.unicode())))
                                                                            : Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
}

// What the operator types over the whole text of the result box.
void escribe(const QString &texto)
{
    // Ctrl+A selects everything, so the typed text replaces the whole box.
    QTest::keyClick(Form9->Memo2, Qt::Key_A, Qt::ControlModifier);
    teclea(texto);
}

class ExportWindowTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        TStringGrid *g = Form1->StringGrid1;
        // Five rows: headings, three QSOs in rows 1 to 3, and the ">>" end row in row 4.
        g->SetRowCount(5);
        for (int r = 1; r <= 3; ++r) {
            g->SetCells(0, r, QString("0000%1").arg(r));
            g->SetCells(1, r, QString("EA%1XYZ").arg(r));
            g->SetCells(2, r, "10:07");
            g->SetCells(3, r, "2024/03/05");
            g->SetCells(4, r, "40M");
            g->SetCells(5, r, "SSB");
            // Column 29 is the frequency.
            g->SetCells(29, r, "7.042");
        }
        g->SetCells(0, 4, ">>");
    }
    // "&Exportar Log", with what the operator does in the window.
    void exporta(const std::function<void()> &acciones)
    {
        dialogs->onModal([acciones](QWidget *w) {
            w->show();
            acciones();
            return 0;
        });
        Form1->ExportarLog1->trigger();
    }
};

TEST_F(ExportWindowTest, GeneratesTheRangeAndSavesTheEditedText)
{
    const QString ruta = homePath("exportado.adi");
    exporta([this, ruta] {
        EXPECT_EQ(Form9->Edit3->text(), "PRUEBA");
        EXPECT_TRUE(Form9->Memo2->toPlainText().isEmpty());
        EXPECT_FALSE(Form9->SpeedButton2->isEnabled());
        // Spaces are dropped from the range, so " 2 - 3" becomes "2-3" and only QSO rows 2 and 3
        // are generated.
        Form9->Edit1->setText(" 2 - 3");
        clic(Form9->SpeedButton3);
        EXPECT_EQ(Form9->Edit1->text(), "2-3");
        const QStringList lineas = Form9->Memo2->toPlainText().split('\n');
        ASSERT_EQ(lineas.size(), 6);
        EXPECT_TRUE(QRegularExpression("^Log de EA1ABC exportado \\d\\d/\\d\\d/\\d{4} \\d{1,2}:\\d\\d:\\d\\d$")
                        .match(lineas[2])
                        .hasMatch())
            << lineas[2].toStdString();
        EXPECT_TRUE(lineas[4].startsWith("<CALL:6>EA2XYZ "));
        EXPECT_TRUE(lineas[5].startsWith("<CALL:6>EA3XYZ "));
        // Appends a new line at the end, including ñ and €.
        QTest::keyClick(Form9->Memo2, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(Form9->Memo2, Qt::Key_Return);
        teclea(QString::fromUtf8("añadido €"));
        // The saved path must be queued before the save button asks for it.
        dialogs->answerPath(ruta);
        clic(Form9->SpeedButton2);
    });
    EXPECT_FALSE(Form9->isVisible());
    const Dialogs::Request &r = dialogs->requests().back();
    EXPECT_EQ(r.kind, Dialogs::Kind::SaveFile);
    EXPECT_EQ(r.title, "Guardar fichero ADIF");
    EXPECT_EQ(r.filter, "Fichero ADIF(*.adi)|*.adi");
    EXPECT_EQ(r.defaultExt, "adi");
    EXPECT_TRUE(r.fileName.isEmpty());
    const QByteArray guardado = contenido(ruta);
    // Saved as Windows-1252 with CR LF endings: ñ is F1 and € is 80. The six generated lines plus
    // the typed one give 7 CR LF.
    EXPECT_TRUE(guardado.endsWith("<EOR>\r\na\xF1" "adido \x80\r\n")) << guardado.right(40).toStdString();
    EXPECT_EQ(guardado.count("\r\n"), 7);
}

TEST_F(ExportWindowTest, AnExistingFileIsReplacedOnlyOnYes)
{
    const QString ruta = fichero("concurso.log", "viejo\r\n");
    exporta([this, ruta] {
        // SpeedButton1 generates Cabrillo.
        clic(Form9->SpeedButton1);
        EXPECT_TRUE(Form9->Memo2->toPlainText().startsWith("START-OF-LOG: 3.0\nCALLSIGN: EA1ABC\n"));
        escribe("editado");
        dialogs->answerPath(ruta);
        // Answers the overwrite question with Cancel.
        dialogs->answer(Dialogs::Cancel);
        clic(Form9->SpeedButton2);
        // Cancelling the overwrite keeps the window and the edited text.
        EXPECT_TRUE(Form9->isVisible());
        EXPECT_EQ(Form9->Memo2->toPlainText(), "editado");
        EXPECT_EQ(contenido(ruta), "viejo\r\n");
        EXPECT_EQ(dialogs->requests().back().text, QString::fromUtf8("¿Sobreinscribir archivo?..."));
        EXPECT_EQ(dialogs->requests()[dialogs->requests().size() - 2].title, "Guardar fichero Cabrillo");

        // A write that fails is told and changes nothing.
        dialogs->answerPath(ruta);
        dialogs->answerYes();
        escribe(QString(2000, u'x'));
        {
            // Limits file writes to 100 bytes only inside this block, so saving 2000 characters
            // fails.
            FileSizeLimit limite(100);
            clic(Form9->SpeedButton2);
        }
        EXPECT_TRUE(Form9->isVisible());
        EXPECT_TRUE(dialogs->texts().last().startsWith("No se ha podido guardar el fichero " + ruta + ": "));
        EXPECT_EQ(contenido(ruta), "viejo\r\n");

        escribe("editado");
        dialogs->answerPath(ruta);
        dialogs->answerYes();
        clic(Form9->SpeedButton2);
    });
    EXPECT_FALSE(Form9->isVisible());
    // Saving added CR LF to the last line as well.
    EXPECT_EQ(contenido(ruta), "editado\r\n");
}

TEST_F(ExportWindowTest, CsvHasTheVisibleColumnsUnlessAllAreAsked)
{
    // A width of -1 hides the UTC column, so the visible-column CSV leaves it out.
    Form1->StringGrid1->SetColWidths(2, -1);
    exporta([] {
        clic(Form9->SpeedButton5);
        const QString visibles = Form9->Memo2->toPlainText().section('\n', 0, 0);
        EXPECT_FALSE(visibles.contains(";UTC;"));
        EXPECT_TRUE(visibles.startsWith("Numeral;Distintivo;Fecha;"));
        EXPECT_TRUE(Form9->Memo2->toPlainText().section('\n', 1, 1).startsWith("00001;EA1XYZ;2024/03/05;40M;"));
        // CheckBox1 asks for every column: 30 headings joined by 29 semicolons.
        clic(Form9->CheckBox1);
        clic(Form9->SpeedButton5);
        const QString todas = Form9->Memo2->toPlainText().section('\n', 0, 0);
        EXPECT_TRUE(todas.startsWith("Numeral;Distintivo;UTC;Fecha;"));
        EXPECT_EQ(todas.count(';'), 29);
        EXPECT_EQ(Form9->tipo, "CSV");
        // SpeedButton4 closes the window without saving.
        clic(Form9->SpeedButton4);
    });
    EXPECT_FALSE(Form9->isVisible());
}

} // namespace
