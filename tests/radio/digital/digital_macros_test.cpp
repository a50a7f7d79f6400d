/*
 * Drives the digital window through its macro buttons: the auto-CQ countdown and every way to
 * cancel it, control tags on other buttons, tooltips, the right-click editor, and caption
 * legibility checked on grabbed pixels. It also sends the shipped QRZ?/AGN? pair to the other
 * station over the loopback air. A second group exercises the macro editor window: its auto-time
 * field, saving and opening 48-line set files, refusal on a path that cannot be written, and
 * falling back to defaults. Timer slots are called directly, so each countdown step happens
 * exactly when the test calls it.
 */
#include "support/digital_fixture.h"

#include "app/main_window.h"
#include "platform/memo.h"
#include "platform/text_file.h"
#include "radio/digital/color_grid.h"
#include "radio/digital/digital_window.h"
#include "radio/digital/macro_button.h"
#include "radio/digital/macro_editor_window.h"
#include "radio/modem/txmmvview.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

class AutoCqTest : public DigitalFixture
{
protected:
    void SetUp() override
    {
        DigitalFixture::SetUp();
        openWindow();
        // Macro 1 sends CQ and asks, through <AUTO>, to repeat it. An AutoTime of 3 puts three
        // timer ticks between calls.
        setMacro(1, "<TX>CQ de <MIINDI><AUTO>");
        Form11->AutoTime = 3;
        Form11->SpeedButton1->setText("CQ");
    }
    // The call goes out and the modem is back in receive.
    void callSent()
    {
        ASSERT_TRUE(Form11->VARI->bTX());
        // The first tick comes while the call is still being sent, and panel 21 must be red at
        // that point.
        Form11->Timer4Timer();
        EXPECT_EQ(Form11->Panel21->palette().color(QPalette::Window), QColor(0xFF, 0, 0));
        ASSERT_TRUE(runUntilReceiving());
    }
    // Caption colour of macro 1's button, which the countdown changes.
    QColor fuente1() const { return Form11->SpeedButton1->palette().color(QPalette::ButtonText); }
};

TEST_F(AutoCqTest, CountsDownAndCallsAgain)
{
    Form11->SpeedButton1Click();
    EXPECT_TRUE(Form11->Timer4->isActive());
    // The click starts timer 4 with the counter loaded from AutoTime.
    EXPECT_EQ(Form11->contadorAuto(), 3);
    callSent();
    EXPECT_EQ(otherReceived.count("CQ de EA1ABC"), 1);
    // After the call, ticks count 2, then 1; at 0 the call goes again and the counter reloads to
    // 3. While it counts, the TX button reads CANCEL and the caption shows the seconds in white.
    Form11->Timer4Timer();
    EXPECT_EQ(Form11->BtnTX->text(), "CANCEL");
    EXPECT_EQ(Form11->SpeedButton1->text(), "2");
    EXPECT_EQ(fuente1(), QColor(Qt::white));
    Form11->Timer4Timer();
    EXPECT_EQ(Form11->SpeedButton1->text(), "1");
    EXPECT_FALSE(Form11->VARI->bTX());
    Form11->Timer4Timer();
    EXPECT_TRUE(Form11->VARI->bTX()) << "the call goes again at 0";
    EXPECT_EQ(Form11->contadorAuto(), 3);
    Form11->Timer4Timer();
    EXPECT_EQ(Form11->SpeedButton1->text(), "CQ") << "the caption is back while sending";
    ASSERT_TRUE(runUntilReceiving());
    EXPECT_EQ(otherReceived.count("CQ de EA1ABC"), 2) << otherReceived.toStdString();
}

