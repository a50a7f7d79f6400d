#include "radio/modem/fft_power.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace kjz::modem {

namespace {
// How far each tone of a pair must stand above the noise floor per bin.
constexpr float kTonePairAboveNoise = 6.3f; // 8 dB
// How far the power beside the band stands above the band's own where the band
// is a neighbour's skirt (a signal in the band stands above its flanks).
constexpr double kSkirtAboveBand = 4;
}

Spectrum::Spectrum()
    : in_(fftwf_alloc_real(kSize)), out_(fftwf_alloc_complex(kSize / 2 + 1)), window_(kSize),
      avg_(kSize / 2), last_(kSize / 2), db_(kSize / 2, -120.0f)
{
    plan_ = fftwf_plan_dft_r2c_1d(kSize, in_, static_cast<fftwf_complex *>(out_), FFTW_ESTIMATE);
    for (int i = 0; i < kSize; ++i) {
        window_[i] = float(0.5 - 0.5 * std::cos(2 * M_PI * i / kSize));
        windowPower_ += window_[i] * window_[i];
    }
}

Spectrum::~Spectrum()
{
    fftwf_destroy_plan(plan_);
    fftwf_free(in_);
    fftwf_free(out_);
}

void Spectrum::reset()
{
    fifo_.clear();
    std::fill(avg_.begin(), avg_.end(), 0.0f);
    std::fill(last_.begin(), last_.end(), 0.0f);
    std::fill(db_.begin(), db_.end(), -120.0f);
}

int Spectrum::feed(const float *x, int n)
{
    fifo_.insert(fifo_.end(), x, x + n);
    int frames = 0;
    while (int(fifo_.size()) >= kSize) {
        frame();
        fifo_.erase(fifo_.begin(), fifo_.begin() + kHop);
        ++frames;
    }
    return frames;
}

void Spectrum::frame()
{
    for (int i = 0; i < kSize; ++i) in_[i] = fifo_[i] * window_[i];
    fftwf_execute(plan_);
    const auto *out = static_cast<const fftwf_complex *>(out_);
    // Scaled so that white noise of variance s gives s * 2 / kSize per bin and a
    // sine of amplitude A sums to A^2 / 2 over its bins.
    const float scale = 2.0f / (kSize * windowPower_);
    for (int k = 0; k < kSize / 2; ++k) {
        const float p = (out[k][0] * out[k][0] + out[k][1] * out[k][1]) * scale;
        avg_[k] = 0.8f * avg_[k] + 0.2f * p;
        last_[k] = p;
        db_[k] = 10.0f * std::log10(p + 1e-12f);
    }
}

int Spectrum::toBin(double hz) const
{
    return std::clamp(int(std::lround(hz / binHz())), 0, kSize / 2 - 1);
}

// Median of the passband outside the signal.
float Spectrum::noiseFloor(double carrier, double halfWidth) const
{
    const int guardLo = toBin(carrier - halfWidth - 50), guardHi = toBin(carrier + halfWidth + 50);
    std::vector<float> floor;
    for (int k = toBin(200); k <= toBin(3500); ++k)
        if (k < guardLo || k > guardHi) floor.push_back(avg_[k]);
    if (floor.empty()) return 0;
    std::nth_element(floor.begin(), floor.begin() + floor.size() / 2, floor.end());
    return floor[floor.size() / 2];
}

Spectrum::Reading Spectrum::measure(double carrier, double halfWidth, double baud) const
{
    const float noise = noiseFloor(carrier, halfWidth);
    double excess = 0;
    for (int k = toBin(carrier - halfWidth); k <= toBin(carrier + halfWidth); ++k)
        excess += avg_[k] - noise;
    Reading r{-99, -99};
    if (excess > 0) {
        const double perHz = std::max(double(noise) / binHz(), 1e-15);
        r.snr2500Db = std::min(99.0, 10 * std::log10(excess / (perHz * 2500)));
        r.snrBaudDb = std::min(99.0, 10 * std::log10(excess / (perHz * baud)));
    }
    return r;
}

double Spectrum::latestAgainstAverageDb(double carrier, double halfWidth) const
{
    double latest = 0, average = 0;
    for (int k = toBin(carrier - halfWidth); k <= toBin(carrier + halfWidth); ++k) {
        latest += last_[k];
        average += avg_[k];
    }
    return average > 0 ? 10 * std::log10(std::max(latest, 1e-15) / average) : 0;
}

double Spectrum::meanPower(double fromHz, double toHz) const
{
    double sum = 0;
    const int lo = toBin(fromHz), hi = toBin(toHz);
    for (int k = lo; k <= hi; ++k) sum += avg_[k];
    return sum / (hi - lo + 1);
}

bool Spectrum::neighbourSkirt(double carrier, double halfWidth, double flankWidth) const
{
    const double band = meanPower(carrier - halfWidth, carrier + halfWidth);
    const double flank = std::max(meanPower(carrier - halfWidth - flankWidth, carrier - halfWidth),
                                  meanPower(carrier + halfWidth, carrier + halfWidth + flankWidth));
    return flank > kSkirtAboveBand * band && flank > kSkirtAboveBand * noiseFloor(carrier, halfWidth);
}

double Spectrum::centroid(double carrier, double halfWidth) const
{
    const float noise = noiseFloor(carrier, halfWidth);
    double weight = 0, moment = 0;
    for (int k = toBin(carrier - 1.5 * halfWidth); k <= toBin(carrier + 1.5 * halfWidth); ++k) {
        const double p = std::max(0.0, double(avg_[k] - 2 * noise));
        weight += p;
        moment += p * k * binHz();
    }
    return weight > 0 ? moment / weight : carrier;
}

std::optional<double> Spectrum::tonePair(double carrier, double spacing, double range) const
{
    const float noise = noiseFloor(carrier, spacing / 2 + range);
    const int steps = int(range / binHz());
    int bestLo = 0, bestHi = 0;
    float best = 0;
    for (int d = -steps; d <= steps; ++d) {
        const double centre = carrier + d * binHz();
        const int lo = toBin(centre - spacing / 2), hi = toBin(centre + spacing / 2);
        const float weaker = std::min(avg_[lo], avg_[hi]);
        if (weaker > best) {
            best = weaker;
            bestLo = lo;
            bestHi = hi;
        }
    }
    if (best < kTonePairAboveNoise * noise) return std::nullopt;
    return (peakAt(bestLo) + peakAt(bestHi)) / 2;
}

// The frequency of the peak at or next to bin, interpolated between its neighbours.
double Spectrum::peakAt(int bin) const
{
    int best = bin;
    for (int k = std::max(bin - 1, 1); k <= std::min(bin + 1, kSize / 2 - 2); ++k)
        if (avg_[k] > avg_[best]) best = k;
    double offset = 0;
    if (best > 0 && best < kSize / 2 - 1) {
        const double a = avg_[best - 1], b = avg_[best], c = avg_[best + 1];
        const double den = a - 2 * b + c;
        if (den < 0) offset = std::clamp(0.5 * (a - c) / den, -0.5, 0.5);
    }
    return (best + offset) * binHz();
}

} // namespace kjz::modem
