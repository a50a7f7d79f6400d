#include "radio/scanner/tone_group_centre.h"

#include <algorithm>
#include <cmath>

namespace {

// Multiple of the noise floor taken off every bin: averaged over a couple of
// seconds and over a tone's width the noise stays below it.
constexpr double kAboveFloor = 1.5;
// Share of the stretch's power each of its outer quarters must hold: a busy
// group spreads over all its tones.
constexpr double kEdgeShare = 0.08;
// Centres scoring this close to the best lie on one plateau (a group a tone
// narrower than the stretch, its top tone unused so far, fits in several
// places): its middle is taken.
constexpr double kPlateau = 0.97;
// Share of the group's mean power per bin that marks its ends.
constexpr double kEdgeLevel = 0.3;

// The spectrum averaged over a tone's width around each bin: near the
// noise a group's weakly used end tones then still stand above it.
std::vector<double> overATone(const std::vector<double> &power, int half)
{
    const int bins = int(power.size());
    std::vector<double> out(power.size());
    for (int k = 0; k < bins; ++k) {
        const int lo = std::max(0, k - half), hi = std::min(bins - 1, k + half);
        double sum = 0;
        for (int j = lo; j <= hi; ++j)
            sum += power[size_t(j)];
        out[size_t(k)] = sum / (hi - lo + 1);
    }
    return out;
}

} // namespace

std::optional<GroupFound> toneGroupCentre(const std::vector<double> &summed, double binHz, const ToneGroup &group,
                                          double fromHz, double toHz)
{
    const int bins = int(summed.size());
    const int width = int(std::lround(group.widthHz() / binHz));
    if (bins == 0 || width < 4)
        return std::nullopt;
    const int first = std::max(0, int(std::lround(fromHz / binHz)));
    const int last = std::min(bins - 1, int(std::lround(toHz / binHz)));
    if (first > last)
        return std::nullopt;
    const std::vector<double> power = overATone(summed, int(group.baud / binHz / 2));
    // The noise floor: the median around the stretches looked at, which the
    // group covers less than half of.
    std::vector<double> around(power.begin() + std::max(0, first - width / 2),
                               power.begin() + std::min(bins, last + width / 2 + 1));
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    const double noise = around[around.size() / 2];
    const double floor = kAboveFloor * noise;
    std::vector<double> sum(size_t(bins) + 1, 0.0);
    for (int k = 0; k < bins; ++k)
        sum[k + 1] = sum[k] + std::max(0.0, power[k] - floor);
    const auto stretch = [&](int from, int count) {
        const int lo = std::clamp(from, 0, bins), hi = std::clamp(from + count, 0, bins);
        return sum[hi] - sum[lo];
    };
    // Stretch whose middle is bin c.
    const auto score = [&](int c) { return stretch(c - width / 2, width); };
    int best = first;
    for (int c = first; c <= last; ++c)
        if (score(c) > score(best))
            best = c;
    const double top = score(best);
    if (top <= 0)
        return std::nullopt;
    int lo = best, hi = best;
    while (lo > first && score(lo - 1) >= kPlateau * top)
        --lo;
    while (hi < last && score(hi + 1) >= kPlateau * top)
        ++hi;
    const int middle = (lo + hi) / 2;
    const int quarter = width / 4;
    const double total = score(middle);
    // An even group's power is centred on its carrier whatever it sends, its
    // steady carrier at the end of an over too.
    if (!group.even
        && (stretch(middle - width / 2, quarter) < kEdgeShare * total
            || stretch(middle - width / 2 + width - quarter, quarter) < kEdgeShare * total))
        return std::nullopt;
    // The group's ends: its outermost bins standing clearly above the noise,
    // the stretch's place told only where to look. Its power is spread
    // unevenly over the tones, which would pull a centre of power aside.
    const double edge = kEdgeLevel * total / width;
    const auto busy = [&](int k) { return k >= 0 && k < bins && power[k] - floor >= edge; };
    int low = middle, high = middle;
    for (int k = middle; k >= middle - width / 2 - quarter / 2; --k)
        if (busy(k))
            low = k;
    for (int k = middle; k <= middle + width / 2 + quarter / 2; ++k)
        if (busy(k))
            high = k;
    double centre = (low + high) / 2.0;
    if (group.even) {
        // Its power lies evenly about its middle: the centre of that power is
        // found finer than the bins its ends fall in.
        double weight = 0, moment = 0;
        for (int k = std::max(0, low - quarter); k <= std::min(bins - 1, high + quarter); ++k) {
            const double p = std::max(0.0, power[k] - floor);
            weight += p;
            moment += p * k;
        }
        if (weight > 0)
            centre = moment / weight;
    }
    return GroupFound{centre * binHz, noise > 0 ? total / width / noise : 1e9, (high - low) * binHz};
}
