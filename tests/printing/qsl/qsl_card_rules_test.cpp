/*
 * Unit tests for the QSL card's pure helpers, with no windows open: millimetre-to-pixel
 * conversion, free-field keywords, the colour, font and size lists, the layout file's line kinds
 * and checks, and the mail helpers for addresses, port security, header text and HTML. Each test
 * feeds a table of inputs to one helper and compares the results. goodFile builds a layout that
 * passes every check, so the damage test can spoil one line at a time.
 */
#include "platform/net/smtp_send.h"
#include "printing/qsl/qsl_card.h"
#include "printing/qsl/qsl_layout_file.h"
#include "printing/qsl/qsl_mail_message.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

// pxFromMm uses mm × dpi / 26, not 25.4. For example, 140 mm at 96 dpi gives 13440 / 26 ≈ 516.9,
// which rounds to 517.
TEST(QslCardRules, MillimetresToPixelsDivideBy26AndRoundHalvesToEven)
{
    const struct
    {
        double mm, dpi;
        int px;
    } cases[] = {{90, 96, 332}, {100, 96, 369}, {117, 96, 432}, {127, 96, 469}, {140, 96, 517}, {150, 96, 554},
                 {13, 96, 48}, {140, 120, 646}};
    for (const auto &c : cases)
        EXPECT_EQ(pxFromMm(c.mm, c.dpi), c.px) << c.mm << " mm at " << c.dpi;
    // At 26 dpi a millimetre is a pixel: 2.5 rounds to 2, 3.5 to 4.
    EXPECT_EQ(pxFromMm(2.5, 26), 2);
    EXPECT_EQ(pxFromMm(3.5, 26), 4);
}

// Matches are exact: lowercase, capitals with the accent, a missing accent or a missing dot all
// give -1. Columns 21, 22 and 23 are the ones the fixture's row() fills with the second address
// line, the postcode and the country.
TEST(QslCardRules, FreeFieldKeywordsAreExact)
{
    EXPECT_EQ(keywordColumn(QString::fromUtf8("Dirección 2")), 21);
    EXPECT_EQ(keywordColumn(QString::fromUtf8("País")), 23);
    EXPECT_EQ(keywordColumn("C.P."), 22);
    for (const char *literal : {"pais", "PAÍS", "Direccion 2", "C.P", "Personalizado", ""})
        EXPECT_EQ(keywordColumn(QString::fromUtf8(literal)), -1) << literal;
}

// Outside the lists, cardColour gives an invalid QColor and cardFont an empty name. usableFontSize
// raises anything below 1 to 1.
TEST(QslCardRules, ListIndexesOutsideTheListsChangeNothing)
{
    EXPECT_EQ(cardColour(0), QColor(0, 0, 0));
    EXPECT_EQ(cardColour(1), QColor(255, 255, 255));
    EXPECT_EQ(cardColour(2), QColor(255, 0, 0));
    EXPECT_FALSE(cardColour(-1).isValid());
    EXPECT_FALSE(cardColour(3).isValid());
    EXPECT_EQ(cardFont(1), "Times New Roman");
    EXPECT_TRUE(cardFont(7).isEmpty());
    EXPECT_EQ(usableFontSize(0), 1);
    EXPECT_EQ(usableFontSize(-4), 1);
    EXPECT_EQ(usableFontSize(9), 9);
}

// Spot checks of the kind at single indexes, including an edge where the kind changes (35 flag, 36
// number) and the last index, 73, a window position.
TEST(QslLayoutFile, LineKindsFollowTheFile)
{
    EXPECT_EQ(layoutLine(0), LayoutLine::Number);
    EXPECT_EQ(layoutLine(2), LayoutLine::Flag);
    EXPECT_EQ(layoutLine(35), LayoutLine::Flag);
    EXPECT_EQ(layoutLine(36), LayoutLine::Number);
    EXPECT_EQ(layoutLine(37), LayoutLine::Dots);
    EXPECT_EQ(layoutLine(39), LayoutLine::Picture);
    EXPECT_EQ(layoutLine(42), LayoutLine::Choice);
    EXPECT_EQ(layoutLine(43), LayoutLine::Flag);
    EXPECT_EQ(layoutLine(44), LayoutLine::Text);
    EXPECT_EQ(layoutLine(56), LayoutLine::Number);
    EXPECT_EQ(layoutLine(58), LayoutLine::Text);
    EXPECT_EQ(layoutLine(64), LayoutLine::Number);
    EXPECT_EQ(layoutLine(68), LayoutLine::Choice);
    EXPECT_EQ(layoutLine(69), LayoutLine::Flag);
    EXPECT_EQ(layoutLine(73), LayoutLine::Window);
}

