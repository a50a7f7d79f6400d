#include "qsl_fixture.h"

#include "platform/memo.h"
#include "printing/qsl/qsl_card.h"
#include "support/file_size_limit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace {

class QslDesignerTest : public QslTest
{
protected:
    // Every control of the layout set to a value of its own.
    void setEveryControl()
    {
        // Edit 27 is left alone. Edits 35, 40, 41, 46 and 47 take text, so they get words with an
        // ñ to test the file's encoding. The rest get n + 100, so each value names its edit.
        for (int n = 1; n <= 47; ++n) {
            if (n == 27)
                continue;
            if (n == 35 || n == 40 || n == 41 || n == 46 || n == 47)
                Form44->edit(n)->setText(QString::fromUtf8("Texto %1 ñ").arg(n));
            else
                Form44->edit(n)->setText(QString::number(n + 100));
        }
        // Odd boxes are ticked and even ones are not, so each flag line reads -1 or 0 according to
        // its box.
        for (int n = 1; n <= 17; ++n)
            Form44->checkBox(n)->setChecked(n % 2 == 1);
        Form44->ComboBox1->setCurrentIndex(2);
        Form44->ComboBox2->setCurrentIndex(1);
        Form44->ComboBox3->setCurrentIndex(0);
        Form44->OpenPictureDialog1FileName = QString::fromUtf8("/home/pepe/Imágenes/qsl.jpg");
    }
};

