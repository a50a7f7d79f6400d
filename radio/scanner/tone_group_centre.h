// Where a station's tones lie, from the power spectrum averaged over a few
// dozen of its symbols: the scanner stops with only the signal's edge in its
// band, further off than the modem's own tracking reaches. Every mode's signal
// is such a group: MFSK's tones, RTTY's mark and space, PSK's two idle tones
// half a baud either side of its carrier; its carrier is the group's middle.
#pragma once

#include <optional>
#include <vector>

struct ToneGroup
{
    int tones = 0;
    double spacingHz = 0;
    double baud = 0; // each tone is about this wide
    // Its power lies evenly either side of its middle (PSK's), not only
    // where the text has used its tones so far.
    bool even = false;
    double widthHz() const { return (tones - 1) * spacingHz + baud; }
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
// both ends (a lone tone, as in a preamble, does not tell where its group is),
// save for an even group.
std::optional<GroupFound> toneGroupCentre(const std::vector<double> &power, double binHz, const ToneGroup &group,
                                      double fromHz, double toHz);
