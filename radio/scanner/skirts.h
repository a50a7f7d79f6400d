// Whether what the sweep reads in its band is only another signal's skirts.
// On a quiet air the modem's noise floor is the far skirts of the strongest
// station, so its nearer skirts read as a signal hundreds of Hz from it.
#pragma once

#include <vector>

// db: the latest power spectrum, dB per bin of binHz from 0 Hz. True when the
// strongest bin between fromHz and toHz stands so far below the spectrum's
// strongest that it is a sender's splatter, not a station, or holds no sound
// at all.
bool onSkirtsOfStronger(const std::vector<float> &db, double binHz, double fromHz, double toHz);
