#include "exchange/export/adif_export.h"
#include "exchange/export/cabrillo_export.h"
#include "exchange/export/csv_export.h"
#include "platform/grid_model.h"
#include "platform/text_decode.h"
#include "support/qt_printers.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The index of each heading is its column number, e.g. 1 call, 5 mode, 16 Via, 19 name, 20 to 22
// address, 29 frequency.
const QStringList kCabeceras{"Numeral", "Distintivo", "UTC", "Fecha", "Banda", "Modo", "RST E.", "RST R.", "DXCC",
                             "Cont.", "CQ", "ITU", "Operador", "Unix", "QSL E.", "QSL R.", "Via", "eQSL E.",
                             "eQSL R.", "Nombre", "Direccion 1", "Direccion 2", "CP", "Pais", "Locator", "Email",
                             "QSL Info", "Comentarios", "Diplomas", "Frecuencia"};

// A plain log: a colon, a semicolon and double quotes in values, a formula-like
// comment, an empty frequency, a band outside the frequency format's list.
const QList<QStringList> kLlano{
    {"00001", "EA4XYZ", "10:07", "2024/03/05", "40M", "SSB", "59", "57", "281", "EU", "14", "37", "LUIS",
     "1709633220", "Y", "N", "Email", "N", "Y", "Juan", "Calle: Mayor 1", "Madrid", "28001", "Spain", "IN80DO",
     "a@b.es", "EA4QSL", "hola: que tal", "DME+", "7.042"},
    {"00002", "F5ABC", "11:30", "2024/03/06", "20M", "CW", "599", "599", "227", "EU", "14", "27", "PEPE",
     "1709724600", "N", "N", "Buro", "N", "N", "Jean; \"Pierre\"", "", "", "", "France", "JN18", "", "", "=1+2", "",
     ""},
    {"00003", "K1AB", "23:59", "2024/03/07", "1,25M", "FM", "-10", "+05", "291", "NA", "5", "8", "LUIS",
     "1709855940", "N", "Y", "Directa", "Y", "N", "", "", "", "", "", "", "", "", "@dos\\nlineas", "", "222.100"},
};

// A contest log: long exchanges and calls, several modes.
const QList<QStringList> kConcurso{
    {"00001", "EA4XYZ", "10:07", "2024/03/05", "40M", "SSB", "59 001", "59 123", "281"},
    {"00002", "VP2E/EA3XYZABC", "10:08", "2024/03/05", "20M", "CW", "599 002 MADRID", "599 045"},
    {"00003", "F5ABC", "10:09", "2024/03/05", "17M", "FT8", "-10 003", "-12 004"},
    {"00004", "I1XX", "10:10", "2024/03/05", "23CM", "RTTY", "599 004", "599 1234567"},
};

struct Log
{
    // Holds the QSO rows plus two more, for the headings and the ">>" end row.
    explicit Log(const QList<QStringList> &filas)
        : model(30, int(filas.size()) + 2)
    {
        model.SetRowCells(0, kCabeceras);
        for (int r = 0; r < filas.size(); ++r)
            model.SetRowCells(r + 1, filas[r]);
        model.SetCells(0, int(filas.size()) + 1, ">>");
    }
    // Excludes the headings and the end row: three QSOs make 5 rows and give 1 to 3.
    RangoExportacion todo() const { return {1, model.RowCount() - 2}; }
    GridModel model;
};

QString dorado(const char *nombre)
{
    QFile f(QString(KJZ_TEST_FIXTURES) + "/exchange/export/" + nombre);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    // Carriage returns are removed and the last character, the file's final line break, is
    // dropped. The comparison therefore ignores line endings.
    return QString::fromUtf8(f.readAll()).remove(u'\r').chopped(1);
}

DatosCabrillo concurso()
{
    DatosCabrillo d;
    d.indicativo = "EA1ABC";
    d.concurso = true;
    d.club = "Tervalia";
    d.nombreConcurso = "Concurso de prueba";
    d.banda = "40M";
    d.multioperador = true;
    d.transmisor = "ONE";
    d.estacion = "No utilizar";
    d.potencia = "LOW";
    d.modo = "MIXED";
    d.puntos = "10";
    d.multiplicadores = "3";
    d.fc = 1.5;
    d.operadores = {"A", "B", "C"};
    d.nombre = "Ana";
    d.direccion = "Calle 1";
    d.provincia = "Leon";
    d.codigoPostal = "24001";
    d.pais = "Spain";
    d.soapbox = "Buen concurso";
    d.version = " 1.0.0.1";
    return d;
}

TEST(LogExport, AdifOfAPlainLog)
{
    const Log log(kLlano);
    // The export time is given as text, so the output does not depend on the clock.
    const CabeceraAdif c{" 1.0.0.1", "EA1ABC", "12/12/2026 21:00:00", "EA1ABC"};
    const QString adif = generaAdif(log.model, log.todo(), c);
    // A comment's line break goes out as ADIF's CR LF; the file's own lines end in LF.
    EXPECT_TRUE(adif.contains("<COMMENT:12>@dos\r\nlineas <FREQ:7>222.100 <EOR>")) << adif.toStdString();
    EXPECT_EQ(QString(adif).remove(u'\r'), dorado("plain.adi"));
}

