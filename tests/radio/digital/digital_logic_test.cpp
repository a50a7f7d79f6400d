/*
 * Unit tests for the plain helpers behind the digital-modes window, each called directly with
 * fixed inputs and no program running. They cover macro tag expansion and control-tag stripping,
 * the 48-line macro file format and its round trip through text files, colour names, the frequency
 * preset list, band lookup by kHz, exchange padding, frequency conversion to Hz, the mode table
 * and the signal gauge. valores() builds one fully filled ValoresMacro that all expansion cases
 * share. Every case table is walked in a loop that attaches the input to each failure message.
 */
#include "platform/text_file.h"
#include "radio/digital/digital_frequencies.h"
#include "radio/digital/digital_modes.h"
#include "radio/digital/macro_set.h"
#include "radio/digital/macro_tags.h"
#include "radio/omnirig/rig_bits.h"
#include "support/qstring_print.h"

#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a new value set on each call, so no case can see another's changes. The version starts
// with a space, so <SOFTWARE><VERSION> expands with a space between its two parts.
ValoresMacro valores()
{
    ValoresMacro v;
    v.miIndi = "EA1ABC";
    v.indi = "DL2XYZ";
    v.senal = "-7";
    v.referencia = "CONCURSO";
    v.locator = "IN73";
    v.miNombre = "PEPE";
    v.frecuencia = "7.042";
    v.banda = "40M";
    v.version = " 1.0.0.1";
    // Both the day and the hour are single digits here. The cases expect the date zero-padded with
    // the day first, and the hour without a leading zero.
    v.ahora = QDateTime(QDate(2024, 3, 5), QTime(9, 4, 7));
    v.suNombre = "HANS";
    v.numeral = "12";
    v.inter = "007";
    return v;
}