TEST_F(QslDesignerTest, EveryControlGoesThroughTheFileAndBack)
{
    openDesigner();
    setEveryControl();
    Form44->close();
    const QStringList lines = layoutLines();
    ASSERT_EQ(lines.size(), 74);
    const struct
    {
        int line;
        QString value;
    } expected[] = {{0, "101"},          {1, "102"},       {2, "-1"},  {5, "0"},   {35, "0"},  {36, "125"},
                    {37, QString(23, '.')}, {38, QString(23, '.')}, {39, QString::fromUtf8("/home/pepe/Imágenes/qsl.jpg")},
                    {40, "128"},         {41, "129"},      {42, "2"},  {43, "-1"}, {44, QString::fromUtf8("Texto 46 ñ")},
                    {45, "130"},         {46, "131"},      {47, QString::fromUtf8("Texto 47 ñ")}, {48, "132"},
                    {49, "133"},         {50, "134"},      {51, "0"},  {52, QString::fromUtf8("Texto 35 ñ")},
                    {53, "136"},         {54, "137"},      {55, "-1"}, {56, "138"}, {57, "139"},
                    {58, QString::fromUtf8("Texto 40 ñ")}, {59, "0"}, {60, QString::fromUtf8("Texto 41 ñ")},
                    {61, "142"},         {62, "143"},      {63, "-1"}, {64, "144"}, {65, "145"}, {66, "1"},
                    {67, "126"},         {68, "0"},        {69, "0"}};
    for (const auto &e : expected)
        EXPECT_EQ(lines[e.line], e.value) << "line " << e.line;
    EXPECT_EQ(lines[70], QString::number(Form44->x()));
    EXPECT_EQ(lines[73], QString::number(Form45->y()));
    // Windows-1252 with CR LF.
    QFile raw(homePath("printqsl.prt"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // ñ is stored as the single byte 0xF1, and every line ends in CR LF, 74 line ends in all.
    EXPECT_TRUE(bytes.contains("Texto 46 \xF1\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 74);

    const QStringList written = Form44->lineasDiseno(23, 23);
    restartProgram();
    openDesigner();
    EXPECT_EQ(Form44->lineasDiseno(23, 23).mid(0, 70), written.mid(0, 70));
    EXPECT_EQ(Form44->Label19->text(), QString::fromUtf8("/home/pepe/Imágenes/qsl.jpg"));
}

// Button1 writes the 69-line form, whose dot lines hold 26 and 27 dots here. It then saves the
// same lines at the path the copy dialog answers.
TEST_F(QslDesignerTest, GuardarWrites69LinesAndACopyOnlyWhenAllowed)
{
    openDesigner();
    Form44->Edit3->setText("77");
    const QString copy = homePath("copia.prt");
    dialogs->answerPath(copy);
    Form44->Button1->click();
    QStringList lines = layoutLines();
    ASSERT_EQ(lines.size(), 69);
    EXPECT_EQ(lines[3], "77");
    EXPECT_EQ(lines[37], QString(26, '.'));
    EXPECT_EQ(lines[38], QString(27, '.'));
    EXPECT_EQ(readLines(copy), lines);
    EXPECT_TRUE(texts().isEmpty()) << texts().join("|").toStdString();

    // An existing copy: only after Yes.
    Form44->Edit3->setText("78");
    dialogs->answerPath(copy);
    // The overwrite question is answered Cancel first, so the copy keeps 77; only after Yes does
    // it hold 78.
    dialogs->answer(Dialogs::Cancel);
    Form44->Button1->click();
    EXPECT_EQ(readLines(copy)[3], "77");
    EXPECT_TRUE(texts().contains(QString::fromUtf8("¿Quieres sobreinscribir archivo?...")));
    dialogs->answerPath(copy);
    dialogs->answerYes();
    Form44->Button1->click();
    EXPECT_EQ(readLines(copy)[3], "78");

    // "Cerrar": 69 lines, then the close writer's 74.
    Form44->Button3->click();
    EXPECT_FALSE(Form44->isVisible());
    EXPECT_FALSE(Form45->isVisible());
    EXPECT_EQ(layoutLines().size(), 74);
}

TEST_F(QslDesignerTest, ImportarTakesTheLayoutButNotThePositionsNorTheEqslSwitch)
{
    openDesigner();
    const QPoint designerAt = Form44->pos(), previewAt = Form45->pos();
    QStringList lines = Form44->lineasDiseno(1, 1);
    lines[3] = "40";
    lines[4] = "60";
    lines[56] = "15"; // free field 2: Left first
    lines[57] = "25";
    lines[42] = "1";
    lines[69] = "-1";
    lines[70] = "900";
    lines[71] = "700";
    lines[72] = "800";
    lines[73] = "600";
    const QString file = homePath("otro.prt");
    ASSERT_TRUE(writeLines(file, lines));
    dialogs->answerPath(file);
    Form44->Button2->click();
    EXPECT_EQ(Form44->Edit3->text(), "40");
    EXPECT_EQ(Form45->Label2->pos(), QPoint(60, 40));
    EXPECT_EQ(Form45->Label12->pos(), QPoint(15, 25));
    EXPECT_EQ(Form44->ComboBox1->currentIndex(), 1);
    EXPECT_FALSE(Form44->CheckBox18->isChecked());
    EXPECT_EQ(Form44->pos(), designerAt);
    EXPECT_EQ(Form45->pos(), previewAt);
    EXPECT_TRUE(Form45->isVisible());
    // Importing changes only the controls and the preview; the layout file is not written at this
    // point.
    EXPECT_FALSE(QFile::exists(homePath("printqsl.prt"))) << "importing writes nothing";

    // Cancelled: the preview is shown again all the same.
    Form44->Button2->click();
    EXPECT_TRUE(Form45->isVisible());
}

TEST_F(QslDesignerTest, ImportarRefusesADamagedFileWhole)
{
    openDesigner();
    const QStringList good = Form44->lineasDiseno(1, 1);
    const struct
    {
        int line;
        QString value;
        int shownLine;
    } cases[] = {{2, "Si", 3}, {42, "Tahoma", 43}, {0, "1O", 1}, {45, "ancho", 46}, {-1, "", 60}};
    for (const auto &c : cases) {
        QStringList lines = good;
        lines[3] = "99"; // would move "Para" if anything were applied
        if (c.line >= 0)
            lines[c.line] = c.value;
        else
            lines = lines.mid(0, 59);
        const QString file = homePath("roto.prt");
        ASSERT_TRUE(writeLines(file, lines));
        dialogs->clear();
        dialogs->answerPath(file);
        Form44->Button2->click();
        ASSERT_EQ(texts().size(), 1) << c.line;
        EXPECT_TRUE(texts()[0].contains(QString::fromUtf8("línea %1").arg(c.shownLine)))
            << texts()[0].toStdString();
        EXPECT_EQ(Form44->Edit3->text(), "0") << c.line;
    }
}

// On a first start there is no layout file: the built-in defaults are used and nothing is written
// while the designer opens.
TEST_F(QslDesignerTest, FirstStartShowsTheDefaultsWithoutAMessage)
{
    openDesigner();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(Form44->Edit1->text(), "0");
    EXPECT_EQ(Form44->Edit28->text(), "8");
    EXPECT_EQ(Form44->Edit30->text(), "200");
    EXPECT_EQ(Form44->Edit35->text(), "Personalizado");
    EXPECT_EQ(Form44->ComboBox3->currentIndex(), 2);
    EXPECT_EQ(Form44->ComboBox2->currentIndex(), 0);
    EXPECT_FALSE(Form44->CheckBox1->isChecked());
    EXPECT_FALSE(QFile::exists(homePath("printqsl.prt")));
    // Both windows fit the smallest screen the program is made for.
    EXPECT_LE(Form44->frameGeometry().width(), 1280);
    EXPECT_LE(Form44->frameGeometry().height(), 800);
    // No label may be narrower than its own text needs.
    for (QLabel *l : Form44->findChildren<QLabel *>())
        EXPECT_GE(l->width(), l->minimumSizeHint().width()) << l->text().toStdString();
}

TEST_F(QslDesignerTest, ADamagedLayoutFileIsReportedAndItsGoodLinesApplied)
{
    QStringList lines(69, "0");
    for (int i = 0; i < 69; ++i)
        if (layoutLine(i) == LayoutLine::Dots || layoutLine(i) == LayoutLine::Text || layoutLine(i) == LayoutLine::Picture)
            lines[i] = "";
    lines[0] = "abc";
    lines[3] = "44";
    lines[5] = "-1";
    lines[40] = "";
    ASSERT_TRUE(writeLines(homePath("printqsl.prt"), lines));
    openDesigner();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].contains(QString::fromUtf8("línea 1")));
    EXPECT_EQ(Form44->Edit1->text(), "0");
    EXPECT_EQ(Form44->Edit3->text(), "44");
    EXPECT_TRUE(Form44->CheckBox2->isChecked());
    EXPECT_EQ(Form44->Edit28->text(), "8") << "an empty size gets its default";
    EXPECT_EQ(Form45->Label2->y(), 44);
}

// The eQSL tick gives the preview a fixed 1034 × 728, with the card 10 × 105 smaller, as for the
// printed sizes. After a restart the tick is still set, with the size combo, the picture position
// edits and three buttons disabled.
TEST_F(QslDesignerTest, ReopeningRestoresTheEqslLayoutWithItsControlsLocked)
{
    openDesigner();
    click(Form44->CheckBox18);
    EXPECT_EQ(Form45->outerSize(), QSize(1034, 728));
    Form44->close();
    restartProgram();
    openDesigner();
    EXPECT_TRUE(Form44->CheckBox18->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *>{Form44->ComboBox2, Form44->Edit44, Form44->Edit45,
                                                       Form44->Button5, Form44->Button4, Form44->Button6})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(Form45->outerSize(), QSize(1034, 728));
    EXPECT_EQ(Form45->card->size(), QSize(1024, 623));
}

TEST_F(QslDesignerTest, AFailedWriteIsReportedAndTheOldFileStays)
{
    openDesigner();
    // This click leaves a known 69-line file to compare against later.
    Form44->Button1->click(); // the copy dialog is cancelled
    const QStringList before = layoutLines();
    ASSERT_EQ(before.size(), 69);
    Form44->Edit3->setText("55");
    {
        // Inside this scope the write on close fails. The designer must still close, name the file
        // in its message and leave the earlier lines untouched.
        FileSizeLimit full(16);
        Form44->Button3->click();
    }
    EXPECT_FALSE(Form44->isVisible()) << "the designer still closes";
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_TRUE(texts()[0].contains(homePath("printqsl.prt")));
    EXPECT_EQ(layoutLines(), before);
}

// Button4 with no path answered acts as a cancel and writes nothing. A path with a line break is
// refused with one message, and no picture is kept.
TEST_F(QslDesignerTest, SeleccionarCancelledOrRefusedWritesNothing)
{
    openDesigner();
    Form44->Button4->click();
    EXPECT_FALSE(QFile::exists(homePath("printqsl.prt")));
    dialogs->answerPath(homePath("a\nb.jpg"));
    Form44->Button4->click();
    EXPECT_FALSE(QFile::exists(homePath("printqsl.prt")));
    EXPECT_EQ(texts().size(), 1);
    EXPECT_TRUE(Form44->OpenPictureDialog1FileName.isEmpty());

    const QString picture = writePicture(QString::fromUtf8("tarjeta ñ.png"));
    dialogs->answerPath(picture);
    Form44->Button4->click();
    EXPECT_EQ(Form44->Label19->text(), picture);
    EXPECT_EQ(layoutLines().value(39), picture);
    EXPECT_EQ(layoutLines().value(37), QString(21, '.'));
    EXPECT_EQ(layoutLines().value(38), QString(24, '.'));
    EXPECT_TRUE(Form45->isVisible());
    EXPECT_FALSE(Form45->Image1->pixmap().isNull());
}

// Each row pairs a Top edit and a Left edit with the preview element they move. Values grow by 7
// per row, so the second row puts 17 in Edit3 and 20 in Edit4; the last checks rely on those
// values.
TEST_F(QslDesignerTest, EachEditMovesOrSizesItsElement)
{
    openDesigner();
    const struct
    {
        int top, left, element;
    } rows[] = {{1, 2, 1},    {3, 4, 2},    {5, 6, 3},    {7, 8, 4},    {9, 10, 5},   {11, 12, 6},
                {13, 14, 7},  {15, 16, 8},  {17, 18, 9},  {19, 20, 10}, {21, 22, 14}, {23, 24, 15},
                {25, 34, 16}, {36, 37, 11}, {39, 38, 12}, {42, 43, 13}};
    int value = 10;
    for (const auto &r : rows) {
        type(Form44->edit(r.top), QString::number(value));
        type(Form44->edit(r.left), QString::number(value + 3));
        EXPECT_EQ(Form45->element(r.element)->pos(), QPoint(value + 3, value)) << "edits " << r.top << "/" << r.left;
        value += 7;
    }
    // Edit28 sizes Label1 and Edit26 sizes Label2. Edit29 sizes Label3 to Label13 together. Edit31
    // sizes Label14, which keeps its default of 8 until then. Edit32 sets the width of Label15.
    type(Form44->Edit28, "14");
    EXPECT_EQ(Form45->Label1->font().pointSize(), 14);
    type(Form44->Edit26, "12");
    EXPECT_EQ(Form45->Label2->font().pointSize(), 12);
    type(Form44->Edit29, "11");
    for (int l = 3; l <= 13; ++l)
        EXPECT_EQ(Form45->label(l)->font().pointSize(), 11) << l;
    EXPECT_EQ(Form45->Label14->font().pointSize(), 8);
    type(Form44->Edit31, "9");
    EXPECT_EQ(Form45->Label14->font().pointSize(), 9);
    type(Form44->Edit32, "150");
    EXPECT_EQ(Form45->Label15->width(), 150);
    type(Form44->Edit47, "Gracias por el QSO");
    EXPECT_EQ(Form45->Label15->text(), "Gracias por el QSO");
    // Digits only in a position edit: a letter changes nothing.
    type(Form44->Edit3, "x");
    EXPECT_EQ(Form44->Edit3->text(), "17");
    EXPECT_EQ(Form45->Label2->pos(), QPoint(20, 17));
}

// Up adds 1, Down subtracts 1, and the preview follows. Edit3 starts at 0, so Down gives -1 and
// moves Label2 to y -1.
TEST_F(QslDesignerTest, ArrowKeysStepTheNumbers)
{
    openDesigner();
    Form44->Edit1->setText("12");
    QTest::keyClick(Form44->Edit1, Qt::Key_Up);
    EXPECT_EQ(Form44->Edit1->text(), "13");
    EXPECT_EQ(Form45->Label1->y(), 13);
    QTest::keyClick(Form44->Edit3, Qt::Key_Down);
    EXPECT_EQ(Form44->Edit3->text(), "-1");
    EXPECT_EQ(Form45->Label2->y(), -1);
    // A font size stepped to 0 and below is drawn as 1.
    Form44->Edit28->setText("1");
    QTest::keyClick(Form44->Edit28, Qt::Key_Down);
    QTest::keyClick(Form44->Edit28, Qt::Key_Down);
    EXPECT_EQ(Form44->Edit28->text(), "-1");
    EXPECT_EQ(Form45->Label1->font().pointSize(), 1);
    // Never past the largest number.
    Form44->Edit45->setText(QString::number(INT_MAX));
    QTest::keyClick(Form44->Edit45, Qt::Key_Up);
    EXPECT_EQ(Form44->Edit45->text(), QString::number(INT_MAX));
    // Free-field texts do not step.
    Form44->Edit35->setText("5");
    QTest::keyClick(Form44->Edit35, Qt::Key_Up);
    EXPECT_EQ(Form44->Edit35->text(), "5");
}

// Leaving an empty edit puts its default back: 0 for positions, 8 for font sizes, 200 for
// Label14's width and "Personalizado" for free fields. A value that does not read as a whole
// number, such as "-" or "x1", ends as 0. "-12" stays and puts Image1 at y -12.
TEST_F(QslDesignerTest, LeavingAnEmptyEditPutsItsDefaultBack)
{
    openDesigner();
    type(Form44->Edit30, "120");
    EXPECT_EQ(Form45->Label14->width(), 120);
    type(Form44->Edit30, "");
    leave(Form44->Edit30);
    EXPECT_EQ(Form44->Edit30->text(), "200");
    EXPECT_EQ(Form45->Label14->width(), 200);
    const struct
    {
        int edit;
        QString typed, after;
    } cases[] = {{5, "", "0"}, {26, "", "8"}, {31, "", "8"}, {44, "-", "0"}, {45, "x1", "0"}, {44, "-12", "-12"},
                 {40, "", "Personalizado"}};
    for (const auto &c : cases) {
        type(Form44->edit(c.edit), c.typed);
        leave(Form44->edit(c.edit));
        EXPECT_EQ(Form44->edit(c.edit)->text(), c.after) << c.edit;
    }
    EXPECT_EQ(Form45->Image1->y(), -12);
}

// Space toggles the box without running its handler, so Label2 stays hidden. The next mouse click
// unticks the box and the one after ticks it again, which shows row 1's call at the y given in
// Edit3.
TEST_F(QslDesignerTest, TicksShowElementsOnlyWhenGivenWithTheMouse)
{
    openDesigner();
    Form44->Edit3->setText("30");
    Form44->CheckBox2->setFocus();
    QTest::keyClick(Form44->CheckBox2, Qt::Key_Space);
    EXPECT_TRUE(Form44->CheckBox2->isChecked());
    EXPECT_FALSE(Form45->Label2->isVisible()) << "a keyboard tick runs nothing";
    click(Form44->CheckBox2);
    click(Form44->CheckBox2);
    EXPECT_TRUE(Form45->Label2->isVisible());
    EXPECT_EQ(Form45->Label2->text(), "EA1ABC");
    EXPECT_EQ(Form45->Label2->y(), 30);
    click(Form44->CheckBox13);
    EXPECT_TRUE(Form45->Label2->font().bold());
    click(Form44->CheckBox2);
    EXPECT_FALSE(Form45->Label2->isVisible());
}

// With CheckBox16 ticked, Label12 shows row 1's cell for the keyword typed in Edit40. When the
// text matches no keyword exactly, as with "pais", Label12 shows the typed text itself.
TEST_F(QslDesignerTest, FreeFieldsShowAColumnByItsExactName)
{
    openDesigner();
    click(Form44->CheckBox16);
    const struct
    {
        QString typed, shown;
    } cases[] = {{QString::fromUtf8("País"), QString::fromUtf8("España")},
                 {QString::fromUtf8("Dirección 2"), "Calle Mayor 2"},
                 {"C.P.", "33001"},
                 {"pais", "pais"},
                 {"73 de EA1ABC", "73 de EA1ABC"}};
    for (const auto &c : cases) {
        type(Form44->Edit40, c.typed);
        leave(Form44->Edit40);
        EXPECT_TRUE(Form45->Label12->isVisible()) << c.typed.toStdString();
        EXPECT_EQ(Form45->Label12->text(), c.shown);
    }
    type(Form44->Edit40, QString::fromUtf8("País"));
    // After the box is unticked, Label12 stays hidden even for a valid keyword.
    click(Form44->CheckBox16);
    leave(Form44->Edit40);
    EXPECT_FALSE(Form45->Label12->isVisible());
    // Clicking the box of an empty field names it again.
    Form44->Edit41->clear();
    click(Form44->CheckBox17);
    EXPECT_EQ(Form44->Edit41->text(), "Personalizado");
}

// The default card is 140 × 117 mm with a 140 × 90 mm picture, so at 96 dpi the window is 517 ×
// 432 pixels; the next size is 150 × 127 mm. The card area is the window less 10 × 105.
TEST_F(QslDesignerTest, CardSizesColoursAndTheOwnCall)
{
    openDesigner();
    const int dpi = Form45->logicalDpiX();
    EXPECT_EQ(Form45->outerSize(), QSize(pxFromMm(140, dpi), pxFromMm(117, dpi)));
    EXPECT_EQ(Form45->Image1->size(), QSize(pxFromMm(140, dpi), pxFromMm(90, dpi)));
    EXPECT_EQ(Form45->card->size(), Form45->outerSize() - QSize(10, 105));
    Form44->ComboBox2->setFocus();
    QTest::keyClick(Form44->ComboBox2, Qt::Key_Down);
    EXPECT_EQ(Form45->outerSize(), QSize(pxFromMm(150, dpi), pxFromMm(127, dpi)));
    EXPECT_EQ(Form45->Image1->size(), QSize(pxFromMm(150, dpi), pxFromMm(100, dpi)));

    // ComboBox3 starts at index 2, red, on Label9; each Up step moves to white and then to black.
    const QColor colours[] = {Qt::black, Qt::white, Qt::red};
    Form44->ComboBox3->setFocus();
    for (int i = 2; i >= 0; --i) {
        if (i < 2)
            QTest::keyClick(Form44->ComboBox3, Qt::Key_Up);
        EXPECT_EQ(Form45->Label9->palette().color(QPalette::WindowText), colours[i]) << i;
    }

    // CheckBox1 shows the Callsign from config.ini. Once the main window's ComboBox3 holds text, a
    // fresh tick shows that text instead. Two clicks are needed because the first one unticks.
    Form1->grabakey(homePath("config.ini"), "Callsign", "EA1ZZZ");
    click(Form44->CheckBox1);
    EXPECT_EQ(Form45->Label1->text(), "EA1ZZZ");
    Form1->ComboBox3->setEditText("EA1OPR");
    // If the combo does not keep edited text, the value is added as an item and selected.
    if (Form1->ComboBox3->currentText() != "EA1OPR") {
        Form1->ComboBox3->addItem("EA1OPR");
        Form1->ComboBox3->setCurrentText("EA1OPR");
    }
    click(Form44->CheckBox1);
    click(Form44->CheckBox1);
    EXPECT_EQ(Form45->Label1->text(), "EA1OPR");
}

TEST_F(QslDesignerTest, TheCardFollowsTheSelectedQso)
{
    // The boxes are ticked before the designer opens, so the first drawing already shows the call
    // and the date.
    Form44->CheckBox2->setChecked(true);
    Form44->CheckBox3->setChecked(true);
    openDesigner();
    EXPECT_EQ(Form45->Label2->text(), "EA1ABC");
    // Selecting another row redraws the card and stores that QSO in the preview's qso record.
    Form1->StringGrid1->SetRow(2);
    EXPECT_EQ(Form45->Label2->text(), "DL2XYZ");
    EXPECT_EQ(Form45->Label3->text(), "2024/01/03");
    EXPECT_EQ(Form45->qso.call, "DL2XYZ");
    // The menu item with the designer open draws the card again.
    Form1->StringGrid1->Model()->SetCells(1, 2, "DL2XYY");
    Form1->ConfirmarImprimirQSL1->trigger();
    EXPECT_EQ(Form45->Label2->text(), "DL2XYY");
}

// A picture that cannot be loaded and an Edit3 that is not a number each stop only their own
// element. The message appears, the call is still drawn and Label3 still goes to y 40.
TEST_F(QslDesignerTest, DrawingGoesOnPastABadPictureAndABadNumber)
{
    Form44->CheckBox2->setChecked(true);
    Form44->CheckBox3->setChecked(true);
    Form44->OpenPictureDialog1FileName = homePath("no-existe.jpg");
    Form44->Edit3->setText("abc");
    Form44->Edit5->setText("40");
    Form1->ConfirmarPrintQSL1->trigger();
    EXPECT_TRUE(dialogs->texts().contains("No ha sido posible cargar la QSL, cargue antes una nueva..."));
    EXPECT_EQ(Form45->Label2->text(), "EA1ABC");
    EXPECT_EQ(Form45->Label3->y(), 40);
}

TEST_F(QslDesignerTest, HelpAndPreviewButtons)
{
    openDesigner();
    bool helpShown = false;
    // The handler records whether the modal window is titled Info and closes it by returning 0.
    dialogs->onModal([&helpShown](QWidget *w) {
        helpShown = w->windowTitle() == "Info";
        return 0;
    });
    Form44->Button7->click();
    EXPECT_TRUE(helpShown);
    Form45->hide();
    Form44->Button5->click();
    EXPECT_TRUE(Form45->isVisible());
}

} // namespace
