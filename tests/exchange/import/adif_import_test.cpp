#include "exchange/import/adif_import.h"
#include "support/qt_printers.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

const QStringList kModos{"SSB", "CW", "AM", "FM", "RTTY", "PSK", "ROS", "SSTV", "FT4", "FT8", "DVOICE", "OTRO"};

struct Lectura
{
    QList<QStringList> filas;
    ResultadoLectura resultado;
};

Lectura lee(const QByteArray &bytes)
{
    Lectura l;
    l.resultado = leeAdif(decodificaImportacion(bytes), kModos, [&l](const QStringList &c) { l.filas << c; });
    return l;
}

Lectura lee(const char *utf8)
{
    return lee(QByteArray(utf8));
}

const char *const kQso = "<CALL:6>EA1ABC <QSO_DATE:8>20230115 <TIME_ON:4>1230 <BAND:3>20M <MODE:3>SSB ";

TEST(AdifImport, ReadsEveryFieldIntoItsPreviewColumn)
{
    const Lectura l = lee("Cabecera <PROGRAMID:4>TEST\r\n<EOH>\r\n"
                          "<call:6>ea1abc <qso_date:8>20230115 <time_on:6>123045 <band:3>20m <mode:2>cw "
                          "<rst_sent:3>599 <rst_rcvd:3>579 <operator:4>pepe <qsl_sent:1>Y <qsl_rcvd:1>n "
                          "<qsl_sent_via:1>b <eqsl_qsl_rcvd:1>Y <eqsl_qsl_sent:1>N <name:4>juan "
                          "<address:11>calle mayor <country:5>spain <gridsquare:6>in80do <email:5>a@b.c "
                          "<qsl_via:6>ea1xyz <comment:7>hola: y <freq:6>14.025 <eor>\r\n");
    ASSERT_TRUE(l.resultado.errores.isEmpty()) << l.resultado.errores.join('\n').toStdString();
    ASSERT_EQ(l.filas.size(), 1);
    EXPECT_EQ(l.filas[0], (QStringList{"SI", "EA1ABC", "2023/01/15", "12:30", "20M", "CW", "599", "579", "PEPE", "Y",
                                       "N", "Bureau", "Y", "N", "JUAN", "CALLE MAYOR", "SPAIN", "IN80DO", "A@B.C",
                                       "EA1XYZ", "HOLA: Y", "14.025"}));
    EXPECT_EQ(l.resultado.total, 1);
}

TEST(AdifImport, AbsentFieldsTakeTheirDefaults)
{
    const Lectura l = lee("<EOH><CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>40M <MODE:3>SSB <EOR>");
    ASSERT_EQ(l.filas.size(), 1);
    EXPECT_EQ(l.filas[0], (QStringList{"SI", "K1AB", "2023/01/15", "00:00", "40M", "SSB", "", "", "", "N", "N", "",
                                       "N", "N", "", "", "", "", "", "", "", ""}));
}

TEST(AdifImport, HeaderDecidesWhereRecordsBegin)
{
    const QString qso = QString::fromLatin1(kQso);
    EXPECT_EQ(lee(QByteArray("Log\n<EOH>\n") + kQso + "<EOR>\n").filas.size(), 1);
    // A file that begins with a tag has no header.
    EXPECT_EQ(lee(QByteArray(kQso) + "<EOR>\n" + kQso + "<EOR>").filas.size(), 2);
    // A header without its end imports nothing.
    const Lectura sinFin = lee(QByteArray("Log de prueba\n") + kQso + "<EOR>\n");
    EXPECT_TRUE(sinFin.filas.isEmpty());
    EXPECT_EQ(sinFin.resultado.total, 0);
    // Text after the last record is not read.
    EXPECT_EQ(lee(QByteArray("<EOH>") + kQso + "<EOR><CALL:4>K1AB").filas.size(), 1);
}

TEST(AdifImport, AccentedNamesReadRightInEveryEncoding)
{
    const QString texto = QString::fromUtf8("<EOH>") + QString::fromLatin1(kQso) + QString::fromUtf8("<NAME:4>José <EOR>");
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    const QByteArray utf16Bytes = QByteArray("\xFF\xFE", 2) + QByteArray(utf16(texto));
    const struct
    {
        const char *caso;
        QByteArray bytes;
    } casos[] = {
        {"Windows-1252", QByteArray(kQso).prepend("<EOH>") + "<NAME:4>Jos\xE9 <EOR>"},
        {"UTF-8", texto.toUtf8()},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + texto.toUtf8()},
        {"UTF-16", utf16Bytes},
        {"UTF-8, length in bytes", QByteArray(kQso).prepend("<EOH>") + "<NAME:5>Jos\xC3\xA9 <EOR>"},
        {"UTF-8, length in characters", QByteArray(kQso).prepend("<EOH>") + "<NAME:4>Jos\xC3\xA9 <EOR>"},
    };
    for (const auto &c : casos) {
        const Lectura l = lee(c.bytes);
        ASSERT_EQ(l.filas.size(), 1) << c.caso;
        EXPECT_EQ(l.filas[0][14], QString::fromUtf8("JOSÉ")) << c.caso;
    }
}

