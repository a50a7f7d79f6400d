#include "core/geo/cb_divisions.h"
#include "core/geo/prefix_table.h"
#include "platform/text_file.h"

#include "support/qstring_print.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QString shipped(const char *name)
{
    return QStringLiteral(KJZ_SOURCE_DIR "/data/") + QLatin1String(name);
}

class ShippedDivisions : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStringList lines;
        ASSERT_TRUE(readLines(shipped("divisiones.csv"), lines));
        divisions = DivisionTable::fromLines(lines);
        ASSERT_TRUE(readLines(shipped("dxfile.dat"), lines));
        prefixes = PrefixTable::fromLines(lines);
    }

    DivisionTable divisions;
    PrefixTable prefixes;
};

TEST_F(ShippedDivisions, EveryDivisionIsListedOnceAndFindsItsEntity)
{
    const TextTable &t = divisions.table();
    QSet<QString> seen;
    for (int row = 0; row < t.RowCount(); ++row) {
        const QString number = t.Cells(0, row);
        const std::string what = "division " + number.toStdString() + " " + t.Cells(1, row).toStdString();
        ASSERT_FALSE(number.isEmpty()) << "line " << row + 1;
        EXPECT_FALSE(seen.contains(number)) << what << " listed twice";
        seen.insert(number);
        EXPECT_EQ(QString::number(number.toInt()), number) << what;

        const datosindi d = DatosDivisionCB(number + "AT001", divisions, prefixes);
        EXPECT_NE(d.itu, "N/A") << what;
        EXPECT_NE(d.cq, "N/A") << what;
        EXPECT_FALSE(d.huso.isEmpty()) << what;
        EXPECT_TRUE(d.locator.size() == 4 || d.locator.size() == 6) << what;
    }
}

TEST_F(ShippedDivisions, KnownDivisionsGiveTheirEntityZonesAndOffset)
{
    struct Case {
        const char *call, *name, *conti, *cq, *itu, *huso;
    };
    const Case cases[] = {
        {"1AT001", "Italy", "EU", "15", "28", "1.0"},
        {"2AT001", "UnitedStatesofAmerica", "NA", "05", "08", "-5.0"},
        {"13AT001", "Fed.Rep.ofGermany", "EU", "14", "28", "1.0"},
        {"30AT001", "Spain", "EU", "14", "37", "1.0"},
        {"302AT001", "AsiaticRussia", "AS", "19", "33", "7.0"},
        {"352AT001", "RepublicofKosovo", "EU", "15", "28", "1.0"},
    };
    for (const Case &c : cases) {
        const datosindi d = DatosDivisionCB(c.call, divisions, prefixes);
        EXPECT_EQ(d.nombre, c.name) << c.call;
        EXPECT_EQ(d.conti, c.conti) << c.call;
        EXPECT_EQ(d.cq, c.cq) << c.call;
        EXPECT_EQ(d.itu, c.itu) << c.call;
        EXPECT_EQ(d.huso, c.huso) << c.call;
    }
}

} // namespace
