#include "core/geo/prefix_table.h"

#include "support/qstring_print.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

PrefixTable fixture()
{
    return PrefixTable::fromLines({
        "Spain:14:37:EU:40.32:3.43:-1.0:EA:EA;",
        "Spain again:99:99:EU:1:1:1:EAX:EA;",
        "Canary Islands:33:36:AF:28.32:15.85:0.0:EA8:EA8;",
        "United States:05:08:NA:37.60:91.87:5.0:K:K;",
        "Hawaii:31:61:OC:21.12:157.48:10.0:KH6: K H\t6 ;trailing text",
        "Belgium:14:27:EU:50.70:-4.85:-1.0:ON:on;",
        "Fed. Rep. of Germany:  14 : 2 8 :EU:51.00:-10.00:-1.0:DL:DL;",
        "Long:1:1:EU:1:1:1:LONG:ABCDEF;",
        "",
        "No closing semicolon:1:1:EU:1:1:1:NC:NC",
    });
}

TEST(PrefixTable, RowsFollowTheLinesWithFieldsCleaned)
{
    const PrefixTable t = fixture();
    const TextTable &g = t.table();
    EXPECT_EQ(g.RowCount(), 10);
    EXPECT_EQ(g.ColCount(), 9);
    EXPECT_EQ(g.Cells(0, 6), "Fed. Rep. of Germany");
    EXPECT_EQ(g.Cells(1, 6), "14");
    EXPECT_EQ(g.Cells(2, 6), "28");
    EXPECT_EQ(g.Cells(8, 4), "KH6");
    EXPECT_EQ(g.Cells(8, 9), "");
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(g.Cells(c, 8), "");
    EXPECT_EQ(PrefixTable::fromLines({}).table().RowCount(), 1);
}

TEST(PrefixTable, LongestPrefixFirstThenFileOrderIgnoringCase)
{
    const PrefixTable t = fixture();
    struct Case {
        const char *call;
        const char *prefijo, *nombre;
    };
    const Case cases[] = {
        {"ea8zzz", "EA8", "Canary Islands"}, {"EA1ABC", "EA", "Spain"},
        {"KH6ZZ", "KH6", "Hawaii"},          {"K1ZZZ", "K", "United States"},
        {"EA8/ON4ZZ", "EA8", "Canary Islands"}, {"ON4ZZ", "on", "Belgium"},
        {"k", "K", "United States"},
    };
    for (const Case &c : cases) {
        const DatosPrefijoResult r = t.DatosPrefijo(QString::fromLatin1(c.call));
        EXPECT_TRUE(r.error.isEmpty()) << c.call;
        EXPECT_EQ(r.datos.prefijo, QString::fromLatin1(c.prefijo)) << c.call;
        EXPECT_EQ(r.datos.nombre, QString::fromLatin1(c.nombre)) << c.call;
    }
}

TEST(PrefixTable, NoMatchGivesEmptyRecord)
{
    const PrefixTable t = fixture();
    for (const char *call : {">>", "ABCDEFG", "NC1AA", "X"}) {
        const DatosPrefijoResult r = t.DatosPrefijo(QString::fromLatin1(call));
        EXPECT_TRUE(r.error.isEmpty()) << call;
        EXPECT_TRUE(r.datos.prefijo.isEmpty() && r.datos.nombre.isEmpty() && r.datos.dxcc.isEmpty()
                    && r.datos.locator.isEmpty() && r.datos.huso.isEmpty())
            << call;
        EXPECT_EQ(t.findPrefixRow(QString::fromLatin1(call)), -1) << call;
    }
}

TEST(PrefixTable, RecordFieldsWithSignsTurnedEastPositive)
{
    const datosindi d = fixture().DatosPrefijo("EA4ZZ").datos;
    EXPECT_EQ(d.cq, "14");
    EXPECT_EQ(d.itu, "37");
    EXPECT_EQ(d.conti, "EU");
    EXPECT_EQ(d.dxcc, "EA");
    EXPECT_EQ(d.lati, "40.32");
    EXPECT_EQ(d.longi, "-3.43");
    EXPECT_EQ(d.huso, "1.0");
    EXPECT_EQ(d.locator, "IN80gh");
    EXPECT_EQ(fixture().DatosPrefijo("EA8AA").datos.huso, "-0.0");
}

