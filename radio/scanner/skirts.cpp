#include "radio/scanner/skirts.h"

#include <algorithm>
#include <cmath>

namespace {
// An MFSK16 sender's splatter in a band set 400 Hz or more from it stands
// 46 dB or more below its tones, 36 dB with the band at its group's edge; a
// station this much weaker than another in the passband is not looked for.
constexpr float kSkirtsBelowDb = 40;
// Below any sound card's own noise: digital silence, where the readings,
// averaged over the last frames, still show the over that has just ended.
constexpr float kSilenceDb = -110;
} // namespace

bool onSkirtsOfStronger(const std::vector<float> &db, double binHz, double fromHz, double toHz)
{
    if (db.empty() || !(binHz > 0))
        return false;
    const auto bin = [&](double hz) { return std::clamp<long>(std::lround(hz / binHz), 0, long(db.size()) - 1); };
    const auto band = std::max_element(db.begin() + bin(fromHz), db.begin() + bin(toHz) + 1);
    return *band <= kSilenceDb || *band < *std::max_element(db.begin(), db.end()) - kSkirtsBelowDb;
}