TEST(LogExport, CabrilloOfAPlainLogHasNoContestLines)
{
    const Log log(kLlano);
    DatosCabrillo d = concurso();
    d.concurso = false;
    d.modo = "SSB";
    d.operadores = {"LUIS"};
    // The range 1 to 1 takes only the first QSO.
    EXPECT_EQ(generaCabrillo(log.model, {1, 1}, d), dorado("plain.log"));
}

TEST(LogExport, CabrilloOfAContestLog)
{
    const Log log(kConcurso);
    EXPECT_EQ(generaCabrillo(log.model, log.todo(), concurso()), dorado("contest.log"));
}

TEST(LogExport, CsvOfTheVisibleColumns)
{
    const Log log(kLlano);
    QList<int> columnas;
    // Leaves out UTC (2) and Unix (13), as when those columns are hidden.
    for (int c = 0; c < 30; ++c)
        if (c != 2 && c != 13)
            columnas << c;
    EXPECT_EQ(generaCsv(log.model, log.todo(), columnas), dorado("plain.csv"));
}

TEST(LogExport, RangeOfRows)
{
    // A 10-row grid gives the whole range 1 to 8. Unreadable, incomplete or reversed text gives
    // the whole range. A start below 1 becomes 1 and an end past 8 becomes 8. "9-12" keeps a start
    // past the end (9 to 8), which selects nothing.
    const struct
    {
        const char *texto;
        int desde, hasta;
    } casos[] = {
        {"3-5", 3, 5}, {"0-2", 1, 2}, {"5-3", 1, 8},  {"abc", 1, 8}, {"", 1, 8},   {"4", 1, 8},
        {"6-20", 6, 8}, {"2-", 1, 8},  {"-3", 1, 8},  {"00-1", 1, 1}, {"9-12", 9, 8}, {"1-1", 1, 1},
    };
    for (const auto &c : casos) {
        const RangoExportacion r = rangoExportacion(c.texto, 10);
        EXPECT_EQ(r.desde, c.desde) << c.texto;
        EXPECT_EQ(r.hasta, c.hasta) << c.texto;
    }
    EXPECT_EQ(rangoSinBlancos(" 3 - 5 "), "3-5");
}

TEST(LogExport, FieldRules)
{
    // A comma becomes a point, and "7074" becomes 7.074. Text that is not a number gives an empty
    // frequency.
    EXPECT_EQ(frecuenciaAdif("2M", "144,300"), "144.300");
    EXPECT_EQ(frecuenciaAdif("20M", "14.074"), "14.074");
    EXPECT_EQ(frecuenciaAdif("40M", "7074"), "7.074");
    EXPECT_EQ(frecuenciaAdif("40M", ""), "");
    EXPECT_EQ(frecuenciaAdif("1,25M", "222.100"), "222.100");
    EXPECT_EQ(frecuenciaAdif("1,25M", "abc"), "");
    for (const char *via : {"Directa", "En Mano"})
        EXPECT_EQ(viaQslAdif(via), "D");
    EXPECT_EQ(viaQslAdif("Bureau"), "B");
    EXPECT_EQ(viaQslAdif("Eurao"), "U");
    EXPECT_EQ(viaQslAdif("Digital"), "E");
    EXPECT_EQ(viaQslAdif("Email"), "E");
    // A route with no ADIF code, such as Buro, goes unchanged.
    EXPECT_EQ(viaQslAdif("Buro"), "Buro");

    EXPECT_EQ(PadRight("EA1", 5), "EA1  ");
    // PadRight only pads and never cuts a longer text.
    EXPECT_EQ(PadRight("EA1ABCDEF", 5), "EA1ABCDEF");
    const struct
    {
        const char *modo, *qso, *categoria;
    } modos[] = {{"SSB", "PH", "SSB"}, {"AM", "PH", "SSB"},   {"CW", "CW", "CW"},   {"FM", "FM", "FM"},
                 {"RTTY", "RY", "RTTY"}, {"PSK", "DG", "DIGI"}, {"FT8", "DG", "DIGI"}, {"FT4", "DG", "DIGI"},
                 {"ROS", "DG", "DIGI"}, {"MIXED", "DG", "MIXED"}};
    for (const auto &m : modos) {
        EXPECT_EQ(modoQsoCabrillo(m.modo), m.qso) << m.modo;
        EXPECT_EQ(categoriaModo(m.modo), m.categoria) << m.modo;
    }
    // Points times multipliers times the factor, where 0 counts as 1. 5 x 1 x 0.5 = 2.5 rounds to
    // 3, and -2.5 rounds to -3. Text that is not an integer gives 0.
    EXPECT_EQ(puntuacionReclamada("10", "3", 0), 30);
    EXPECT_EQ(puntuacionReclamada("10", "3", 1.5), 45);
    EXPECT_EQ(puntuacionReclamada("5", "1", 0.5), 3);
    EXPECT_EQ(puntuacionReclamada("-5", "1", 0.5), -3);
    EXPECT_EQ(puntuacionReclamada("10.5", "3", 0), 0);
    EXPECT_EQ(puntuacionReclamada("--", "3", 0), 0);

    // A cell starting with =, +, @ or a lone - gets a leading quote, but numbers such as -10, +05
    // and -12.5 stay. Semicolons and double quotes are removed.
    const struct
    {
        const char *valor, *csv;
    } csv[] = {{"=1+2", "'=1+2"},       {"+34 600", "'+34 600"}, {"-10", "-10"},  {"+05", "+05"},
               {"-12.5", "-12.5"},      {"@SUM(A1)", "'@SUM(A1)"}, {"-", "'-"},   {"a;b\"c", "abc"},
               {"=\"x\";", "'=x"},      {"EA1ABC", "EA1ABC"},    {"", ""}};
    for (const auto &c : csv)
        EXPECT_EQ(valorCsv(QString::fromUtf8(c.valor)), QString::fromUtf8(c.csv)) << c.valor;
}

