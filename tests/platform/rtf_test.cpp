#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"
#include "support/qstring_print.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

// The formats of one piece of text in a document.
struct TextRun
{
    QString text;
    QTextCharFormat format;
    Qt::Alignment align;
};

std::vector<TextRun> runs(const QTextDocument &doc)
{
    std::vector<TextRun> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out.push_back({it.fragment().text(), it.fragment().charFormat(),
                           b.blockFormat().alignment() & Qt::AlignHorizontal_Mask});
    return out;
}

// The blocks' texts joined by line breaks, hard blanks and line separators kept.
QString textOf(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join('\n');
}

const TextRun *runWith(const std::vector<TextRun> &rs, const QString &text)
{
    for (const TextRun &r : rs)
        if (r.text == text)
            return &r;
    return nullptr;
}

TEST(RtfReader, ReadsTextOfSmallInputs)
{
    struct Case {
        const char *name;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"plain words", "{\\rtf1\\ansi Hola mundo}", "Hola mundo"},
        {"paragraphs, final mark dropped", "{\\rtf1 uno\\par dos\\par}", "uno\ndos"},
        {"empty paragraph kept", "{\\rtf1 uno\\par\\par dos}", "uno\n\ndos"},
        {"line breaks in the source are not text", "{\\rtf1 uno\r\ndos}", "unodos"},
        {"tab, line and hard blank", "{\\rtf1 a\\tab b\\line c\\~d}", QString::fromUtf8("a\tb\u2028c\u00A0d")},
        {"escaped braces and backslash", "{\\rtf1 \\\\\\{\\}}", "\\{}"},
        {"hex in Windows-1252", "{\\rtf1\\ansi\\ansicpg1252 Espa\\'f1a \\'80}", QString::fromUtf8("España €")},
        {"hex in another code page", "{\\rtf1\\ansi\\ansicpg1251 \\'c0}", QString::fromUtf8("А")},
        {"unicode with its fallback skipped", "{\\rtf1\\uc1 \\u8364?x}", QString::fromUtf8("€x")},
        {"negative unicode", "{\\rtf1\\uc1 \\u-3913?}", QString(QChar(0xF0B7))},
        {"unicode with two fallback characters", "{\\rtf1\\uc2 \\u241\\'f1n}", QString::fromUtf8("ñ")},
        {"unknown words and starred destinations skipped",
         "{\\rtf1\\foo12\\bar {\\*\\generator Riched20 10.0;}{\\*\\whatever secret}visible}", "visible"},
        {"known destinations skipped",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{Normal;}}"
         "{\\info{\\title T}{\\author A}}{\\header H}{\\pict 0123}body}",
         "body"},
        {"quotes and dashes", "{\\rtf1 \\lquote a\\rquote  \\endash}", QString::fromUtf8("‘a’ –")},
        {"text after the last brace ignored", "{\\rtf1 a}trailing", "a"},
        {"not RTF: plain Windows-1252", "BM6\x01\x02 [mo1] A\xf1o", QString::fromUtf8("BM6\x01\x02 [mo1] Año")},
        {"upper case .BMP element read as text", "BM[SUINDI]", "BM[SUINDI]"},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(readRtf(c.rtf, &doc, &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(textOf(doc), c.text) << c.name;
    }
}

