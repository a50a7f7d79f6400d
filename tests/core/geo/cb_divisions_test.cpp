#include "core/geo/cb_divisions.h"
#include "core/geo/dx_cluster_list.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

PrefixTable entities()
{
    return PrefixTable::fromLines({
        "SPAIN:14:37:EU:40.32:3.43:-1.0:EA:EA;",
        "Canary Islands:33:36:AF:28.32:15.85:0.0:EA8:EA8;",
        "United States of America:05:08:NA:37.53:91.67:5.0:K:K;",
    });
}

TEST(CbDivisions, LoadRemovesBlanksAndTakesSixLocatorCharacters)
{
    const DivisionTable d = DivisionTable::fromLines({" 30 , Sp ain , EU ,IN80aa extra", "1,Italy,EU,JN61,x", "14,France"});
    const TextTable &g = d.table();
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(0, 0), "30");
    EXPECT_EQ(g.Cells(1, 0), "Spain");
    EXPECT_EQ(g.Cells(2, 0), "EU");
    EXPECT_EQ(g.Cells(3, 0), "IN80aa");
    EXPECT_EQ(g.Cells(3, 1), "JN61,x");
    EXPECT_EQ(g.Cells(1, 2), "France");
    EXPECT_EQ(g.Cells(3, 2), "");
    EXPECT_EQ(DivisionTable::fromLines({}).table().RowCount(), 1);
}

TEST(CbDivisions, NumeroDivision)
{
    const std::pair<const char *, int> cases[] = {
        {"30ZZ999", 30}, {"161ZZ001", 161}, {"1ZZ005", 1}, {"1234", 123}, {"EA1ZZZ", 0}, {"", 0}, {"9A1ZZ", 9}};
    for (auto [call, n] : cases)
        EXPECT_EQ(NumeroDivision(QString::fromLatin1(call)), n) << call;
}

TEST(CbDivisions, LastRowWinsAndEntityGivesZonesAndOffset)
{
    const DivisionTable d = DivisionTable::fromLines({"30,Portugal,EU,IM58", "30,Spain,EU,IN80"});
    const datosindi r = DatosDivisionCB("30ZZ999", d, entities());
    EXPECT_EQ(r.prefijo, "30");
    EXPECT_EQ(r.dxcc, "30");
    EXPECT_EQ(r.nombre, "Spain");
    EXPECT_EQ(r.conti, "EU");
    EXPECT_EQ(r.locator, "IN80");
    EXPECT_EQ(r.lati, "40.0208333333333");
    EXPECT_EQ(r.longi, "-3.95833333333333");
    EXPECT_EQ(r.itu, "37");
    EXPECT_EQ(r.cq, "14");
    EXPECT_EQ(r.huso, "1.0");
}

TEST(CbDivisions, UnknownDivisionsAndNamesWithBlanks)
{
    const DivisionTable d = DivisionTable::fromLines({"0,Nowhere,EU,JJ00", "33,Canary Islands,AF,IL18", "40,Italy,EU,JN6"});

    const datosindi letterFirst = DatosDivisionCB("EA1ZZZ", d, entities());
    EXPECT_EQ(letterFirst.prefijo, "0");
    EXPECT_EQ(letterFirst.nombre, "Nowhere");
    EXPECT_EQ(letterFirst.itu, "N/A");

    const datosindi unknown = DatosDivisionCB("77ZZ1", d, entities());
    EXPECT_EQ(unknown.nombre, "N/A");
    EXPECT_EQ(unknown.conti, "N/A");
    EXPECT_EQ(unknown.itu, "N/A");
    EXPECT_EQ(unknown.cq, "N/A");
    EXPECT_EQ(unknown.locator, "");
    EXPECT_EQ(unknown.lati, "0");
    EXPECT_EQ(unknown.longi, "0");
    EXPECT_EQ(unknown.huso, "");

    // "Canary Islands" loses its blank on load and still finds its entity.
    const datosindi canary = DatosDivisionCB("33AT1", d, entities());
    EXPECT_EQ(canary.nombre, "CanaryIslands");
    EXPECT_EQ(canary.itu, "36");
    EXPECT_EQ(canary.cq, "33");
    EXPECT_EQ(canary.huso, "-0.0");

    // A three-character locator places the division at 0, 0.
    const datosindi shortLocator = DatosDivisionCB("40ZZ", d, entities());
    EXPECT_EQ(shortLocator.lati, "0");
    EXPECT_EQ(shortLocator.longi, "0");
}

TEST(CbDivisions, NameWithBlanksFindsItsEntityWrittenEitherWay)
{
    const DivisionTable d = DivisionTable::fromLines({"2,United States of America,NA,FM18", "3,UnitedStates ofAmerica,NA,FM18"});
    for (const char *call : {"2AT100", "3AT100"}) {
        const datosindi r = DatosDivisionCB(call, d, entities());
        EXPECT_EQ(r.nombre, "UnitedStatesofAmerica") << call;
        EXPECT_EQ(r.cq, "05") << call;
        EXPECT_EQ(r.itu, "08") << call;
        EXPECT_EQ(r.huso, "-5.0") << call;
    }
}

TEST(CbDivisions, FirstRowOfIgnoresCase)
{
    const DivisionTable d = DivisionTable::fromLines({"1a,X,EU,JN61", "1A,Y,EU,JN61"});
    EXPECT_EQ(d.firstRowOf("1A"), 0);
    EXPECT_EQ(d.lastRowOf("1A"), 1);
    EXPECT_EQ(d.firstRowOf("2"), -1);
}

TEST(ClusterList, FieldsNeedTheirSemicolonAndAnEmptyRowEnds)
{
    const TextTable t = parseClusterList({"DXFUN; dxfun.com ;8000;", "NC7J;dxc.nc7j.com;7373", "bare"});
    EXPECT_EQ(t.RowCount(), 4);
    EXPECT_EQ(t.Cells(0, 0), "DXFUN");
    EXPECT_EQ(t.Cells(1, 0), " dxfun.com ");
    EXPECT_EQ(t.Cells(2, 0), "8000");
    EXPECT_EQ(t.Cells(1, 1), "dxc.nc7j.com");
    EXPECT_EQ(t.Cells(2, 1), "");
    EXPECT_EQ(t.Cells(0, 2), "");
    EXPECT_EQ(t.Cells(0, 3), "");
    EXPECT_EQ(parseClusterList({}).RowCount(), 1);
}

} // namespace
