// Small signal-processing blocks shared by the demodulators.
#pragma once

#include <algorithm>
#include <complex>
#include <vector>

struct msresamp_crcf_s;

namespace kjz::modem {

using cfloat = std::complex<float>;

constexpr int kSampleRate = 8000;
constexpr double kTwoPi = 6.283185307179586;

// Numerically controlled oscillator; phase kept in double so long runs stay exact.
class Nco
{
public:
    void setFrequency(double hz, double sampleRate = kSampleRate)
    {
        step_ = kTwoPi * hz / sampleRate;
    }
    // Mixes a real sample down by the oscillator frequency.
    cfloat mixDown(float x)
    {
        const cfloat r(float(x * std::cos(phase_)), float(-x * std::sin(phase_)));
        advance();
        return r;
    }
    // Current phase as a unit phasor, then advance.
    cfloat next()
    {
        const cfloat r(float(std::cos(phase_)), float(std::sin(phase_)));
        advance();
        return r;
    }
    void reset() { phase_ = 0; }

private:
    void advance()
    {
        phase_ += step_;
        if (phase_ > kTwoPi) phase_ -= kTwoPi;
        if (phase_ < 0) phase_ += kTwoPi;
    }
    double phase_ = 0;
    double step_ = 0;
};

// Arbitrary-rate complex resampler (liquid-dsp's multi-stage resampler).
class Resampler
{
public:
    explicit Resampler(double rate);
    ~Resampler();
    Resampler(const Resampler &) = delete;
    Resampler &operator=(const Resampler &) = delete;
    // Appends the resampled output of in[0..n) to out.
    void process(const cfloat *in, int n, std::vector<cfloat> &out);
    void reset();

private:
    msresamp_crcf_s *q_;
    double rate_;
    std::vector<cfloat> buf_;
};

// FIR filter with real taps over complex samples.
class ComplexFir
{
public:
    explicit ComplexFir(std::vector<float> taps);
    cfloat filter(cfloat x);
    void reset();

private:
    std::vector<float> taps_;
    std::vector<cfloat> line_;
    size_t pos_ = 0;
};

// Taps of the raised-cosine pulse two symbols long: the PSK31 symbol shape, and
// therefore its matched filter.
std::vector<float> raisedCosinePulse(int samplesPerSymbol);
// Windowed-sinc low-pass, cutoff as a fraction of the sample rate.
std::vector<float> lowPassTaps(int length, double cutoff);

// Second-order notch (RBJ) for removing one interfering carrier.
class Notch
{
public:
    Notch(double hz, double widthHz);
    float filter(float x);
    double frequency() const { return hz_; }

private:
    double hz_;
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Early-late symbol clock for a signal oversampled 16 times whose envelope peaks
// at the middle of each symbol. step() takes each sample with its envelope and
// says when a symbol is ready; symbol() is then the sample at its middle.
template <typename T>
class SymbolClock
{
public:
    static constexpr int kSps = 16;
    // Symbols over which a new signal's timing is found at once: at least
    // the first, until its level has stopped rising, at most the last.
    static constexpr int kAcquireMin = 6, kAcquireMax = 24;

    bool step(T value, float envelope)
    {
        hist_[pos_] = value;
        env_[pos_] = envelope;
        const double at = kTwoPi * clk_ / kSps;
        rate_ = rate_ * kRateKeep + envelope * envelope * std::complex<float>(float(std::cos(at)), float(-std::sin(at)));
        if (acquiring_ > 0) findTiming(envelope);
        pos_ = (pos_ + 1) % kSps;
        clk_ += 1;
        if (clk_ < kSps) return false;
        clk_ -= kSps;
        // Middle of the symbol a quarter symbol back; compare a quarter either side.
        const float late = env_[back(0)], early = env_[back(kSps / 2)];
        symbol_ = hist_[back(kSps / 4)];
        if (searching_ && std::abs(rate_) > 0) {
            const double off = std::remainder(std::arg(rate_) - kTwoPi * kPeakBack / kSps, kTwoPi) * kSps / kTwoPi;
            clk_ += std::clamp(kRateGain * off, -0.5, 0.5);
        } else if (late + early > 0) {
            err_ = 0.9f * err_ + 0.1f * (late - early) / (late + early);
            clk_ -= std::clamp(double(err_), -0.5, 0.5);
        }
        return true;
    }
    T symbol() const { return symbol_; }
    void reset()
    {
        std::fill(std::begin(env_), std::end(env_), 0.0f);
        clk_ = 0;
        err_ = 0;
        acquiring_ = 0;
        rate_ = 0;
    }
    // While searching, the timing follows the squared envelope's component at
    // the symbol rate, averaged over a few symbols: it reads a clock half a
    // symbol out as plainly as any other, where early-late reads almost
    // nothing there and took seconds to swing round a signal rising out of
    // the noise. Early-late, steadier, keeps a held signal's timing.
    void setSearching(bool on) { searching_ = on; }
    // A new signal has begun: the tracking, a half symbol out at worst, would
    // take a few dozen symbols to swing round (its error reads small there),
    // garbling the first characters; instead the clock moves at once to where
    // the envelope of its first symbols peaks.
    void acquire()
    {
        std::fill(std::begin(sum_), std::end(sum_), 0.0f);
        acquiring_ = 1;
        level_ = lastLevel_ = 0;
    }

private:
    // Samples before the clock comes round at which the envelope peaks, as
    // early-late settles on a clean signal: a quarter symbol and a little.
    static constexpr double kPeakBack = 4.2;
    // The component is averaged over about 8 symbols, and a tenth of the
    // offset it reads is taken at each symbol.
    static constexpr float kRateKeep = 1.0f - 1.0f / (8 * kSps);
    static constexpr double kRateGain = 0.1;
    int back(int n) const { return (pos_ - 1 - n + 2 * kSps) % kSps; }
    // Sums the envelope at each sample of the symbol, the latest symbols
    // weighing most: a signal that rises over its first symbols is timed on
    // its full strength.
    void findTiming(float envelope)
    {
        sum_[pos_] = 0.7f * sum_[pos_] + envelope;
        level_ += envelope;
        if (pos_ != kSps - 1) return;
        const bool rising = level_ > 1.2f * lastLevel_;
        lastLevel_ = level_;
        level_ = 0;
        if (acquiring_++ < kAcquireMin || (rising && acquiring_ <= kAcquireMax)) return;
        acquiring_ = 0;
        const int peak = int(std::max_element(std::begin(sum_), std::end(sum_)) - std::begin(sum_));
        // The next symbol is read when the peak's sample is a quarter symbol
        // back (pos_ moves on to 0 after this sample).
        const int due = (peak + kSps / 4 + 1) % kSps;
        clk_ = kSps - 1 - due;
        err_ = 0;
    }
    T hist_[kSps] = {};
    float env_[kSps] = {};
    float sum_[kSps] = {};
    float level_ = 0, lastLevel_ = 0; // envelope summed over this symbol, the last
    int pos_ = 0;
    int acquiring_ = 0; // symbols summed so far, plus one
    double clk_ = 0;
    float err_ = 0;
    std::complex<float> rate_ = 0;
    bool searching_ = false;
    T symbol_ = {};
};

} // namespace kjz::modem
