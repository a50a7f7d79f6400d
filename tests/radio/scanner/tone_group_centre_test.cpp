#include "radio/scanner/tone_group_centre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kBinHz = 8000.0 / 2048;
const ToneGroup kMfsk16{16, 15.625, 15.625};

// A spectrum averaged over a couple of seconds: noise of power 1 per bin that
// still wanders a little, and an MFSK16 group whose tones were sent as often
// as `uses` says, each spread over a tone's width either side as a 64 ms
// symbol is in the receiver's spectrum.
std::vector<double> airWith(double centre, const std::vector<double> &uses, double toneLevel)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> wander(0.8, 1.2);
    std::vector<double> power(1024);
    for (double &p : power)
        p = wander(rng);
    for (size_t t = 0; t < uses.size(); ++t) {
        const double f = centre + (double(t) - (uses.size() - 1) / 2.0) * kMfsk16.spacingHz;
        for (int k = 0; k < int(power.size()); ++k) {
            const double x = (k * kBinHz - f) / kMfsk16.spacingHz;
            const double lobe = std::abs(x) < 1e-9 ? 1 : std::pow(std::sin(M_PI * x) / (M_PI * x), 2);
            power[size_t(k)] += uses[t] * toneLevel * lobe;
        }
    }
    return power;
}

TEST(ToneGroupCentre, SpanTellsHowManyEndTonesAreUnused)
{
    std::vector<double> topUnused(16, 2), endsUnused(16, 2);
    topUnused[15] = endsUnused[15] = endsUnused[0] = 0;
    const struct {
        const char *name;
        std::vector<double> uses;
        double level;
        int unused;
    } cases[] = {
        {"every tone", std::vector<double>(16, 2), 10, 0},
        {"near the noise", std::vector<double>(16, 2), 1, 0},
        {"the top tone not sent", topUnused, 10, 1},
        {"neither end tone sent", endsUnused, 10, 2},
    };
    for (const auto &c : cases) {
        const auto centre = toneGroupCentre(airWith(1000, c.uses, c.level), kBinHz, kMfsk16, 760 - 390, 760 + 390);
        ASSERT_TRUE(centre) << c.name;
        EXPECT_NEAR(centre->spanHz, kMfsk16.widthHz() - c.unused * kMfsk16.spacingHz, kMfsk16.spacingHz / 2) << c.name;
    }
}

TEST(ToneGroupCentre, CentreOfTheBusyTonesNotOfTheirPower)
{
    const std::vector<double> even(16, 2);
    std::vector<double> topHeavy(16, 2);
    topHeavy[0] = topHeavy[1] = 1;
    topHeavy[14] = topHeavy[15] = 4;
    std::vector<double> topUnused(16, 2);
    topUnused[15] = 0;
    struct Case
    {
        const char *name;
        std::vector<double> uses;
        double level, tolerance;
    } cases[] = {
        {"every tone alike", even, 10, 2},
        {"the top tones sent four times as often as the bottom ones", topHeavy, 10, 4},
        {"near the noise", even, 1, 4},
        // Half a tone off: the modem's own tracking moves it onto the grid.
        {"the top tone not sent yet", topUnused, 10, kMfsk16.spacingHz / 2 + 2},
    };
    for (const Case &c : cases) {
        // The sweep stopped with the group's lower edge in its band.
        const auto centre = toneGroupCentre(airWith(1000, c.uses, c.level), kBinHz, kMfsk16, 760 - 390, 760 + 390);
        ASSERT_TRUE(centre) << c.name;
        EXPECT_NEAR(centre->centreHz, 1000, c.tolerance) << c.name;
    }
}

TEST(ToneGroupCentre, NoneWithoutAGroupThatFillsItsWidth)
{
    std::vector<double> lone(16, 0);
    lone[0] = 30; // a preamble's single tone
    const struct
    {
        const char *name;
        std::vector<double> uses;
        double from, to;
    } cases[] = {
        {"noise alone", {}, 400, 1200},
        {"a lone tone", lone, 600, 1400},
        {"a group beyond the stretches looked at", std::vector<double>(16, 2), 300, 760},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(toneGroupCentre(airWith(1000, c.uses, 10), kBinHz, kMfsk16, c.from, c.to)) << c.name;
}

} // namespace
