#include "core/geo/cb_statistics.h"
#include "core/geo/dxcc_matrix.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// A log grid with only the cells a test fills; row 0 is the heading.
class FakeLog {
public:
    int addQso(const QString &call, const QString &band, const QString &mode, const QString &dxcc,
               bool qsl = false, bool eqsl = false)
    {
        const int row = ++lastRow_;
        cells_[{1, row}] = call;
        cells_[{4, row}] = band;
        cells_[{5, row}] = mode;
        cells_[{8, row}] = dxcc;
        cells_[{15, row}] = qsl ? "Y" : "N";
        cells_[{18, row}] = eqsl ? "Y" : "N";
        return row;
    }
    // Rows so far plus the end-marker row.
    int rowCount() const { return lastRow_ + 2; }
    LogCell reader() const
    {
        return [this](int col, int row) {
            if (col == 0 && row == lastRow_ + 1)
                return QStringLiteral(">>");
            const auto it = cells_.find({col, row});
            return it == cells_.end() ? QString() : it->second;
        };
    }

private:
    int lastRow_ = 0;
    std::map<std::pair<int, int>, QString> cells_;
};

DxccEstado at(const DxccMatriz &m, const char *band, const char *mode)
{
    return m[dxccBandColumn(band) * kDxccModos + dxccModeRow(mode)];
}

TEST(DxccMatrix, EntityListKeepsFirstAppearanceWithoutRepeats)
{
    const PrefixTable t = PrefixTable::fromLines({
        "Spain:14:37:EU:40.32:3.43:-1.0:EA:EA;",
        "Spain:14:37:EU:40.32:3.43:-1.0:EA:EB;",
        "Canary Islands:33:36:AF:28.32:15.85:0.0:EA8:EA8;",
        "SPAIN:14:37:EU:40.32:3.43:-1.0:ea:EC;",
    });
    EXPECT_EQ(dxccEntityList(t), QStringList({"EA - Spain", "EA8 - Canary Islands"}));
    EXPECT_EQ(dxccCodeOfItem("EA8 - Canary Islands"), "EA8");
    EXPECT_EQ(dxccCodeOfItem("EA8"), "EA8");
}

TEST(DxccMatrix, BandColumnsAndModeRows)
{
    EXPECT_EQ(dxccBandColumn("160M"), 0);
    EXPECT_EQ(dxccBandColumn("13CM"), 15);
    EXPECT_EQ(dxccBandColumn("11M"), -1);
    EXPECT_EQ(dxccBandColumn("6MM"), -1);
    EXPECT_EQ(dxccModeRow("AM"), 0);
    EXPECT_EQ(dxccModeRow("CW"), 3);
    EXPECT_EQ(dxccModeRow("FT8"), 4);
    EXPECT_EQ(dxccModeRow(""), 4);
}

TEST(DxccMatrix, WorkedAndConfirmedMarks)
{
    FakeLog log;
    log.addQso("EA1AA", "20M", "CW", "EA", true);
    log.addQso("EA1AB", "20M", "SSB", "EA");
    log.addQso("EA1AC", "160M", "RTTY", "EA");
    log.addQso("EA1AD", "80M", "FT8", "EA", false, true);
    log.addQso("EA1AE", "11M", "SSB", "EA", true);
    log.addQso("EA8AA", "40M", "SSB", "EA8", true);
    log.addQso("EA1AF", "15M", "SSB", "EA", true);
    log.addQso("EA1AG", "15M", "SSB", "EA");

    const DxccMatriz m = dxccMatrix("EA", log.reader(), log.rowCount());
    EXPECT_EQ(at(m, "20M", "CW"), DxccEstado::Confirmado);
    EXPECT_EQ(at(m, "20M", "SSB"), DxccEstado::Trabajado);
    for (const char *mode : {"AM", "FM", "MGM"})
        EXPECT_EQ(at(m, "20M", mode), DxccEstado::NoTrabajado) << mode;
    EXPECT_EQ(at(m, "160M", "MGM"), DxccEstado::Trabajado);
    EXPECT_EQ(at(m, "80M", "MGM"), DxccEstado::Confirmado);
    EXPECT_EQ(at(m, "40M", "SSB"), DxccEstado::NoTrabajado);
    EXPECT_EQ(at(m, "15M", "SSB"), DxccEstado::Confirmado);
    const auto marked = std::count_if(m.begin(), m.end(), [](DxccEstado e) { return e != DxccEstado::NoTrabajado; });
    EXPECT_EQ(marked, 5);
}

TEST(DxccMatrix, EmptyLogIsAllWhite)
{
    FakeLog log;
    const DxccMatriz m = dxccMatrix("EA", log.reader(), log.rowCount());
    EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](DxccEstado e) { return e == DxccEstado::NoTrabajado; }));
}

TEST(CbStatistics, StatusesAndTotals)
{
    const DivisionTable d = DivisionTable::fromLines({"14,France,EU,JN18", "30,Spain,EU,IN80", "9,Croatia,EU,JN75",
                                                      "19,Netherlands,EU,JO22", "30,Spain again,EU,IN80"});
    FakeLog log;
    log.addQso("30AT001", "11M", "SSB", "30");
    log.addQso("30AT002", "11M", "SSB", "30");
    log.addQso("30AT003", "11M", "SSB", "30");
    log.addQso("14AT001", "11M", "SSB", "14", true);
    log.addQso("19AT001", "11M", "SSB", "19");
    log.addQso("19AT002", "11M", "SSB", "19", false, true);
    log.addQso("19AT003", "11M", "SSB", "19");
    log.addQso("9A1ZZ", "20M", "SSB", "9A");
    log.addQso("77ZZ1", "11M", "SSB", "77", true);
    log.addQso("EA1ZZ", "20M", "SSB", "EA", true);

    const CbEstadisticas s = cbEstadisticas(d, log.reader(), log.rowCount());
    ASSERT_EQ(s.filas.size(), 5);
    EXPECT_EQ(s.filas[0].numero, "14");
    EXPECT_EQ(s.filas[0].nombre, "France");
    EXPECT_EQ(s.filas[0].estado, "Confirmada");
    EXPECT_EQ(s.filas[1].estado, "Trabajada");
    EXPECT_EQ(s.filas[2].estado, "Trabajada");
    EXPECT_EQ(s.filas[3].estado, "Confirmada");
    EXPECT_EQ(s.filas[4].estado, "");
    EXPECT_EQ(s.trabajadas, 4);
    EXPECT_EQ(s.confirmadas, 2);
    EXPECT_EQ(cbEstadisticasMensaje(s),
              QString::fromUtf8("Estadísticas del log:\rEntidades Trabajadas:  4\rEntidades Confirmadas: 2"));
}

TEST(CbStatistics, EmptyLogGivesZeroTotals)
{
    const DivisionTable d = DivisionTable::fromLines({"14,France,EU,JN18"});
    FakeLog log;
    const CbEstadisticas s = cbEstadisticas(d, log.reader(), log.rowCount());
    EXPECT_EQ(s.trabajadas, 0);
    EXPECT_EQ(s.confirmadas, 0);
    EXPECT_EQ(s.filas.at(0).estado, "");
}

} // namespace