TEST(PrefixTable, SignInversion)
{
    const std::pair<const char *, const char *> cases[] = {
        {"3.7", "-3.7"}, {"-5.9", "5.9"}, {"-1", "1"}, {"0", "-0"}, {"", "-"}, {"5-", "5"}};
    for (auto [in, out] : cases)
        EXPECT_EQ(invertSign(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(PrefixTable, BadPositionCellsGiveTheMessageWithRowAndValue)
{
    QStringList lines;
    for (int i = 0; i < 17; ++i)
        lines << QStringLiteral("Filler:1:1:EU:1:1:0:F%1:F%1;").arg(i);
    lines << "Bad latitude:14:37:EU:4x.1:3.43:-1.0:BL:BL;"
          << "Bad longitude:14:37:EU:40.32:abc:-1.0:BO:BO;"
          << "Padded:14:37:EU:\t40.5\t:3.5:-1.0:PD:PD;";
    const PrefixTable t = PrefixTable::fromLines(lines);

    const DatosPrefijoResult lat = t.DatosPrefijo("BL1ZZ");
    EXPECT_EQ(lat.error, QString::fromUtf8("Latitud inválida en Form2.StringGrid1 fila 17: '4x.1'"));
    EXPECT_TRUE(lat.datos.nombre.isEmpty());
    EXPECT_EQ(t.DatosPrefijo("BO1ZZ").error,
              QString::fromUtf8("Longitud inválida en Form2.StringGrid1 fila 18: '-abc'"));
    EXPECT_EQ(t.DatosPrefijo("PD1ZZ").datos.lati, "40.5");

    // The raw form gives the cells as stored and checks nothing.
    const datosindi raw = t.DatosPrefijoRaw("BL1ZZ");
    EXPECT_EQ(raw.lati, "4x.1");
    EXPECT_EQ(raw.longi, "3.43");
    EXPECT_EQ(raw.huso, "-1.0");
    EXPECT_EQ(raw.dxcc, "BL");
    EXPECT_EQ(raw.conti, "EU");
    EXPECT_EQ(raw.cq, "14");
    EXPECT_EQ(raw.itu, "37");
    EXPECT_TRUE(raw.locator.isEmpty());
}

// The lookup as a plain scan: candidates of 5 down to 1 leading characters,
// each compared with every prefix cell from the top, letter case ignored.
int scanForPrefix(const PrefixTable &t, const QString &callsign)
{
    for (int n = 5; n >= 1; --n) {
        const QString candidate = callsign.left(n);
        for (int row = 0; row < t.table().RowCount(); ++row)
            if (QString::compare(t.table().Cells(8, row), candidate, Qt::CaseInsensitive) == 0)
                return row;
    }
    return -1;
}

TEST(PrefixTable, IndexAnswersAsAScanOfTheTable)
{
    const PrefixTable t = PrefixTable::fromLines({
        "A:1:1:EU:1:1:0:A:EA;", "B:1:1:EU:1:1:0:B:ea;", "C:1:1:EU:1:1:0:C:EA8;", "D:1:1:EU:1:1:0:D:EA8/O;",
        "E:1:1:EU:1:1:0:E:K;", "F:1:1:EU:1:1:0:F:KH6;", "G:1:1:EU:1:1:0:G:kh6;", "H:1:1:EU:1:1:0:H:KH6ZZZ;",
        "I:1:1:EU:1:1:0:I:3D2;", "J:1:1:EU:1:1:0:J:3d2c;", QString::fromUtf8("K:1:1:EU:1:1:0:K:ÑA;"),
        "L:1:1:EU:1:1:0:L:9;", "M:1:1:EU:1:1:0:M:VP2E;", "N:1:1:EU:1:1:0:N:VP2EZ;",
    });
    const QString pieces[] = {"EA", "ea", "8", "/", "O", "N4", "K", "H", "h6", "6", "ZZ", "3D", "2c", "C",
                              QString::fromUtf8("ñ"), "A", "9", "VP", "2E", "z", "X"};
    QRandomGenerator rng(4);
    for (int i = 0; i < 20000; ++i) {
        QString call;
        for (int k = int(rng.bounded(1, 5)); k > 0; --k)
            call += pieces[rng.bounded(int(std::size(pieces)))];
        ASSERT_EQ(t.findPrefixRow(call), scanForPrefix(t, call)) << call.toStdString();
    }
}

TEST(PrefixTable, NameLookupIgnoresCaseAndBlanksFirstRowWins)
{
    const PrefixTable t = fixture();
    EXPECT_EQ(t.findNameRow("SPAIN"), 0);
    EXPECT_EQ(t.findNameRow("fed. rep. of germany"), 6);
    EXPECT_EQ(t.findNameRow("Fed.Rep.ofGermany"), 6);
    EXPECT_EQ(t.findNameRow("FED.REP.OF"), -1);
}

} // namespace
