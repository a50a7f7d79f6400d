#include "exchange/import/adif_reader.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct Caso
{
    const char *texto; // UTF-8 source text
    const char *nombre;
    Codificacion codificacion;
    CampoAdif::Estado estado;
    const char *valor;
};

TEST(AdifReader, FindsTheFirstTagAndReadsItsLength)
{
    const Caso casos[] = {
        {"<CALL:6>EA1ABC <MODE:3>SSB", "CALL", Codificacion::Cp1252, CampoAdif::Leido, "EA1ABC"},
        {"<call:6>ea1abc <MODE:3>SSB", "CALL", Codificacion::Cp1252, CampoAdif::Leido, "ea1abc"},
        {"<MODE:3>SSB <CALL:2>K1 <CALL:2>K2", "CALL", Codificacion::Cp1252, CampoAdif::Leido, "K1"},
        {"<MODE:3>SSB", "CALL", Codificacion::Cp1252, CampoAdif::Ausente, ""},
        {"<QSL_SENT_VIA:1>B <QSL_SENT:1>Y", "QSL_SENT", Codificacion::Cp1252, CampoAdif::Leido, "Y"},
        {"<QSL_SENT_VIA:1>B", "QSL_SENT", Codificacion::Cp1252, CampoAdif::Ausente, ""},
        // A data type after the length, for any field.
        {"<QSO_DATE:8:D>20230115 ", "QSO_DATE", Codificacion::Cp1252, CampoAdif::Leido, "20230115"},
        {"<CALL:5:S>EA1AB ", "CALL", Codificacion::Cp1252, CampoAdif::Leido, "EA1AB"},
        {"<CALL:0> <MODE:2>CW", "CALL", Codificacion::Cp1252, CampoAdif::Leido, ""},
        // Lengths that cannot be read.
        {"<CALL:x>EA1ABC", "CALL", Codificacion::Cp1252, CampoAdif::Error, ""},
        {"<CALL:>EA1ABC", "CALL", Codificacion::Cp1252, CampoAdif::Error, ""},
        {"<CALL:-3>EA1ABC", "CALL", Codificacion::Cp1252, CampoAdif::Error, ""},
        {"<CALL:6:SS>EA1ABC", "CALL", Codificacion::Cp1252, CampoAdif::Error, ""},
        {"<CALL:6 EA1ABC", "CALL", Codificacion::Cp1252, CampoAdif::Error, ""},
        // A value is cut where the text ends, however long its length says it is.
        {"<CALL:99999999999999>EA1", "CALL", Codificacion::Cp1252, CampoAdif::Leido, "EA1"},
        {"<CALL:10>EA1ABC <MODE:3>SSB", "CALL", Codificacion::Cp1252, CampoAdif::Leido, "EA1ABC <MO"},
        // Lengths in bytes and in characters of one accented name.
        {"<NAME:5>José <QTH:3>Leó", "NAME", Codificacion::Utf8, CampoAdif::Leido, "José"},
        {"<NAME:4>José <QTH:3>Leó", "NAME", Codificacion::Utf8, CampoAdif::Leido, "José"},
        {"<NAME:5>José<QTH:3>Leó", "NAME", Codificacion::Utf8, CampoAdif::Leido, "José"},
        {"<NAME:4>José<QTH:3>Leó", "NAME", Codificacion::Utf8, CampoAdif::Leido, "José"},
        {"<NAME:5>Josép <QTH:3>Leó", "NAME", Codificacion::Utf8, CampoAdif::Leido, "Josép"},
        {"<NAME:9>Ana Ñúñez <QTH:1>X", "NAME", Codificacion::Utf16, CampoAdif::Leido, "Ana Ñúñez"},
        {"<NAME:18>Ana Ñúñez <QTH:1>X", "NAME", Codificacion::Utf16, CampoAdif::Leido, "Ana Ñúñez"},
        {"<NAME:18>Ana Ñúñez<QTH:1>XY", "NAME", Codificacion::Utf16, CampoAdif::Leido, "Ana Ñúñez"},
        {"<NAME:5>José <QTH:3>Leó", "NAME", Codificacion::Cp1252, CampoAdif::Leido, "José "},
    };
    for (const Caso &c : casos) {
        const CampoAdif campo =
            leeCampoAdif(QString::fromUtf8(c.texto), QLatin1StringView(c.nombre), c.codificacion);
        EXPECT_EQ(campo.estado, c.estado) << c.texto;
        EXPECT_EQ(campo.valor, QString::fromUtf8(c.valor)) << c.texto;
    }
}

} // namespace
