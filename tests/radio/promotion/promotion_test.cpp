#include "app/main_window.h"
#include "core/logbook/log_book_window.h"
#include "platform/text_file.h"
#include "radio/promotion/promotion_panel.h"
#include "radio/promotion/promotion_screen.h"
#include "radio/promotion/spelling.h"
#include "support/app_fixture.h"
#include "support/file_size_limit.h"
#include "support/qstring_print.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

TEST(PromoMacro, TagsAreReplacedInOrderWithTheCallsSpelled)
{
    const QString u8 = QString::fromUtf8("XILÓFONO");
    const struct {
        const char *macro, *mycall, *call, *operador;
        bool icao;
        QString expected;
    } cases[] = {
        {"<MYCALL>", "XX1AB", "", "", true, "\"XRAY XRAY UNO ALFA BRAVO\""},
        {"<MYCALL>", "XX1AB", "", "", false, "\"" + u8 + " " + u8 + " UNO ALFA BRAVO\""},
        {"<CALL>", "", "XX1AB/P", "", true, "\"XRAY XRAY UNO ALFA BRAVO  PAPA\""},
        {"de <mycall> k", "ea1abc", "", "", true, "de \"ECHO ALFA UNO ALFA BRAVO CHARLY\" k"},
        {"<CALL>|<SUINDI>|", "EA1ABC", "", "", true, "\"\"||"},
        {"<NOMBRE> (<OPERADOR>)", "", "", "JOSE LUIS", false, "\"JAPÓN OSCAR SIERRA ECO   LIMA UNIÓN INDIA SIERRA\" (JOSE LUIS)"},
        {"<NOMBRE>", "", "", "IÑIGO", true, "\"INDIA ÑOÑO INDIA GOLF OSCAR\""},
        {"<NOMBRE>", "", "", "iñigo", true, "\"INDIA  INDIA GOLF OSCAR\""},
        {"<MIINDI> DE <SUINDI> 73", "EA1ABC", "k1abc", "", true, "EA1ABC DE k1abc 73"},
        {"<CALL>", "", "f5m 09", "", false, "\"FLORIDA CINCO MAIK   CERO NUEVE\""},
        {"<CALL>", "", "rwvx", "", false, "\"RADIO WISKI VICTORIA XILÓFONO\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.macro);
        EXPECT_EQ(ExpandPromoMacro(QString::fromUtf8(c.macro),
                                   {QString::fromUtf8(c.mycall), QString::fromUtf8(c.call),
                                    QString::fromUtf8(c.operador), c.icao}),
                  c.expected);
    }
    EXPECT_EQ(SpellICAO("FJMRUVWXY"), "\"FOSTROT JULIET MIKE ROMEO UNIFORM VICTOR WHISKY XRAY YANKY\"");
    EXPECT_EQ(SpellColloquial("E"), "\"ECO\"");
    EXPECT_EQ(SpellICAO(""), "\"\"");
}

class PromotionTest : public AppFixture
{
protected:
    QStringList kqx(const QString &path) const { return readLines(path); }
    QStringList captions() const
    {
        QStringList out;
        for (QPushButton *b : {Form8->Button1, Form8->Button2, Form8->Button3, Form8->Button4, Form8->Button5,
                               Form8->Button6, Form8->Button7})
            out << b->text();
        return out;
    }
};

TEST_F(PromotionTest, ShippedFileLoadsAtStartAndAButtonPutsItsTextOnTheScreen)
{
    const QStringList lines = kqx(homePath("escuela.kqx"));
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(captions(), QStringList({"CQ", "Responder", "Nombre", "Despedida", "Personal 1", "Personal 2",
                                       "Personal 3"}));
    EXPECT_EQ(Form8->Edit3->text(),
              QString::fromUtf8("<CALL> DE <MYCALL> MI NOMBRE ES <OPERADOR>, <NOMBRE> Y TENGO ... AÑOS. ¿QSL?"));
    EXPECT_TRUE(Form8->Edit1->text().contains("<MYCALL>"));
    EXPECT_TRUE(Form8->Edit2->text().contains("5-9"));
    EXPECT_EQ(Form8->width(), TForm8::kAnchoBotones);

    Form1->PromocinRadio1->setEnabled(true);
    Form1->Control1->trigger();
    Form1->Pantalla1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form7));
    EXPECT_TRUE(Form8->isVisible());
    EXPECT_TRUE(Form7->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Form7->Label1->font().pixelSize(), 40);
    Form4->Edit3->setText("XX1AB");
    Form1->Edit1->setText("K1ABC");
    Form8->Edit2->setText("<CALL> DE <MYCALL> 5-9");
    QTest::mouseClick(Form8->Button2, Qt::LeftButton);
    EXPECT_EQ(Form7->Label1->text(), "\"KILO UNO ALFA BRAVO CHARLY\" DE \"XRAY XRAY UNO ALFA BRAVO\" 5-9");
    Form1->UsarCdigoColoquial1->trigger();
    EXPECT_FALSE(Form1->UsarCdigoICAO1->isChecked());
    QTest::mouseClick(Form8->Button2, Qt::LeftButton);
    EXPECT_TRUE(Form7->Label1->text().contains(QString::fromUtf8("XILÓFONO")));
    // Node or operator text is shown as it is, never as markup.
    Form8->Edit7->setText("<b>hola</b>");
    QTest::mouseClick(Form8->Button7, Qt::LeftButton);
    EXPECT_EQ(Form7->Label1->text(), "<b>hola</b>");
    EXPECT_EQ(Form7->Label1->textFormat(), Qt::PlainText);

    // Colour and font come from their dialogs; a cancelled one changes nothing.
    dialogs->answerPath("#ffff00");
    QTest::mouseClick(Form7->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Form7->Label1->palette().color(QPalette::Window), QColor(Qt::yellow));
    QFont f = Form7->Label1->font();
    f.setPixelSize(60);
    dialogs->answerPath(f.toString());
    QTest::mouseClick(Form7->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(Form7->Label1->font().pixelSize(), 60);
    QTest::mouseClick(Form7->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(Form7->Label1->font().pixelSize(), 60);

    dialogs->clear();
    QTest::mouseClick(Form8->Button10, Qt::LeftButton);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().startsWith(QString::fromUtf8("INFORMACIÓN DE MACROS DE PROMOCIÓN:\rCuando")));
    EXPECT_TRUE(dialogs->texts().first().endsWith("<SUINDI> Indicativo del corresponsal"));
}