TEST(LogExport, AdifLengthsCountWhatWindows1252Holds)
{
    QStringList fila(30);
    fila[1] = "EA4XYZ";
    // Ω is not in Windows-1252 and becomes ?. The emoji, two UTF-16 units, becomes a single ?, so
    // the length is 12.
    fila[19] = QString::fromUtf8("José Ωmega 😀");
    const Log log({fila});
    const QString adif = generaAdif(log.model, log.todo(), {});
    EXPECT_TRUE(adif.contains(QString::fromUtf8("<NAME:12>José ?mega ? "))) << adif.toStdString();
}

TEST(LogExport, AdifWritesASubmodeAsItsModeAndSubmode)
{
    const struct
    {
        const char *modo;
        const char *campos; // between BAND and RST_SENT
    } casos[] = {
        {"FT4", "<MODE:4>MFSK <SUBMODE:3>FT4 "},
        {"Q65", "<MODE:4>MFSK <SUBMODE:3>Q65 "},
        {"JS8", "<MODE:4>MFSK <SUBMODE:3>JS8 "},
        {"FST4", "<MODE:4>MFSK <SUBMODE:4>FST4 "},
        {"FST4W", "<MODE:4>MFSK <SUBMODE:5>FST4W "},
        {"MFSK16", "<MODE:4>MFSK <SUBMODE:6>MFSK16 "},
        {"PSK31", "<MODE:3>PSK <SUBMODE:5>PSK31 "},
        {"USB", "<MODE:3>SSB <SUBMODE:3>USB "},
        {"DMR", "<MODE:12>DIGITALVOICE <SUBMODE:3>DMR "},
        // ADIF modes, and the log's own names that are none, go as they are.
        {"FT8", "<MODE:3>FT8 "},
        {"MSK144", "<MODE:6>MSK144 "},
        {"MFSK", "<MODE:4>MFSK "},
        {"SSB", "<MODE:3>SSB "},
        {"PSK", "<MODE:3>PSK "},
        {"DVOICE", "<MODE:6>DVOICE "},
        {"OTRO", "<MODE:4>OTRO "},
        {"", "<MODE:0> "},
    };
    for (const auto &c : casos) {
        QStringList fila(30);
        fila[1] = "EA4XYZ";
        fila[4] = "20M";
        fila[5] = c.modo;
        const Log log({fila});
        const QString adif = generaAdif(log.model, log.todo(), {});
        // The empty RST shows as <RST_SENT:0>, and an empty mode gives <MODE:0>.
        EXPECT_TRUE(adif.contains("<BAND:3>20M " + QString::fromLatin1(c.campos) + "<RST_SENT:0>"))
            << adif.toStdString();
    }
}

TEST(LogExport, AdifAddressJoinsOnlyTheFilledPartsTrimmed)
{
    const struct
    {
        const char *partes[3];
        const char *campo; // nullptr: no ADDRESS field
    } casos[] = {
        {{"", "", ""}, nullptr},
        {{"  ", " ", ""}, nullptr},
        {{"Calle 1", "Leon", "24001"}, "<ADDRESS:18>Calle 1 Leon 24001 "},
        {{" Calle 1 ", "", "Leon"}, "<ADDRESS:12>Calle 1 Leon "},
        {{"", "Madrid", ""}, "<ADDRESS:6>Madrid "},
        {{"Calle: 2", ":", "28001"}, "<ADDRESS:13>Calle 2 28001 "},
    };
    // Parts 20 to 22 are trimmed, blanks are dropped and the rest joined by spaces. Colons are
    // removed, so "Calle: 2", ":" and "28001" give "Calle 2 28001", 13 characters.
    for (const auto &c : casos) {
        QStringList fila(30);
        fila[1] = "EA4XYZ";
        for (int i = 0; i < 3; ++i)
            fila[20 + i] = c.partes[i];
        const Log log({fila});
        const QString adif = generaAdif(log.model, log.todo(), {});
        if (c.campo)
            EXPECT_TRUE(adif.contains(QString::fromLatin1(c.campo))) << adif.toStdString();
        else
            EXPECT_FALSE(adif.contains("<ADDRESS:")) << adif.toStdString();
    }
}

} // namespace
