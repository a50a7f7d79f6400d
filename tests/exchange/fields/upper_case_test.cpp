#include "exchange/fields/upper_case.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(UpperCase, EveryLetterTakesItsCapitalAndNoTextChangesLength)
{
    const struct
    {
        const char *texto;
        const char *mayusculas;
    } casos[] = {
        {"qué tal", "QUÉ TAL"},
        {"línea año ñandú", "LÍNEA AÑO ÑANDÚ"},
        {"çà ğ ı ø œ š ž ÿ", "ÇÀ Ğ I Ø Œ Š Ž Ÿ"},
        {"привет ελλάδα", "ПРИВЕТ ΕΛΛΆΔΑ"},
        {"𐐨𐐩 (deseret)", "𐐀𐐁 (DESERET)"},
        // Longer capitals would move every length and column after them.
        {"straße ﬁn", "STRAßE ﬁN"},
        // Capitals Windows-1252 has no place for.
        {"500 µw ƒ", "500 µW ƒ"},
        {"<call:4>ea1a <eor>\r\n", "<CALL:4>EA1A <EOR>\r\n"},
    };
    for (const auto &c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        const QString hecho = mayusculas(texto);
        EXPECT_EQ(hecho, QString::fromUtf8(c.mayusculas)) << c.texto;
        EXPECT_EQ(hecho.size(), texto.size()) << c.texto;
        EXPECT_EQ(mayusculas(hecho), hecho) << c.texto;
    }
    // Where no capital is longer, the same text as QString::toUpper, whatever the locale.
    const QString acentos = QString::fromUtf8("qué tal, línea, año, über, ça, ğış, привет");
    EXPECT_EQ(mayusculas(acentos), acentos.toUpper());
}

} // namespace