TEST(AdifImport, RefusedRecordsAreListedByTheirNumberInTheFile)
{
    const struct
    {
        const char *registro;
        const char *campo; // empty: read
    } casos[] = {
        {"<QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB", "CALL"},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M", "MODE"},
        {"<CALL:4>K1AB <BAND:3>20M <MODE:3>SSB", "QSO_DATE"},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <MODE:3>SSB", "BAND"},
        {"<CALL:4>K1AB <QSO_DATE:8>20230230 <BAND:3>20M <MODE:3>SSB", "QSO_DATE"},
        {"<CALL:4>K1AB <QSO_DATE:6>230115 <BAND:3>20M <MODE:3>SSB", "QSO_DATE"},
        {"<CALL:4>K1AB <QSO_DATE:8>2023011X <BAND:3>20M <MODE:3>SSB", "QSO_DATE"},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <TIME_ON:4>2460 <BAND:3>20M <MODE:3>SSB", "TIME_ON"},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <TIME_ON:5>12301 <BAND:3>20M <MODE:3>SSB", "TIME_ON"},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <TIME_ON:6> 93000 <BAND:3>20M <MODE:3>SSB", ""},
        {"<CALL:0> <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB", "CALL"},
        {"<CALL:2>   <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB", "CALL"},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB <NAME:x>AL", "NAME"},
        // Lengths that end a value inside the next tag or value, or inside the record's end.
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB <NAME:5>AL <COMMENT:2>HI", "NAME"},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB <NAME:11>AL <QTH:2>XY", "NAME"},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB <COMMENT:5>HI", "COMMENT"},
        // "<", ">" and ":" inside values are text.
        {"<CALL:4>K1:B <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB", ""},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:4>S:SB", ""},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB <RST_SENT:3>5:9", ""},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB <COMMENT:3>a>b", ""},
        {"<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB <COMMENT:15>see <EOR> <EOH>", ""},
    };
    for (const auto &c : casos) {
        // The record sits second in its file, after a good one on the same line.
        const Lectura l = lee(QByteArray("<EOH>") + kQso + "<EOR>" + c.registro + " <EOR>\r\n");
        EXPECT_EQ(l.resultado.total, 2) << c.registro;
        if (*c.campo == 0) {
            EXPECT_EQ(l.filas.size(), 2) << c.registro;
            EXPECT_TRUE(l.resultado.errores.isEmpty()) << c.registro;
        } else {
            EXPECT_EQ(l.filas.size(), 1) << c.registro;
            EXPECT_EQ(l.resultado.errores,
                      QStringList{QString("Hay un error en el QSO 2 campo %1, este contacto no se procesa.").arg(c.campo)})
                << c.registro;
        }
    }
    EXPECT_EQ(lee(QByteArray("<EOH><CALL:4>K1AB <QSO_DATE:8>20230115 <TIME_ON:6> 93000 <BAND:3>20M <MODE:3>SSB <EOR>"))
                  .filas.value(0)
                  .value(3),
              "09:30");
}

TEST(AdifImport, MarksInsideValuesAreTextInEveryField)
{
    // Each field the import takes, holding "<", ">" and ":"; the tags inside
    // the values are no fields, and the "<EOR>" in the comment ends no record.
    const Lectura l = lee("Exportado por otro <PROGRAMID:6>LogHX <EOH>\r\n"
                          "<COMMENT:22>ver <CALL:4>FAKE <EOR> <call:6>ea1:<> <qso_date:8>20230115 "
                          "<time_on:4>1230 <band:4>20m> <mode:5>c<w:> <rst_sent:4><59> <rst_rcvd:4>5:7> "
                          "<operator:5>p<e>: <qsl_sent:2>Y> <qsl_rcvd:2><N <qsl_sent_via:2>B: <eqsl_qsl_rcvd:2>Y< "
                          "<eqsl_qsl_sent:2>:N <name:25>JOEL LIBURD (TEL:869-660- <address:8>C/ 1 <A> "
                          "<country:5>ES:<> <gridsquare:7>IN80:<> <email:8>a<b>@c:d <qsl_via:5><EA1> "
                          "<freq:7>14:074< <eor>\r\n"
                          "<CALL:6>EA1ABC <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB "
                          "<COMMENT:13>73 <3 TNX >>> <EOR>\r\n"
                          "<CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:3>SSB "
                          "<COMMENT:10>PWR > 100W <EOR>\r\n");
    ASSERT_TRUE(l.resultado.errores.isEmpty()) << l.resultado.errores.join('\n').toStdString();
    EXPECT_EQ(l.resultado.total, 3);
    ASSERT_EQ(l.filas.size(), 3);
    EXPECT_EQ(l.filas[0], (QStringList{"SI", "EA1:<>", "2023/01/15", "12:30", "20M>", "C<W:>", "<59>", "5:7>",
                                       "P<E>:", "Y>", "<N", "B:", "Y<", ":N", "JOEL LIBURD (TEL:869-660-", "C/ 1 <A>",
                                       "ES:<>", "IN80:<>", "A<B>@C:D", "<EA1>", "VER <CALL:4>FAKE <EOR>", "14:074<"}));
    EXPECT_EQ(l.filas[1][20], "73 <3 TNX >>>");
    EXPECT_EQ(l.filas[2][20], "PWR > 100W");
}