TEST_F(PromotionTest, ConfigWidensAndAppliesTheEditedCaptions)
{
    // Every text of the narrow panel can be read whole.
    Form8->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form8));
    const auto *titulo = Form8->findChild<QLabel *>("titulo");
    ASSERT_TRUE(titulo);
    EXPECT_LE(titulo->heightForWidth(titulo->width()), titulo->height());
    EXPECT_LE(titulo->geometry().right(), Form8->width());
    for (QPushButton *b : Form8->findChildren<QPushButton *>()) {
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width()) << b->text().toStdString();
        EXPECT_LE(b->geometry().right(), Form8->width());
    }
    QTest::mouseClick(Form8->Button11, Qt::LeftButton);
    EXPECT_EQ(Form8->width(), TForm8::kAnchoEdicion);
    EXPECT_EQ(Form8->Button11->text(), "Aplicar");
    Form8->Edit9->setText("Contesta");
    EXPECT_EQ(Form8->Button2->text(), "Responder");
    QTest::mouseClick(Form8->Button11, Qt::LeftButton);
    EXPECT_EQ(Form8->width(), TForm8::kAnchoBotones);
    EXPECT_EQ(Form8->Button11->text(), "Config.");
    EXPECT_EQ(Form8->Button2->text(), "Contesta");
}

