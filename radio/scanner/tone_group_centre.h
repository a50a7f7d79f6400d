// Where an MFSK station's tone group lies, from the power spectrum averaged
// over a few dozen of its symbols: the scanner stops with only the group's edge
// in its band, further off than the modem's own tracking reaches.
#pragma once

#include <optional>
#include <vector>

struct ToneGroup
{
    int tones = 0;
    double spacingHz = 0;
    double widthHz() const { return tones * spacingHz; }
};

struct GroupFound
{
    double centreHz;
    // The group's mean power per bin beyond what the noise reaches, in noise
    // floors: near 1 and below, its ends are found only roughly.
    double level;
    // From the group's lowest busy bin to its highest: about its width for a
    // whole group, a tone less for each end tone not used yet.
    double spanHz;
};

// power: linear, one value per bin of binHz from 0 Hz. The centre of the
// group-wide stretch, centred between fromHz and toHz, that holds most of the
// power standing above the noise; none unless that power fills the stretch to
// both ends (a lone tone, as in a preamble, does not tell where its group is).
std::optional<GroupFound> toneGroupCentre(const std::vector<double> &power, double binHz, const ToneGroup &group,
                                      double fromHz, double toHz);