// Any integer reads as a flag, true when nonzero. The words True and False are the only other
// values taken; anything else gives an empty result. Writing uses -1 and 0.
TEST(QslLayoutFile, FlagsReadNumbersAndTheTwoWords)
{
    EXPECT_EQ(layoutFlag("-1"), true);
    EXPECT_EQ(layoutFlag("0"), false);
    EXPECT_EQ(layoutFlag("5"), true);
    EXPECT_EQ(layoutFlag("True"), true);
    EXPECT_EQ(layoutFlag("False"), false);
    EXPECT_FALSE(layoutFlag("Si").has_value());
    EXPECT_FALSE(layoutFlag("").has_value());
    EXPECT_EQ(layoutFlagText(true), "-1");
    EXPECT_EQ(layoutFlagText(false), "0");
}

// One line per index up to kLayoutCloseLines, each holding a value its kind accepts: "0" for
// flags, dots for dot lines, empty for text and picture lines, and "1" for numbers and choices.
QStringList goodFile()
{
    QStringList lines;
    for (int i = 0; i < kLayoutCloseLines; ++i) {
        switch (layoutLine(i)) {
        case LayoutLine::Flag:
            lines << "0";
            break;
        case LayoutLine::Dots:
            lines << "......";
            break;
        case LayoutLine::Text:
        case LayoutLine::Picture:
            lines << "";
            break;
        default:
            lines << "1";
        }
    }
    return lines;
}

// An empty or negative number passes, and so does a numeric choice such as 9. Text, dot and
// picture lines take anything. Indexes 69 and 70 are not checked, even though 69 is a flag line.
// The reason must quote the bad value.
TEST(QslLayoutFile, DamagedFilesNameTheFirstBadLine)
{
    EXPECT_FALSE(firstLayoutProblem(goodFile()).has_value());
    EXPECT_FALSE(firstLayoutProblem(goodFile().mid(0, 69)).has_value());
    const struct
    {
        int line;
        QString value;
        int expectedLine; // -1: the file is good
    } cases[] = {{0, "", -1},          {0, "-7", -1},       {0, "12a", 0},     {2, "Si", 2},   {2, "True", -1},
                 {42, "Arial", 42},    {42, "9", -1},       {44, "<b>", -1},   {37, "x", -1},  {39, "C:\\q.jpg", -1},
                 {64, "-20", -1},      {65, "abc", 65},     {30, "1.5", 30},   {69, "x", -1},  {70, "x", -1}};
    for (const auto &c : cases) {
        QStringList lines = goodFile();
        lines[c.line] = c.value;
        const auto problem = firstLayoutProblem(lines);
        if (c.expectedLine < 0) {
            EXPECT_FALSE(problem.has_value()) << c.line << " " << c.value.toStdString();
        } else {
            ASSERT_TRUE(problem.has_value()) << c.line << " " << c.value.toStdString();
            EXPECT_EQ(problem->line, c.expectedLine);
            EXPECT_TRUE(problem->reason.contains(c.value)) << problem->reason.toStdString();
        }
    }
    // A file cut to 68 lines is reported with the count 68 in its reason, while 69 lines are
    // accepted.
    const auto shortFile = firstLayoutProblem(goodFile().mid(0, 68));
    ASSERT_TRUE(shortFile.has_value());
    EXPECT_TRUE(shortFile->reason.contains("68"));
    // In the text shown to the operator, lines count from 1, so index 42 reads as "línea 43".
    EXPECT_TRUE(layoutProblemText("/x/printqsl.prt", {42, "r"}).contains(QString::fromUtf8("línea 43")));
}

