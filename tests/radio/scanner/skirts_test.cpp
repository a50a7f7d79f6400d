#include "radio/scanner/skirts.h"

#include <gtest/gtest.h>

namespace {

constexpr double kBinHz = 8000.0 / 2048;

// A flat air with one strong tone at 1000 Hz and a weaker one at 300 Hz.
std::vector<float> airWith(float strongDb, float weakDb, float floorDb)
{
    std::vector<float> db(1024, floorDb);
    db[256] = strongDb;
    db[77] = weakDb;
    return db;
}

TEST(Skirts, OnlyWhatStandsFarBelowTheStrongestOrNoSoundIsSkirts)
{
    const struct {
        const char *name;
        std::vector<float> db;
        bool skirts;
    } cases[] = {
        {"splatter 55 dB down", airWith(-17, -72, -85), true},
        {"weak station 30 dB down", airWith(-17, -47, -85), false},
        {"the strongest itself", airWith(-17, -17, -85), false},
        {"noise only", airWith(-20, -20, -20), false},
        // The modem's spectrum of digital silence, just after an over.
        {"no sound at all", airWith(-120, -120, -120), true},
        {"no spectrum yet", {}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(onSkirtsOfStronger(c.db, kBinHz, 300 - 140, 300 + 140), c.skirts) << c.name;
}

} // namespace
