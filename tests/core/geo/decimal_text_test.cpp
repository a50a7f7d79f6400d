#include "core/geo/decimal_text.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

TEST(DecimalText, ParsesWithPointWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(parseDecimal("43.021"), 43.021);
    EXPECT_EQ(parseDecimal(" -5.958 "), -5.958);
    EXPECT_EQ(parseDecimal("-0"), 0.0);
    EXPECT_EQ(parseDecimal("1e2"), 100.0);
    for (const char *bad : {"", "43,021", "4x.1", "-", "1,000", "inf", "nan", "1.2.3"})
        EXPECT_FALSE(parseDecimal(QString::fromLatin1(bad))) << bad;
    QLocale::setDefault(QLocale::c());
}

TEST(DecimalText, Formats)
{
    EXPECT_EQ(formatGeneral(180.5), "180.5");
    EXPECT_EQ(formatGeneral(180), "180");
    EXPECT_EQ(formatGeneral(43 + 1.0 / 48), "43.0208333333333");
    EXPECT_EQ(formatCoordinate(43 + 1.0 / 48), "43.021");
    EXPECT_EQ(formatCoordinate(-6 + 1.0 / 24), "-5.958");
    EXPECT_EQ(formatCoordinate(123.456789), "123.460");
    EXPECT_EQ(formatCoordinate(0), "0.000");
}

TEST(DecimalText, HalvesRoundToEven)
{
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-3.5, -4}, {4.5, 4}, {5.5, 6}, {2.4, 2}};
    for (auto [in, out] : cases)
        EXPECT_EQ(roundHalfEven(in), out) << in;
}

} // namespace
