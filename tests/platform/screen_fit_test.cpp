#include "platform/screen_fit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase
{
    const char *what;
    QRect frame;
    QSize minimum;
    QRect available;
    QRect fitted;
};

// A 1280 x 800 screen whose panel takes the bottom 30 rows.
const QRect kScreen(0, 0, 1280, 770);

const FitCase kCases[] = {
    {"inside stays as it is", {100, 50, 600, 400}, {0, 0}, kScreen, {100, 50, 600, 400}},
    {"title bar above the top comes down", {100, -40, 600, 400}, {0, 0}, kScreen, {100, 0, 600, 400}},
    {"left of the screen comes right", {-300, 50, 600, 400}, {0, 0}, kScreen, {0, 50, 600, 400}},
    {"below the bottom goes up", {100, 600, 600, 400}, {0, 0}, kScreen, {100, 370, 600, 400}},
    {"right of the screen goes left", {1000, 50, 600, 400}, {0, 0}, kScreen, {680, 50, 600, 400}},
    {"taller than the area is cut to it", {100, 90, 760, 819}, {0, 0}, kScreen, {100, 0, 760, 770}},
    {"wider than the area is cut to it", {-10, 10, 1400, 300}, {0, 0}, kScreen, {0, 10, 1280, 300}},
    {"a minimum above the area keeps the title bar on the screen", {50, 200, 600, 900}, {0, 850}, kScreen,
     {50, 0, 600, 850}},
    {"an area away from the origin", {1200, -5, 500, 300}, {0, 0}, {1330, 0, 1870, 1080}, {1330, 0, 500, 300}},
};

} // namespace

TEST(ScreenFit, FramesArePlacedInsideTheAvailableArea)
{
    for (const FitCase &c : kCases)
        EXPECT_EQ(fitFrame(c.frame, c.minimum, c.available), c.fitted) << c.what;
}