TEST_F(AutoCqTest, EveryCancelPath)
{
    const struct {
        const char *nombre;
        std::function<void()> cancela;
        bool fuenteDelFichero;
    } casos[] = {
        {"macro 1", [] { Form11->SpeedButton1Click(); }, true},
        {"the small view", [] { QTest::mouseClick(Form11->XMMVView1, Qt::LeftButton); }, true},
        {"mode change", [] { Form11->CBModeChange(); }, true},
        {"speed change", [] { Form11->CBSpeedChange(); }, true},
        {"a click in the text", [] { QTest::mouseClick(Form11->RichEdit1->viewport(), Qt::LeftButton); }, true},
        {"macro 2", [] { Form11->macroClick(2); }, false},
        {"macro 3", [] { Form11->macroClick(3); }, false},
        {"macro 4", [] { Form11->macroClick(4); }, true},
        {"macro 12", [] { Form11->macroClick(12); }, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Form11->Memo3->SetLine(25, "clNavy");
        Form11->SpeedButton1Click();
        callSent();
        Form11->Timer4Timer();
        ASSERT_EQ(Form11->BtnTX->text(), "CANCEL");
        // The carrier is recorded to show that no cancelling click retunes the receiver, not even
        // one in the text or in the view.
        const double carrier = Form11->VARI->wRxCarrier();
        c.cancela();
        EXPECT_FALSE(Form11->Timer4->isActive());
        EXPECT_EQ(Form11->contadorAuto(), 0);
        EXPECT_EQ(Form11->BtnTX->text(), "TX");
        EXPECT_EQ(Form11->SpeedButton1->text(), "CQ");
        EXPECT_EQ(fuente1(), c.fuenteDelFichero ? QColor(0, 0, 0x80) : QColor(Qt::black));
        EXPECT_EQ(Form11->VARI->wRxCarrier(), carrier) << "a cancelling click does not tune";
        // Each round ends in receive with an empty send box, so the next round starts from the
        // same state.
        runUntilReceiving();
        Form11->RichEdit2->clear();
    }
}

TEST_F(AutoCqTest, ZeroSecondsCountsBelowZeroWithoutCallingAgain)
{
    // With zero seconds the counter goes below zero (three ticks show -3) and the call is never
    // repeated. The timer keeps running until TX is clicked.
    Form11->AutoTime = 0;
    Form11->SpeedButton1Click();
    callSent();
    for (int i = 0; i < 3; ++i)
        Form11->Timer4Timer();
    EXPECT_EQ(Form11->SpeedButton1->text(), "-3");
    EXPECT_FALSE(Form11->VARI->bTX());
    EXPECT_TRUE(Form11->Timer4->isActive());
    Form11->BtnTXClick();
    EXPECT_FALSE(Form11->Timer4->isActive());
}

TEST_F(AutoCqTest, OtherMacrosAndTheirTags)
{
    Form11->Edit2->setText("DL2XYZ");
    Form11->Edit7->setText("12");
    // <LIMPIA> clears the contact before <INDI> expands, which leaves two spaces. <AUTO> outside
    // macro 1 starts no countdown.
    setMacro(5, "<LIMPIA>QRZ <INDI> <AUTO>");
    Form11->macroClick(5);
    EXPECT_EQ(Form11->RichEdit2->toPlainText(), "QRZ  \n") << "the contact went first, AUTO does nothing";
    EXPECT_EQ(Form11->Edit2->text(), "");
    EXPECT_FALSE(Form11->Timer4->isActive());
    EXPECT_FALSE(Form11->VARI->bTX()) << "no <TX>: the text waits";
    // Lower-case <tx> is sent to the box as text and starts nothing.
    setMacro(3, "<tx>hola");
    Form11->macroClick(3);
    EXPECT_TRUE(Form11->RichEdit2->toPlainText().endsWith("<tx>hola\n"));
    setMacro(2, "<TX>");
    // F1 fires macro 2 even from a contact field.
    QTest::keyClick(Form11->Edit3, Qt::Key_F1);
    EXPECT_TRUE(Form11->VARI->bTX()) << "macro 2's <TX> starts the transmission";
    Form11->BtnTXClick();
    runUntilReceiving();
}

TEST_F(AutoCqTest, HoverShowsTheTextAndARightClickOpensTheEditorAtItsPage)
{
    setMacro(6, "<TX>73<RX>");
    // Index 5 of the colour arrays goes with SpeedButton7 and macro 6. The editor should open on
    // page 5, with red at grid index 9 and yellow at index 11.
    Form11->colorPanel[5] = "clRed";
    Form11->colorFuente[5] = "clYellow";
    QEvent tip(QEvent::ToolTip);
    QCoreApplication::sendEvent(Form11->SpeedButton7, &tip);
    EXPECT_EQ(Form11->SpeedButton7->toolTip(), "<TX>73<RX>");
    int pagina = -1, fondo = -1, frente = -1;
    // The modal hook records the editor's page and colours, and returns 0 as the dialog's result.
    dialogs->onModal([&](QWidget *w) {
        EXPECT_EQ(w, Form14);
        pagina = Form14->TabbedNotebook1->currentIndex();
        fondo = Form14->ColorGrid1->BackgroundIndex();
        frente = Form14->ColorGrid1->ForegroundIndex();
        return 0;
    });
    QTest::mouseClick(Form11->SpeedButton7, Qt::RightButton);
    EXPECT_EQ(pagina, 5);
    EXPECT_EQ(fondo, 9);
    EXPECT_EQ(frente, 11);
    // A right click must not run the macro.
    EXPECT_FALSE(Form11->VARI->bTX());
}

int distance(const QColor &a, const QColor &b)
{
    // Sum of the absolute RGB differences, from 0 to 765.
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// Pixels of the picture nearer to the first colour than to the second.
int pixelsNearer(const QImage &image, const QColor &colour, const QColor &other)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += distance(image.pixelColor(x, y), colour) < distance(image.pixelColor(x, y), other);
    return n;
}

TEST_F(AutoCqTest, MacroCaptionsReadAgainstTheirButtons)
{
    // The default set draws white captions on green ("CQ") and olive ("Nuevo QSO");
    // a set of white on silver is read in black.
    Form11->colorPanel[2] = "clSilver";
    Form11->colorFuente[2] = "clWhite";
    // Entry 2 of the arrays is applied to SpeedButton4, which the third row checks.
    Form11->aplicaColoresMacro(3);
    const QColor plain = QApplication::palette().color(QPalette::Button);
    const struct
    {
        QPushButton *button;
        QColor body, caption;
    } cases[] = {{Form11->SpeedButton1, QColor(0, 0x80, 0), Qt::white},
                 {Form11->SpeedButton9, QColor(0x80, 0x80, 0), Qt::white},
                 {Form11->SpeedButton4, QColor(0xC0, 0xC0, 0xC0), Qt::black}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        const QImage image = c.button->grab().toImage();
        // More than half the grabbed pixels must be nearer the macro's panel colour than the
        // platform's plain button colour.
        EXPECT_GT(pixelsNearer(image, c.body, plain), image.width() * image.height() / 2)
            << "the button in the macro's colour";
        const QColor unreadable = c.caption == QColor(Qt::white) ? Qt::black : Qt::white;
        // At least ten pixels nearer the expected caption colour than its opposite show that the
        // text is drawn in that colour.
        EXPECT_GT(pixelsNearer(image, c.caption, unreadable), 10) << "the caption in its colour";
    }
    // A caption colour that contrasts with the body is kept; otherwise black or white is used.
    // White on silver becomes black, and navy on black becomes white.
    EXPECT_EQ(readableTextColour(Qt::white, QColor(0xC0, 0xC0, 0xC0)), QColor(Qt::black));
    EXPECT_EQ(readableTextColour(Qt::yellow, QColor(0, 0, 0x80)), QColor(Qt::yellow));
    EXPECT_EQ(readableTextColour(QColor(0, 0, 0x80), Qt::black), QColor(Qt::white));
}

class ShippedMacrosTest : public DigitalFixture
{
protected:
    void SetUp() override
    {
        DigitalFixture::SetUp();
        openWindow();
    }
    // Runs the air, with the window's events, until done.
    bool runUntil(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(
            [&] {
                // Each poll advances the loopback air by a quarter second, for up to 60 s of wall
                // time.
                air.run(0.25);
                return done();
            },
            60000);
    }
};

TEST_F(ShippedMacrosTest, AgnGoesOutWheneverItIsClicked)
{
    // "AGN?" clicked with nothing on the air, while "QRZ?" is still being
    // sent, and at moments after the other station has printed "QRZ?"'s last
    // letter, while that over's tail goes out or once it has ended: the send
    // box is emptied at the end of an over, and a click in its tail went with
    // it.
    ASSERT_EQ(Form11->SpeedButton10->text(), "QRZ?");
    ASSERT_EQ(Form11->SpeedButton11->text(), "AGN?");
    const QString qrz = "QRZ? de EA1ABC EA1ABC K", agn = "AGN? AGN? pse K";
    const struct {
        const char *when;
        bool qrzFirst;
        QString printed; // clicked once the other station has printed this
        double afterSeconds;
    } cases[] = {{"nothing sent before", false, {}, 0}, {"QRZ? still going out", true, "QRZ? de", 0},
                 {"QRZ? printed", true, qrz, 0},       {"0.3 s on", true, qrz, 0.3},
                 {"0.6 s on", true, qrz, 0.6},         {"1 s on", true, qrz, 1.0},
                 {"2 s on", true, qrz, 2.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        // Each case starts from an empty record of what the other station heard.
        otherReceived.clear();
        if (c.qrzFirst) {
            QTest::mouseClick(Form11->SpeedButton10, Qt::LeftButton);
            // QRZ? is started first, and AGN? is clicked once the given text has been printed,
            // plus afterSeconds more of air.
            ASSERT_TRUE(runUntil([&] { return otherReceived.contains(c.printed); }));
            air.run(c.afterSeconds);
        }
        QTest::mouseClick(Form11->SpeedButton11, Qt::LeftButton);
        EXPECT_TRUE(runUntil([&] { return otherReceived.contains(agn) && !Form11->VARI->bTX(); }))
            << otherReceived.toStdString();
        // Three more seconds of air let any duplicate or late copy show up.
        air.run(3);
        const QString heard = otherReceived.simplified();
        // Counting on whitespace-simplified text: AGN? must appear exactly once, and QRZ? once
        // only in the cases that clicked it.
        EXPECT_EQ(heard.count(agn), 1) << heard.toStdString();
        EXPECT_EQ(heard.count(qrz), c.qrzFirst ? 1 : 0) << heard.toStdString();
        EXPECT_FALSE(Form11->VARI->bTX());
        EXPECT_TRUE(Form11->RichEdit2->toPlainText().isEmpty());
    }
}

class MacroEditorTest : public AppFixture
{
};

TEST_F(MacroEditorTest, AutoTimeAboveTwentyBecomesTwenty)
{
    Form14->Edit1->clear();
    // The field takes digits only, so the letter in "a7" is dropped, and it caps the value at 20.
    // Accepting an empty field puts 10 both in the field and in AutoTime.
    QTest::keyClicks(Form14->Edit1, "25");
    EXPECT_EQ(Form14->Edit1->text(), "20");
    Form14->Edit1->clear();
    QTest::keyClicks(Form14->Edit1, "a7");
    EXPECT_EQ(Form14->Edit1->text(), "7");
    Form14->Edit1->clear();
    Form14->AceptarClick();
    EXPECT_EQ(Form14->Edit1->text(), "10");
    EXPECT_EQ(Form11->AutoTime, 10);
}

TEST_F(MacroEditorTest, SetsGoToFilesOfFortyEightLinesAndBack)
{
    EXPECT_EQ(Form14->windowTitle(), "Configuración de Macros");
    EXPECT_EQ(Form14->TabbedNotebook1->tabText(11), "Botón 12");
    EXPECT_EQ(Form11->SpeedButton1->text(), "CQ") << "the shipped set labels the buttons";
    Form14->texto2->setText("Hola");
    Form14->macro2->setPlainText("A\nB");
    // The grid choices are made on page 3 before saving, and the checks show when they take
    // effect.
    Form14->TabbedNotebook1->setCurrentIndex(3);
    Form14->ColorGrid1->SetBackgroundIndex(12);
    Form14->ColorGrid1->SetForegroundIndex(15);
    const QString ruta = homePath("mio.kqm");
    dialogs->answerPath(ruta);
    Form14->GuardarClick();
    QStringList lineas;
    ASSERT_TRUE(readLines(ruta, lineas));
    ASSERT_EQ(lineas.size(), 48);
    EXPECT_EQ(lineas[2], "Hola");
    EXPECT_EQ(lineas[3], "A<BR>B<BR>");
    EXPECT_EQ(lineas[24 + 6], "clSilver") << "saved before the grid's choice";
    EXPECT_EQ(Form11->colorPanel[3], "clBlue") << "then applied";
    EXPECT_EQ(Form11->SpeedButton2->text(), "Hola");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // On disk, lines end in CR LF and the macro text keeps its <BR> encoding.
    EXPECT_TRUE(f.readAll().contains("Hola\r\nA<BR>B<BR>\r\n"));

    // An existing file is replaced only after the question.
    Form14->texto2->setText("Otra");
    dialogs->answerPath(ruta);
    // Cancel at the overwrite question must leave the earlier file as it was.
    dialogs->answer(Dialogs::Cancel);
    Form14->GuardarClick();
    EXPECT_TRUE(dialogs->texts().contains("¿Sobreinscribir archivo?..."));
    ASSERT_TRUE(readLines(ruta, lineas));
    EXPECT_EQ(lineas[2], "Hola");

    // The file is edited on disk: a lower-case <br> must still decode, and a colour line changes.
    lineas[2] = "Leído";
    lineas[3] = "x<br>y";
    lineas[24] = "clRed";
    ASSERT_TRUE(writeLines(ruta, lineas));
    dialogs->answerPath(ruta);
    Form14->AbrirClick();
    EXPECT_EQ(Form14->texto2->text(), "Leído");
    EXPECT_EQ(Form14->macro2->toPlainText(), "x\ny");
    EXPECT_EQ(Form11->SpeedButton2->text(), "Leído");
    EXPECT_NE(Form11->colorPanel[0], "clRed") << "colour lines are not applied";

    // Accepting writes the set to pordefecto.kqm in the home folder, and the restart loads it from
    // there.
    Form14->AceptarClick();
    ASSERT_TRUE(readLines(homePath("pordefecto.kqm"), lineas));
    EXPECT_EQ(lineas.size(), 48);
    EXPECT_EQ(lineas[2], "Leído");
    restartProgram();
    EXPECT_EQ(Form11->SpeedButton2->text(), "Leído");
}

TEST_F(MacroEditorTest, ASaveThatCannotWriteKeepsTheOldFile)
{
    // A file in a folder nobody may write to, not even the administrator.
    const QString ruta = "/proc/version";
    // /proc/version can be read but not written, so the save fails while the file can still be
    // compared afterwards.
    const QStringList antes = readLines(ruta);
    ASSERT_FALSE(antes.isEmpty());
    dialogs->answerPath(ruta);
    // Answering Yes to the overwrite question makes the failure come from the write itself.
    dialogs->answerYes();
    Form14->GuardarClick();
    EXPECT_EQ(readLines(ruta), antes);
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->texts().last().startsWith("No se ha podido guardar el archivo de macros"));
    // The window keeps its current set after the failed save.
    EXPECT_EQ(Form11->SpeedButton1->text(), "CQ");
}

TEST_F(MacroEditorTest, MissingOrShortDefaultSetGivesTheDefaults)
{
    // Two rounds: first with no default file, then with one holding only three lines. Both leave
    // every panel silver with black captions.
    for (const QStringList &contenido : {QStringList{}, QStringList{"Uno", "texto<BR>", "Dos"}}) {
        QFile::remove(homePath("pordefecto.kqm"));
        if (!contenido.isEmpty())
            ASSERT_TRUE(writeLines(homePath("pordefecto.kqm"), contenido));
        restartProgram();
        Form1->ModosDigitalesClick();
        for (int k = 1; k <= 12; ++k) {
            EXPECT_EQ(Form11->panelMacro(k)->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
            EXPECT_EQ(Form11->botonMacro(k)->palette().color(QPalette::ButtonText), QColor(Qt::black));
        }
        Form11->close();
    }
    // The three lines of the short file still fill the editor as caption 1, text 1 and caption 2.
    // Entries the file lacks keep the editor's built-in text.
    EXPECT_EQ(Form14->texto1->text(), "Uno");
    EXPECT_EQ(Form14->texto2->text(), "Dos");
    EXPECT_EQ(Form14->texto3->text(), "Contesta") << "the design text stays";
    EXPECT_EQ(Form14->macro1->toPlainText(), "texto");
}

} // namespace