TEST(RtfReader, ReadsFormats)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}{\\f1\\fswiss Arial;}}"
                           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                           "\\pard\\qr\\fs20 derecha {\\b negrita}\\par"
                           "\\pard\\qc\\f0\\fs28\\i\\ul cursiva\\ul0\\i0\\par"
                           "\\pard\\cf1\\cb2 color \\plain simple\\par}";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc));
    const auto rs = runs(doc);
    const TextRun *derecha = runWith(rs, "derecha ");
    const TextRun *negrita = runWith(rs, "negrita");
    const TextRun *cursiva = runWith(rs, "cursiva");
    const TextRun *color = runWith(rs, "color ");
    const TextRun *simple = runWith(rs, "simple");
    ASSERT_TRUE(derecha && negrita && cursiva && color && simple);
    EXPECT_EQ(derecha->align, Qt::AlignRight);
    EXPECT_EQ(derecha->format.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_DOUBLE_EQ(derecha->format.fontPointSize(), 10.0);
    EXPECT_EQ(derecha->format.fontWeight(), QFont::Normal);
    EXPECT_EQ(negrita->format.fontWeight(), QFont::Bold);
    EXPECT_EQ(cursiva->align, Qt::AlignHCenter);
    EXPECT_TRUE(cursiva->format.fontItalic());
    EXPECT_TRUE(cursiva->format.fontUnderline());
    EXPECT_TRUE(cursiva->format.fontFixedPitch());
    EXPECT_EQ(cursiva->format.fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_DOUBLE_EQ(cursiva->format.fontPointSize(), 14.0);
    EXPECT_EQ(color->align, Qt::AlignLeft);
    EXPECT_EQ(color->format.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(color->format.background().color(), QColor(0, 0, 255));
    EXPECT_FALSE(simple->format.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_DOUBLE_EQ(simple->format.fontPointSize(), 12.0);
}

TEST(RtfReader, RefusesMalformedInputWithAReason)
{
    const QByteArray deep = "{\\rtf1 " + QByteArray(1000, '{') + "x" + QByteArray(1000, '}') + "}";
    const QByteArray fine = "{\\rtf1 " + QByteArray(50, '{') + "x" + QByteArray(50, '}') + "}";
    const QByteArray cases[] = {
        "{\\rtf1 sin cerrar",
        "{\\rtf1 {grupo}",
        "{\\rtf1 a\\'zz}",
        // Hex escapes that a number parser would take: a sign, a blank, a prefix.
        "{\\rtf1\\ansi \\'-e}",
        "{\\rtf1 a\\'+f}",
        "{\\rtf1 a\\' f}",
        "{\\rtf1 a\\'0x41}",
        "{\\rtf1 a\\'4 }",
        "{\\rtf1 a\\'4",
        "{\\rtf1 a\\",
        deep,
    };
    for (const QByteArray &rtf : cases) {
        QTextDocument doc;
        QString error;
        EXPECT_FALSE(readRtf(rtf, &doc, &error)) << rtf.left(40).constData();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(doc.isEmpty());
    }
    QTextDocument doc;
    EXPECT_TRUE(readRtf(fine, &doc));
    EXPECT_EQ(textOf(doc), "x");
}

TEST(RtfReader, ControlWordsWithHugeNumbersDoNotOverflow)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1\\fs99999999999999\\u99999999999 a\\uc-5 b}", &doc));
    EXPECT_TRUE(doc.toPlainText().endsWith("b"));
}

TEST(RtfWriter, WrittenDocumentReadsBackTheSame)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat mono;
    mono.setFontFamilies({"Courier"});
    mono.setFontFixedPitch(true);
    mono.setFontPointSize(10);
    QTextCharFormat title = mono;
    title.setFontPointSize(13);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(88, 88, 88));
    QTextCharFormat fancy;
    fancy.setFontFamilies({"Arial"});
    fancy.setFontPointSize(9);
    fancy.setFontItalic(true);
    fancy.setFontUnderline(true);
    fancy.setBackground(QColor(255, 255, 0));
    cursor.insertText("Libro de Guardia de EA1ABC", title);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    cursor.insertText(QString::fromUtf8("a\\b{c}d ñ € ✓ 😀\tfin"), mono);
    cursor.insertText(" y más", fancy);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText("last", mono);

    const QByteArray rtf = writeRtf(doc);
    for (char c : rtf)
        ASSERT_LT(uchar(c), 0x80) << "the file is plain ASCII";
    QTextDocument back;
    QString error;
    ASSERT_TRUE(readRtf(rtf, &back, &error)) << error.toStdString();
    EXPECT_EQ(back.blockCount(), doc.blockCount());
    EXPECT_EQ(textOf(back), textOf(doc));
    const auto a = runs(doc);
    const auto b = runs(back);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].text.toStdString());
        EXPECT_EQ(b[i].text, a[i].text);
        EXPECT_EQ(b[i].align, a[i].align);
        EXPECT_EQ(b[i].format.fontFamilies(), a[i].format.fontFamilies());
        EXPECT_EQ(b[i].format.fontFixedPitch(), a[i].format.fontFixedPitch());
        EXPECT_DOUBLE_EQ(b[i].format.fontPointSize(), a[i].format.fontPointSize());
        EXPECT_EQ(b[i].format.fontWeight(), a[i].format.fontWeight());
        EXPECT_EQ(b[i].format.fontItalic(), a[i].format.fontItalic());
        EXPECT_EQ(b[i].format.fontUnderline(), a[i].format.fontUnderline());
        EXPECT_EQ(b[i].format.foreground().color(), a[i].format.foreground().color());
        EXPECT_EQ(b[i].format.background().color(), a[i].format.background().color());
    }
    EXPECT_EQ(back.findBlockByNumber(2).text(), "") << "the empty paragraph survives";
}

} // namespace

namespace {

TEST(RtfWriter, TabsAndControlCharactersReadBackTheSame)
{
    const QString texts[] = {
        "\tinicio", "fin\t", "a\t\tb", "\t", "\t \t", "a\t1", "x\ty z",
        QString("a") + QChar(0) + "b", QString(QChar(0)), QString("c") + QChar(1) + QChar(0x1F) + "d",
        QString::fromUtf8("ñ\t€"), QString::fromUtf8("✓\t✓"), QString::fromUtf8("😀\t"), QString::fromUtf8("\t\u00a0\t"),
        QString::fromUtf8("a\u2028\tb"), QString::fromUtf8("\\\t{\t}"), QString::fromUtf8("\t\n\t"), QString::fromUtf8("a\r\tb"),
    };
    for (const QString &t : texts) {
        QTextDocument doc;
        QTextCursor(&doc).insertText(t);
        QTextDocument back;
        QString error;
        ASSERT_TRUE(readRtf(writeRtf(doc), &back, &error)) << error.toStdString();
        EXPECT_EQ(textOf(back), textOf(doc)) << writeRtf(doc).toStdString();
    }
}

} // namespace
