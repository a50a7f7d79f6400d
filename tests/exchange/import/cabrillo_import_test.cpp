#include "exchange/import/cabrillo_import.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct Lectura
{
    QList<QStringList> filas;
    ResultadoLectura resultado;
};

Lectura lee(const QString &texto)
{
    Lectura l;
    l.resultado = leeCabrillo(decodificaImportacion(texto.toUtf8()), [&l](const QStringList &c) { l.filas << c; });
    return l;
}

// The classic layout: frequency at 6, mode at 12, date at 15, time at 26, own
// call at 31, sent at 45, worked call at 56, received at 70.
const char *const kAlineada = "QSO: 14000 PH 2023-05-01 1205 EA1ABC        59  001    EA3XYZ        59  002  ";

TEST(CabrilloImport, ReadsQsoLinesByTheirParts)
{
    const struct
    {
        const char *linea;
        QStringList celdas; // columns 1 to 8
    } casos[] = {
        {kAlineada, {"EA3XYZ", "2023/05/01", "12:05", "20M", "SSB", "59 001", "59 002", "EA1ABC"}},
        {"QSO:  14000  PH   2023-05-01   1205 EA1ABC 59 001 EA3XYZ 59 002",
         {"EA3XYZ", "2023/05/01", "12:05", "20M", "SSB", "59 001", "59 002", "EA1ABC"}},
        {"QSO: 14000 CW 2023-05-01 1205 EA1ABC 599 001 VP2E/EA3XYZABC 599 002",
         {"VP2E/EA3XYZABC", "2023/05/01", "12:05", "20M", "CW", "599 001", "599 002", "EA1ABC"}},
        // A transmitter number after the received exchange.
        {"QSO: 7012 CW 2023-05-01 1205 EA1ABC 599 001 EA3XYZ 599 002 1",
         {"EA3XYZ", "2023/05/01", "12:05", "40M", "CW", "599 001", "599 002", "EA1ABC"}},
        {"qso: 3500 ry 2023-05-01 0001 ea1abc 599 ea3xyz 599",
         {"EA3XYZ", "2023/05/01", "00:01", "80M", "RTTY", "599", "599", "EA1ABC"}},
        {"QSO: 50 PS 2023-05-01 2359 EA1ABC 599 F5AB 599", {"F5AB", "2023/05/01", "23:59", "6M", "PSK", "599", "599", "EA1ABC"}},
        {"QSO: 222 DG 2023-05-01 1205 EA1ABC 599 F5AB 599", {"F5AB", "2023/05/01", "12:05", "222", "DG", "599", "599", "EA1ABC"}},
        // Halves that differ are read at the fixed columns.
        {"QSO: 14000 PH 2023-05-01 1205 EA1ABC        59  001    EA3XYZ        59 1 MAD  ",
         {"EA3XYZ", "2023/05/01", "12:05", "20M", "SSB", "59  001    ", "59 1 MAD  ", "EA1ABC"}},
    };
    for (const auto &c : casos) {
        const Lectura l = lee(QString::fromLatin1(c.linea));
        ASSERT_EQ(l.filas.size(), 1) << c.linea;
        EXPECT_TRUE(l.resultado.errores.isEmpty()) << c.linea;
        EXPECT_EQ(l.filas[0], QStringList{"SI"} + c.celdas) << c.linea;
    }
}

TEST(CabrilloImport, LinesWithoutARealDateTimeOrCallAreListed)
{
    const Lectura l = lee("START-OF-LOG: 3.0\r\n"
                          "CALLSIGN: EA1ABC\r\n"
                          "QSO: 14000 PH 2023-02-30 1205 EA1ABC 59 EA3XYZ 59\r\n"
                          "QSO: 14000 PH 2023-05-01 2460 EA1ABC 59 EA3XYZ 59\r\n"
                          "QSO: 14000 PH 2023/05/01 1205 EA1ABC 59 EA3XYZ 59\r\n"
                          "QSO:\r\n"
                          + QString::fromLatin1(kAlineada) + "\r\nEND-OF-LOG:\r\n");
    EXPECT_EQ(l.resultado.total, 5);
    EXPECT_EQ(l.filas.size(), 1);
    EXPECT_EQ(l.resultado.errores,
              (QStringList{QString::fromUtf8("Hay un error en la línea 3 campo FECHA, este contacto no se procesa."),
                           QString::fromUtf8("Hay un error en la línea 4 campo HORA, este contacto no se procesa."),
                           QString::fromUtf8("Hay un error en la línea 5 campo FECHA, este contacto no se procesa."),
                           QString::fromUtf8("Hay un error en la línea 6 campo FECHA, este contacto no se procesa.")}));
}

TEST(CabrilloImport, FrequencyGivesTheBand)
{
    const struct
    {
        const char *frecuencia;
        const char *banda;
    } casos[] = {
        {"1800", "160M"},   {"3500", "80M"},   {"5000", "60M"},   {"5355", "60M"}, {"7000", "40M"},
        {"10000", "30M"},   {"14000", "20M"},  {"18900", "17M"},  {"21000", "15M"}, {"24900", "12M"},
        {"27000", "11M"},   {"28000", "10M"},  {"50", "6M"},      {"70", "4M"},    {"144", "2M"},
        {"432", "70CM"},    {"7012", "40M"},   {"14250", "20M"},  {"28450", "10M"}, {"145500", "2M"},
        {"1296000", "23CM"}, {"6000", "6000"}, {"222", "222"},    {"902", "902"},  {"2.3G", "2.3G"},
        {"LIGHT", "LIGHT"}, {"23CM", "23CM"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(bandaCabrillo(c.frecuencia), c.banda) << c.frecuencia;
}

} // namespace
