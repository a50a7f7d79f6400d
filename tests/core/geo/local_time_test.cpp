#include "core/geo/local_time.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

TEST(HoraLocalDX, OffsetMovesTheHourAndWraps)
{
    struct Case {
        const char *huso;
        int h, m;
        const char *want;
    };
    const Case cases[] = {
        {"2", 23, 30, "01:30"}, {"-5", 0, 10, "19:10"}, {"5.5", 10, 5, "16:05"},
        {"-3.5", 10, 0, "06:00"}, {"4.5", 10, 0, "14:00"}, {"0", 9, 7, "09:07"}, {"-0", 0, 0, "00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HoraLocalDX(QString::fromLatin1(c.huso), QTime(c.h, c.m)), QString::fromLatin1(c.want)) << c.huso;
}

TEST(HoraLocalDX, UnreadableOffsetGivesNothing)
{
    EXPECT_FALSE(HoraLocalDX("", QTime(10, 0)));
    EXPECT_FALSE(HoraLocalDX("x", QTime(10, 0)));
    EXPECT_TRUE(HoraLocalDX("1"));
}

} // namespace