// Accented Latin letters and ñ fit a Windows-1252 line and Cyrillic does not. A CR or LF would
// split the path over two lines of the file.
TEST(QslLayoutFile, PicturePathsMustFitOneWindows1252Line)
{
    EXPECT_TRUE(pictureLineProblem(QString::fromUtf8("/home/pepe/Imágenes/qsl ñ.jpg")).isEmpty());
    EXPECT_FALSE(pictureLineProblem("/home/pepe/a\nb.jpg").isEmpty());
    EXPECT_FALSE(pictureLineProblem("/home/pepe/a\rb.jpg").isEmpty());
    EXPECT_FALSE(pictureLineProblem(QString::fromUtf8("/home/pepe/тест.jpg")).isEmpty());
}

// The cases require exactly one @ with something before it, a dot somewhere after it, and at least
// two characters after the last dot. A dot before the @ is fine.
TEST(QslMail, SimpleAddressCheck)
{
    const struct
    {
        const char *address;
        bool ok;
    } cases[] = {{"a@b.cd", true},     {"a@b.c", false},       {"a@b.c.", false},  {"@ab.cd", false},
                 {"a@b@c.de", false},  {"ab.c@d", false},      {"a@bc", false},    {"ab@cd.ef", true},
                 {"pepe@ejemplo.es", true}, {"", false},       {"abcdef", false},  {"a.b@cd.ef", true}};
    for (const auto &c : cases)
        EXPECT_EQ(validarEmailSimple(QString::fromUtf8(c.address)), c.ok) << c.address;
}

// Ports 465 and 25 always get implicit TLS, and 587 always gets STARTTLS. Any other port, 0
// included, requires STARTTLS unless plain sending is allowed; then STARTTLS is used only if the
// server offers it.
TEST(QslMail, PortsChooseTheProtection)
{
    const struct
    {
        int port;
        bool allowPlain;
        SmtpSecurity security;
    } cases[] = {{465, false, SmtpSecurity::ImplicitTls},   {25, false, SmtpSecurity::ImplicitTls},
                 {25, true, SmtpSecurity::ImplicitTls},     {587, false, SmtpSecurity::StartTls},
                 {587, true, SmtpSecurity::StartTls},       {2525, false, SmtpSecurity::StartTls},
                 {2525, true, SmtpSecurity::StartTlsIfOffered}, {0, false, SmtpSecurity::StartTls}};
    for (const auto &c : cases)
        EXPECT_EQ(smtpSecurityForPort(c.port, c.allowPlain), c.security) << c.port << " " << c.allowPlain;
}

// The CR LF in the first value is dropped, so the Bcc text stays inside the same header value.
// Tab, DEL and U+0085 are removed as well. Plain ASCII is left as it is, and other text becomes
// UTF-8 Base64 encoded words.
TEST(QslMail, HeaderValuesLoseControlCharactersAndAreEncoded)
{
    EXPECT_EQ(headerText("EA1ABC\r\nBcc: otro@x.es"), "EA1ABCBcc: otro@x.es");
    EXPECT_EQ(headerText(QString("a\tb") + QChar(0x7f) + QChar(0x85) + "c"), "abc");
    EXPECT_EQ(encodedHeaderWords("Plain text"), QByteArray("Plain text"));
    const QByteArray encoded = encodedHeaderWords(QString::fromUtf8("Confirmación de QSO con EA1ABC"));
    EXPECT_TRUE(encoded.startsWith("=?UTF-8?B?"));
    // Long values are split into encoded words of at most 75 characters.
    const QByteArray longValue = encodedHeaderWords(QString::fromUtf8("ñ").repeated(80));
    for (const QByteArray &word : longValue.split('\n'))
        EXPECT_LE(word.trimmed().size(), 75);
}

// All five characters are escaped: <, >, &, the double quote and the single quote.
TEST(QslMail, HtmlValuesAreEscaped)
{
    const QString html = qslMailHtml({"<b>Pepe</b>", "EA1&X", "2024/01/02", "09:59", "20M", "\"SSB'"});
    EXPECT_TRUE(html.contains("&lt;b&gt;Pepe&lt;/b&gt;"));
    EXPECT_TRUE(html.contains("EA1&amp;X"));
    EXPECT_TRUE(html.contains("&quot;SSB&#39;"));
    EXPECT_FALSE(html.contains("<b>Pepe"));
    EXPECT_TRUE(html.startsWith("<html><head><style>  .documento {"));
    EXPECT_TRUE(html.contains("<img src=\"cid:Qsl\" class=\"documento\" alt=\"\">"));
    EXPECT_TRUE(html.endsWith("</body></html>"));
}

} // namespace