TEST(AdifImport, QslRouteAndSubmode)
{
    const struct
    {
        const char *campos;
        int columna;
        const char *valor;
    } casos[] = {
        {"<QSL_SENT_VIA:1>d", 11, "Directa"}, {"<QSL_SENT_VIA:1>B", 11, "Bureau"},
        {"<QSL_SENT_VIA:1>U", 11, "Eurao"},   {"<QSL_SENT_VIA:1>E", 11, "Digital"},
        {"<QSL_SENT_VIA:1>M", 11, "M"},       {"", 11, ""},
        // SUBMODE names the mode when it is one of the log book's modes.
        {"<SUBMODE:3>FT4", 5, "FT4"},         {"<SUBMODE:3>USB", 5, "SSB"},
        {"<SUBMODE:5>PSK31", 5, "SSB"},       {"<SUBMODE:x>FT4", 5, "SSB"},
    };
    for (const auto &c : casos) {
        const Lectura l = lee(QByteArray("<EOH>") + kQso + c.campos + " <EOR>");
        ASSERT_EQ(l.filas.size(), 1) << c.campos;
        EXPECT_EQ(l.filas[0][c.columna], QString::fromUtf8(c.valor)) << c.campos;
    }
    const Lectura ft4 = lee("<EOH><CALL:4>K1AB <QSO_DATE:8>20230115 <BAND:3>20M <MODE:4>MFSK <SUBMODE:3>FT4 <EOR>");
    EXPECT_EQ(ft4.filas.value(0).value(5), "FT4");
}

TEST(AdifImport, BandModeAndFrequencyAreThoseTheRecordCarries)
{
    const struct
    {
        const char *campos;
        const char *banda, *modo, *frecuencia; // banda empty: refused
    } casos[] = {
        {"<BAND:2>6m <MODE:4>MFSK <SUBMODE:3>Q65 <FREQ:9>50.275000", "6M", "Q65", "50.275000"},
        {"<BAND:2>2m <MODE:6>MSK144 <FREQ:7>144.360", "2M", "MSK144", "144.360"},
        {"<BAND:3>40m <MODE:4>MFSK <SUBMODE:3>JS8 <FREQ:8>7.078000", "40M", "JS8", "7.078000"},
        {"<BAND:4>630m <MODE:4>WSPR <FREQ:8>0.474200", "630M", "WSPR", "0.474200"},
        {"<BAND:5>2190m <MODE:2>CW <FREQ:8>0.137500", "2190M", "CW", "0.137500"},
        {"<MODE:3>FT8 <FREQ:9>14.074000", "20M", "FT8", "14.074000"},
        {"<BAND:0> <MODE:3>FT8 <FREQ:8>7.074000", "40M", "FT8", "7.074000"},
        {"<MODE:4>WSPR <FREQ:8>0.474200", "", "", ""},
    };
    for (const auto &c : casos) {
        const Lectura l = lee(QByteArray("<EOH><CALL:4>K1AB <QSO_DATE:8>20230115 ") + c.campos + " <EOR>");
        if (*c.banda == 0) {
            EXPECT_EQ(l.resultado.errores,
                      QStringList{"Hay un error en el QSO 1 campo BAND, este contacto no se procesa."})
                << c.campos;
            continue;
        }
        ASSERT_EQ(l.filas.size(), 1) << c.campos;
        EXPECT_EQ(QStringList({l.filas[0][4], l.filas[0][5], l.filas[0][21]}),
                  QStringList({c.banda, c.modo, c.frecuencia}))
            << c.campos;
    }
}

TEST(AdifImport, LineBreaksInsideValuesReachThePreviewAsRead)
{
    const Lectura l = lee(QByteArray("<EOH>") + kQso + "<ADDRESS:13>Calle 1\r\nLeon <COMMENT:7>uno\ndos <EOR>");
    ASSERT_EQ(l.filas.size(), 1);
    EXPECT_EQ(l.filas[0][15], "CALLE 1\r\nLEON");
    EXPECT_EQ(l.filas[0][20], "UNO\nDOS");
}

} // namespace