TEST_F(PromotionTest, SaveAndOpenRoundTripAndFailuresAreTold)
{
    Form8->Edit1->setText(QString::fromUtf8("CQ DESDE LA PLAZA MAYOR, AÑO 2026"));
    Form8->Edit14->setText("Final");
    const QString path = homePath("feria.kqx");
    dialogs->answerPath(path);
    QTest::mouseClick(Form8->Button8, Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 14);
    EXPECT_TRUE(bytes.startsWith("CQ DESDE LA PLAZA MAYOR, A\xd1O 2026\r\n"));
    EXPECT_TRUE(bytes.endsWith("Final\r\n"));
    file.close();

    Form8->Edit1->setText("otro");
    Form8->Edit14->setText("otro");
    dialogs->answerPath(path);
    QTest::mouseClick(Form8->Button9, Qt::LeftButton);
    EXPECT_EQ(Form8->Edit1->text(), QString::fromUtf8("CQ DESDE LA PLAZA MAYOR, AÑO 2026"));
    EXPECT_EQ(Form8->Button7->text(), "Final");

    // A short file changes nothing and says so; so does one that is missing.
    ASSERT_TRUE(writeLines(homePath("corto.kqx"), {"uno", "dos"}));
    dialogs->clear();
    dialogs->answerPath(homePath("corto.kqx"));
    QTest::mouseClick(Form8->Button9, Qt::LeftButton);
    EXPECT_EQ(Form8->Edit1->text(), QString::fromUtf8("CQ DESDE LA PLAZA MAYOR, AÑO 2026"));
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().contains("corto.kqx"));
    dialogs->answerPath(homePath("no_existe.kqx"));
    QTest::mouseClick(Form8->Button9, Qt::LeftButton);
    EXPECT_EQ(dialogs->texts().size(), 2);

    // A save that cannot write (a full disk) keeps the old file and says so.
    const QString locked = homePath("lleno.kqx");
    ASSERT_TRUE(writeLines(locked, {"antiguo"}));
    dialogs->answerPath(locked);
    {
        FileSizeLimit full(64);
        QTest::mouseClick(Form8->Button8, Qt::LeftButton);
    }
    EXPECT_EQ(readLines(locked), QStringList({"antiguo"}));
    ASSERT_EQ(dialogs->texts().size(), 3);
    EXPECT_TRUE(dialogs->texts().last().startsWith("No se ha podido guardar " + locked));
    // Cancelled dialogs do nothing.
    dialogs->clear();
    QTest::mouseClick(Form8->Button8, Qt::LeftButton);
    QTest::mouseClick(Form8->Button9, Qt::LeftButton);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

class PromotionStartTest : public AppFixture
{
protected:
    void SetUp() override
    {
        createLater = true;
        AppFixture::SetUp();
    }
};

TEST_F(PromotionStartTest, AShortOrMissingFileAtStartKeepsTheDefaults)
{
    ASSERT_TRUE(writeLines(homePath("escuela.kqx"), {"UNO", "DOS", "TRES"}));
    startProgram();
    EXPECT_EQ(Form8->Edit1->text(), "UNO");
    EXPECT_EQ(Form8->Edit3->text(), "TRES");
    EXPECT_EQ(Form8->Edit4->text(), "MUCHAS GRACIAS POR TU CONTACTO, 7-3 <CALL> DE <MYCALL>");
    EXPECT_EQ(Form8->Edit8->text(), "Edit8");
    EXPECT_EQ(Form8->Button1->text(), "CQ");

    ASSERT_TRUE(QFile::remove(homePath("escuela.kqx")));
    restartProgram();
    EXPECT_EQ(Form8->Edit5->text(), "<SUINDI> DE <MIINDI> GRACIAS AMIGO POR TU CONTACTO. 7-3");
    EXPECT_EQ(Form8->Edit14->text(), "Edit14");
    EXPECT_EQ(Form8->Button7->text(), "Personal 3");
}

} // namespace
