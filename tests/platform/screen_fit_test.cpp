#include "platform/screen_fit.h"

#include <gtest/gtest.h>
#include <optional>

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

namespace {

// Below the main window's menu bar on that screen: it ends at row 80.
const QRect kBelowMenu(0, 80, 1280, 690);
const QRect kMain(140, 10, 1000, 700);

struct PlaceCase
{
    const char *what;
    QSize frame;
    QRect opener;
    bool overOpener;
    std::optional<QRect> placed;
};

const PlaceCase kPlaceCases[] = {
    {"over the main window: centred on it", {400, 300}, kMain, true, QRect(440, 210, 400, 300)},
    {"over the main window: never over its menu bar", {600, 660}, kMain, true, QRect(340, 80, 600, 660)},
    {"opened by another window: to its right", {300, 200}, {100, 100, 400, 300}, false, QRect(500, 100, 300, 200)},
    {"no room on the right: to its left", {300, 200}, {900, 100, 300, 300}, false, QRect(600, 100, 300, 200)},
    {"no room either side: below it", {700, 200}, {300, 100, 700, 300}, false, QRect(300, 400, 700, 200)},
    {"no room anywhere beside it", {700, 500}, {290, 100, 700, 600}, false, std::nullopt},
};

} // namespace

TEST(ScreenFit, NewWindowsOpenOverOrBesideTheirOpenerBelowTheMainMenu)
{
    for (const PlaceCase &c : kPlaceCases)
        EXPECT_EQ(placeNewFrame(c.frame, c.opener, c.overOpener, kBelowMenu), c.placed) << c.what;
}

TEST(ScreenFit, TwoWindowsOpenedTogetherShareTheRoom)
{
    const auto side = placePair({600, 500}, {560, 480}, kMain, kBelowMenu);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->first, QRect(60, 110, 600, 500));
    EXPECT_EQ(side->second, QRect(660, 110, 560, 480));
    EXPECT_FALSE(side->first.intersects(side->second));

    const auto stacked = placePair({900, 300}, {800, 350}, kMain, kBelowMenu);
    ASSERT_TRUE(stacked);
    EXPECT_EQ(stacked->first, QRect(190, 80, 900, 300));
    EXPECT_EQ(stacked->second, QRect(190, 380, 800, 350));

    EXPECT_FALSE(placePair({900, 600}, {800, 500}, kMain, kBelowMenu));
}
