#include "support/qstring_print.h"
#include "radio/pskreporter/report_frequency.h"

#include <gtest/gtest.h>

TEST(PskReportFrequency, HertzWhateverTheBoxUnit)
{
    struct Case
    {
        const char *band, *box, *hz;
    };
    const Case cases[] = {
        {"40M", "7030", "7030000"},     {"40M", "7.030", "7030000"},    {"40M", "7.042", "7042000"},
        {"20M", "14070", "14070000"},   {"20M", "14.0705", "14070500"}, {"2M", "144800", "144800000"},
        {"40M", "", ""},                {"40M", "abc", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reportFrequencyHz(c.band, c.box), QString(c.hz)) << c.band << " " << c.box;
}
