#include "radio/scanner/mmvari_scanner_modem.h"

#include "radio/modem/fft_power.h"

#include <algorithm>
#include <cmath>

std::vector<double> MmvariScannerModem::heardPower(int ms) const
{
    if (!audio_)
        return ScannerModem::heardPower(ms);
    using kjz::modem::Spectrum;
    const std::vector<float> audio = audio_->last(ms);
    Spectrum spectrum;
    std::vector<double> power(Spectrum::kSize / 2, 0.0);
    // One hop at a time, so that no frame goes unsummed.
    for (size_t at = 0; at < audio.size(); at += Spectrum::kHop) {
        const int n = int(std::min<size_t>(Spectrum::kHop, audio.size() - at));
        if (spectrum.feed(audio.data() + at, n) == 0)
            continue;
        const std::vector<float> &db = spectrum.powerDb();
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::pow(10.0, db[k] / 10.0);
    }
    return power;
}