TEST(MacroTags, EveryValueTagInAnyLetterCase)
{
    // Each row pairs a template with its expected expansion. The last row shows that an unknown
    // tag and an unclosed tag both pass through unchanged.
    const struct {
        const char *texto, *esperado;
    } casos[] = {
        {"<MIINDI>", "EA1ABC"},
        {"<miindi> <MiIndi>", "EA1ABC EA1ABC"},
        {"<INDI> de <MIINDI>", "DL2XYZ de EA1ABC"},
        {"<SIGNAL> dB", "-7 dB"},
        {"<REFERENCIA>", "CONCURSO"},
        {"<LOCATOR>", "IN73"},
        {"<MINOMBRE>", "PEPE"},
        {"<FRECUENCIA>", "7.042"},
        {"<banda>", "40M"},
        {"<SOFTWARE><VERSION>", "KJZ Desktop 1.0.0.1"},
        {"<FECHA>", "05/03/2024"},
        {"<HORA>", "9:04:07"},
        {"<SUNOMBRE>", "HANS"},
        {"<NUMERAL>", "12"},
        {"<INTER>", "007"},
        {"<OTRA> <INDI", "<OTRA> <INDI"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ExpandMacroTags(c.texto, valores()), c.esperado) << c.texto;
}

TEST(MacroTags, EmptyValuesLeaveEmptyText)
{
    // A default ValoresMacro, including its null QDateTime, must expand every tag to nothing, the
    // date tag included.
    EXPECT_EQ(ExpandMacroTags("[<INDI>][<SUNOMBRE>][<FECHA>]", ValoresMacro{}), "[][][]");
}

TEST(MacroTags, ControlTagsAreRecognisedInUpperCaseAndRemovedInAnyCase)
{
    // Each row gives the input, whether it is macro 1, the text left after preparation, and the
    // four flags expected. Only upper-case tags set a flag, but once an upper-case form is present
    // every case variant of it is removed. <AUTO> sets automatico and rx only in macro 1;
    // elsewhere it is just removed.
    const struct {
        const char *nombre, *texto;
        bool macro1;
        const char *queda;
        bool limpia, automatico, tx, rx;
    } casos[] = {
        {"call sent once", "CQ de <MIINDI> <TX><RX>\n", false, "CQ de <MIINDI> \n", false, false, true, true},
        {"lower case tx is text", "<tx>hola\n", false, "<tx>hola\n", false, false, false, false},
        {"upper tag removes every case", "<TX>a<tx>b\n", false, "ab\n", false, false, true, false},
        {"rx alone", "73<RX>", false, "73", false, false, false, true},
        {"auto in macro 5 removed", "CQ<AUTO><auto>", false, "CQ", false, false, false, false},
        {"auto in macro 1 stands for rx", "<TX>CQ<AUTO>", true, "CQ", false, true, true, true},
        {"lower auto in macro 1 stays", "CQ<auto>", true, "CQ<auto>", false, false, false, false},
        {"limpia", "<LIMPIA><limpia>QRZ", false, "QRZ", true, false, false, false},
        {"limpia in lower case only", "<limpia>", false, "<limpia>", false, false, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // preparaMacro expands no value tags: <MIINDI> survives in the first row's result.
        const MacroPreparada m = preparaMacro(c.texto, c.macro1);
        EXPECT_EQ(m.texto, c.queda);
        EXPECT_EQ(m.limpia, c.limpia);
        EXPECT_EQ(m.automatico, c.automatico);
        EXPECT_EQ(m.tx, c.tx);
        EXPECT_EQ(m.rx, c.rx);
    }
}

TEST(MacroSetFile, LineBreaksAsBrBothWays)
{
    // Each newline becomes <BR>, and one more <BR> is always appended, even after a trailing
    // newline. An empty macro stays empty.
    EXPECT_EQ(lineaDeMacro("A\nB"), "A<BR>B<BR>");
    EXPECT_EQ(lineaDeMacro("CQ\n"), "CQ<BR><BR>");
    EXPECT_EQ(lineaDeMacro(""), "");
    // Reading drops one trailing <BR>, if there is one, and turns the others, in any letter case,
    // into newlines. "a<br>b" has no trailing one, so nothing is dropped.
    EXPECT_EQ(macroDeLinea("a<br>b"), "a\nb");
    EXPECT_EQ(macroDeLinea("A<BR>B<BR>"), "A\nB");
    EXPECT_EQ(macroDeLinea("CQ<Br><bR>"), "CQ\n");
    // The round trip holds even for leading blank lines and for a text with no newline.
    for (const QString &t : {QString("A\nB"), QString("CQ\n"), QString("x"), QString("\n\nz")})
        EXPECT_EQ(macroDeLinea(lineaDeMacro(t)), t);
}

TEST(MacroSetFile, FortyEightLinesInTheirPlaces)
{
    MacroSet set;
    // Distinct captions and texts for all twelve buttons let the checks pin each line's position.
    for (int k = 1; k <= 12; ++k) {
        set.captions << "B" + QString::number(k);
        set.textos << "T" + QString::number(k);
        set.paneles << "clRed";
        set.fuentes << "$00112233";
    }
    // The checks show captions and encoded texts alternating over the first 24 lines, with button
    // k at 2k-2 and 2k-1. Colour lines follow from index 24, and the last of them is a font
    // colour.
    const QStringList l = lineasDeMacros(set);
    ASSERT_EQ(l.size(), 48);
    EXPECT_EQ(l[0], "B1");
    EXPECT_EQ(l[1], "T1<BR>");
    EXPECT_EQ(l[22], "B12");
    EXPECT_EQ(l[23], "T12<BR>");
    EXPECT_EQ(l[24], "clRed");
    EXPECT_EQ(l[47], "$00112233");
}

TEST(MacroSetFile, MacrosWhoseFirstBytesLookLikeAByteOrderMarkReadBack)
{
    QTemporaryDir dir;
    // The file lives inside the temporary directory, which is removed together with dir when the
    // test ends.
    const QString path = dir.filePath("m.kqm");
    // The first caption starts the file: in Windows-1252 these begin as UTF-8 or UTF-16 marks would.
    for (const char *first : {"ÿþCQ", "þÿ", "ï»¿x", "ÿ", "", "\tÿþ"}) {
        MacroSet set;
        for (int k = 1; k <= 12; ++k) {
            set.captions << (k == 1 ? QString::fromUtf8(first) : "B" + QString::number(k));
            // Every text mixes non-ASCII characters with a newline, so the final check covers both
            // the encoding and the <BR> decoding of a whole macro.
            set.textos << QString::fromUtf8("ÿþ CQ de <MICALL>\nñ€") + QString::number(k);
            set.paneles << "clRed";
            set.fuentes << "clBlack";
        }
        // The file is written and read back through the program's own text-file helpers. Every
        // line must come back unchanged, so the leading bytes must not be consumed as a mark.
        ASSERT_TRUE(writeLines(path, lineasDeMacros(set)));
        QStringList lineas;
        ASSERT_TRUE(readLines(path, lineas));
        EXPECT_EQ(lineas, lineasDeMacros(set)) << first;
        EXPECT_EQ(macroDeLinea(lineas.value(1)), set.textos[0]) << first;
    }
}

TEST(MacroSetFile, ColourNames)
{
    // Only the Active button and text colours are set, and the clBtnFace and clWindowText rows
    // expect exactly these, so those names resolve through the palette passed in.
    QPalette paleta;
    paleta.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    paleta.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    // Each row gives a name, the colour it resolves to (nullopt when rejected) and its
    // basic-colour index, where 0 serves both clBlack and every other name. The $ form reads as
    // 00BBGGRR: $00FF8000 gives red 0x00, green 0x80 and blue 0xFF. The decimal 255 is the same
    // number as $000000FF, pure red. A nonzero top byte is rejected.
    const struct {
        const char *nombre;
        std::optional<QColor> color;
        int indice;
    } casos[] = {
        {"clBlack", QColor(0, 0, 0), 0},
        {"clMaroon", QColor(0x80, 0, 0), 1},
        {"clRed", QColor(0xFF, 0, 0), 9},
        {"clNavy", QColor(0, 0, 0x80), 4},
        {"clWhite", QColor(0xFF, 0xFF, 0xFF), 15},
        {"clBtnFace", QColor(1, 2, 3), 0},
        {"clWindowText", QColor(4, 5, 6), 0},
        {"$00FF8000", QColor(0x00, 0x80, 0xFF), 0},
        {"$000000FF", QColor(0xFF, 0, 0), 0},
        {"255", QColor(0xFF, 0, 0), 0},
        {"clNoSuchColour", std::nullopt, 0},
        {"$FF000000", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(colorDeNombre(c.nombre, paleta), c.color);
        EXPECT_EQ(indiceColor(c.nombre), c.indice);
    }
    // In the other direction, a basic colour gets its name and any other colour gets the $00BBGGRR
    // form. The sixteen basic names match indices 0 to 15.
    EXPECT_EQ(nombreDeColor(QColor(0xFF, 0, 0)), "clRed");
    EXPECT_EQ(nombreDeColor(QColor(0x00, 0x80, 0xFF)), "$00FF8000");
    EXPECT_EQ(nombresColoresBasicos().size(), 16);
}

TEST(DigitalPresets, ListOrderAndWhatAnItemSets)
{
    // The list is a prompt, then 12 BPSK items, then 38 RTTY items; the first item of each group
    // and the last item are checked.
    const QStringList items = itemsPresets();
    ASSERT_GT(items.size(), 14);
    EXPECT_EQ(items[0], "Selecciona una frecuencia...");
    EXPECT_EQ(items[1], "1807.000 BPSK");
    EXPECT_EQ(items[12], "28120.000 BPSK");
    EXPECT_EQ(items[13], "1800.000 RTTY");
    EXPECT_EQ(items.last(), "28150.000 RTTY");
    EXPECT_EQ(items.size(), 1 + 12 + 38);

    const struct {
        const char *item, *banda, *modo;
    } casos[] = {
        {"7100.000 RTTY", "40M", "RTTY"},
        {"21100.000 RTTY", "15M", "RTTY"},
        {"1800.000 RTTY", "160M", "RTTY"},
        {"27375.000 BPSK", "11M", "PSK"},
        {"7030.000 BPSK", "40M", "PSK"},
    };
    for (const auto &c : casos) {
        // presetDeItem maps the kHz value to a band and the mode word to a log mode. BPSK becomes
        // PSK, and 27375 kHz falls in 11M.
        const auto p = presetDeItem(c.item);
        ASSERT_TRUE(p) << c.item;
        EXPECT_EQ(p->banda, c.banda);
        EXPECT_EQ(p->modo, c.modo);
    }
    // The prompt, a mode with no frequency and empty text all give no preset.
    EXPECT_FALSE(presetDeItem("Selecciona una frecuencia..."));
    EXPECT_FALSE(presetDeItem("RTTY"));
    EXPECT_FALSE(presetDeItem(""));
}

TEST(DigitalMemories, BandRanges)
{
    const struct {
        qint64 khz;
        const char *banda;
    } casos[] = {{27205, "11M"}, {5355, "60M"}, {1805, ""}, {1810, "160M"}, {2700, "160M"}, {7200, "40M"},
                 {7201, ""},     {28000, "10M"}, {27999, "11M"}, {144000, "2M"}, {435000, "70CM"}, {0, ""}};
    for (const auto &c : casos)
        EXPECT_EQ(bandaDeMemoria(c.khz), c.banda) << c.khz;
}

TEST(DigitalContact, ExchangeCompletion)
{
    const struct {
        const char *texto, *esperado;
    } casos[] = {{"7", "007"}, {"12", "012"}, {"123", "123"}, {"5A", "5A"}, {"A7", "A7"},
                 {" 7 ", "007"}, {"", ""},      {"1234", "1234"}};
    for (const auto &c : casos)
        EXPECT_EQ(completaIntercambio(c.texto), c.esperado) << c.texto;
}

TEST(DigitalContact, ReportedFrequencyIsInHzWhateverTheBoxHolds)
{
    // A value in MHz such as 7.042 and a value in kHz such as 7030 both come out as whole Hz, so
    // the box may hold either unit.
    EXPECT_EQ(frecuenciaHzDeCaja("40M", "7.042"), "7042000");
    EXPECT_EQ(frecuenciaHzDeCaja("40M", "7030"), "7030000");
    EXPECT_EQ(frecuenciaHzDeCaja("20M", "14070"), "14070000");
    EXPECT_EQ(frecuenciaHzDeCaja("40M", ""), "");
}

TEST(DigitalModes, TableAndGauge)
{
    // In modosDigitales, index 1 is the LSB RTTY row and index 2 the USB one; index 0 carries no
    // sideband bit. preseleccion indexes the row's own speed list.
    const auto &m = modosDigitales();
    EXPECT_STREQ(m[0].texto, "BPSK - Standard bpsk");
    EXPECT_STREQ(m[1].texto, "RTTY/L- RTTY BAUDOT (LSB)");
    EXPECT_STREQ(m[6].texto, "QPSK/U -Standard qpsk (USB)");
    EXPECT_STREQ(m[9].texto, "FSK/W - MBCS experiment (V/UHF, satellite)");
    EXPECT_EQ(m[1].banda, RigBit::LSB);
    EXPECT_EQ(m[2].banda, RigBit::USB);
    EXPECT_EQ(m[0].banda, 0);
    EXPECT_EQ(velocidades(m[3].lista).value(m[3].preseleccion), "31.25");
    EXPECT_EQ(velocidades(m[0].lista).value(m[0].preseleccion), "31.25");
    EXPECT_EQ(velocidades(m[1].lista).value(m[1].preseleccion), "45.45");
    // Only indices 1 and 2 log as RTTY; every other index logs as PSK.
    for (int i = 0; i < kModosDigitales; ++i)
        EXPECT_EQ(modoLogDeIndice(i), i == 1 || i == 2 ? "RTTY" : "PSK");

    const struct {
        int wSN, valor;
    } gauge[] = {{26, 0}, {37, 11}, {40, 40}, {0, -26}, {0xFF, -1}, {0x1A1A, 0}};
    for (const auto &g : gauge)
        EXPECT_EQ(valorSenal(g.wSN), g.valor) << g.wSN;
    // Every modem error line from 1 to 6 starts with its code and two spaces, the form the window
    // tests match for code 1. Different codes give different lines.
    for (int e = 1; e <= 6; ++e)
        EXPECT_TRUE(lineaErrorModem(e).startsWith(QString::number(e) + "  ")) << e;
    EXPECT_NE(lineaErrorModem(1), lineaErrorModem(2));
}

} // namespace
