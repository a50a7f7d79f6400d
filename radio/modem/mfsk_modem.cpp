#include "radio/modem/mfsk_modem.h"

#include <algorithm>
#include <cmath>

namespace kjz::modem {

namespace {

constexpr int kPhases = 8;
constexpr int kTraceback = 45;
constexpr int kRamp = 40;
constexpr float kSwitchMargin = 0.02f;
// The decoders' fit (average path-metric growth per step): noise alone stays
// near 0.3-0.4, MFSK16 at -14 dB in 2500 Hz reads 0.7 and more.
constexpr float kFairFit = 0.5f;
// A station's code fits one pairing of the bits clearly better than the other;
// the skirt of a station beside the group, or a signal coming up through the
// deinterleaver, fits both about alike.
constexpr float kClearLead = 0.05f;
// Grid moves: how much better another grid must fit (share of a symbol's
// energy), a half tone or a whole one away, and over how many symbols the fit
// is averaged first. A whole tone shows only in the tones at the group's ends.
constexpr float kHalfToneBetter = 0.1f;
constexpr float kWholeToneBetter = 0.03f;
constexpr int kGridSymbols = 20;
constexpr float kOnGrid = 0.6f;
constexpr float kAboveOutside = 4;

int ungray(int g)
{
    int v = 0;
    for (; g; g >>= 1) v ^= g;
    return v;
}

int bitsFor(int tones)
{
    int b = 0;
    while ((1 << b) < tones) ++b;
    return b;
}

} // namespace

MfskModem::MfskModem(MfskVariant variant, bool lsb)
    : ModemCore(variant.baud), tones_(variant.tones), bits_(bitsFor(variant.tones)),
      depth_(variant.depth), lsb_(lsb), sps_(4 * variant.tones),
      resampler_(4.0 * variant.tones * variant.baud / kSampleRate),
      // Flat to a tone beyond the group's ends, closed from three beyond.
      band_(lowPassTaps(11 * variant.tones + 1, (variant.tones / 2.0 + 2) / (4.0 * variant.tones))),
      window_(size_t(sps_)),
      twiddle_(size_t(2 * sps_)), phaseEnergy_(kPhases, std::vector<float>(size_t(variant.tones))),
      deinterleaver_(bits_, depth_, MfskInterleaver::Reverse),
      viterbi_{ViterbiDecoder(kMfskCode, kTraceback), ViterbiDecoder(kMfskCode, kTraceback)},
      encoder_(kMfskCode), interleaver_(bits_, depth_, MfskInterleaver::Forward)
{
    for (int m = 0; m < 2 * sps_; ++m)
        twiddle_[m] = std::polar(1.0f, float(-kTwoPi * m / (2 * sps_)));
    retune();
}

int mfskTone(int bits, int tones, bool lsb)
{
    const int t = ungray(bits);
    return lsb ? tones - 1 - t : t;
}

int MfskModem::toneOf(int value) const
{
    return mfskTone(value, tones_, lsb_);
}

void MfskModem::resetReceiver()
{
    resampler_.reset();
    band_.reset();
    std::fill(window_.begin(), window_.end(), cfloat(0));
    std::fill(std::begin(syncAvg_), std::end(syncAvg_), 0.0f);
    std::fill(std::begin(gridFit_), std::end(gridFit_), 0.0f);
    sinceMove_ = 0;
    deinterleaver_.reset();
    for (auto &v : viterbi_) v.reset();
    for (auto &v : varicode_) v.reset();
    quality_[0] = quality_[1] = 0;
    chosen_ = -1;
    softCount_ = 0;
}

bool MfskModem::tracking() const
{
    return chosen_ >= 0 && quality_[chosen_] > kFairFit && quality_[chosen_] > quality_[1 - chosen_] + kClearLead;
}

void MfskModem::receive(const float *x, int n)
{
    mixed_.resize(size_t(n));
    for (int i = 0; i < n; ++i) mixed_[i] = rxNco_.mixDown(x[i]);
    base_.clear();
    resampler_.process(mixed_.data(), n, base_);
    const int evalEvery = sps_ / kPhases;
    for (const cfloat &y : base_) {
        window_[windowPos_] = band_.filter(y);
        windowPos_ = (windowPos_ + 1) % window_.size();
        if (++sinceEval_ >= evalEvery) {
            sinceEval_ = 0;
            evaluate();
        }
    }
}

// Energy over the last symbol at (halfBins / 2) tone spacings above the lowest tone.
float MfskModem::energyAt(int halfBins) const
{
    cfloat acc = 0;
    const int turn = 2 * sps_;
    // The audio is mixed down by the carrier, the middle of the group.
    const int step = halfBins - (tones_ - 1);
    int idx = 0;
    for (int n = 0; n < sps_; ++n) {
        acc += window_[(windowPos_ + n) % window_.size()] * twiddle_[idx];
        idx = (idx + step + turn) % turn;
    }
    return std::norm(acc);
}

// Keeps the tone group on the receiver's grid: a signal up to half a tone off
// lies nearer a grid moved by half a tone, and one a whole tone off puts its
// end tones outside the group. Only the group's own tones count, so a station
// beside it draws nothing.
void MfskModem::alignGroup()
{
    std::vector<float> e(size_t(2 * tones_ + 3));
    float total = 0;
    for (int h = -2; h <= 2 * tones_; ++h) total += e[size_t(h + 2)] = energyAt(h);
    if (total <= 0) return;
    const int count = std::min(++sinceMove_, kGridSymbols);
    for (int o = -2; o <= 2; ++o) {
        float top = 0;
        for (int t = 0; t < tones_; ++t) top = std::max(top, e[size_t(2 * t + o + 2)]);
        // Each parity of the half tones holds about the symbol's whole energy.
        gridFit_[o + 2] += (2 * top / total - gridFit_[o + 2]) / float(count);
    }
    if (sinceMove_ < kGridSymbols / 2) return;
    // A grid that fits clearly better than the present one and than the one
    // the other way (a tone alone, as in a preamble, fits both halves alike),
    // and holds most of each symbol's energy: a station beside the group,
    // reaching into it only by its edge, moves nothing.
    int move = 0;
    float lead = 0;
    for (int o : {-2, -1, 1, 2}) {
        const float fit = gridFit_[o + 2];
        const float better = fit - gridFit_[2] - (o % 2 ? kHalfToneBetter : kWholeToneBetter);
        if (better > lead && fit > gridFit_[2 - o] + kWholeToneBetter && fit > kOnGrid) {
            lead = better;
            move = o;
        }
    }
    if (move == 0) return;
    nudgeCarrier(move * baud_ / 2);
    std::fill(std::begin(gridFit_), std::end(gridFit_), 0.0f);
    sinceMove_ = 0;
}

void MfskModem::evaluate()
{
    const int phase = int(evalCount_ % kPhases);
    auto &energy = phaseEnergy_[phase];
    float total = 0, peak = 0;
    for (int t = 0; t < tones_; ++t) {
        energy[t] = energyAt(2 * t);
        total += energy[t];
        peak = std::max(peak, energy[t]);
    }
    syncAvg_[phase] = 0.95f * syncAvg_[phase] + 0.05f * (total > 0 ? peak / total : 0);
    if (phase == bestPhase_ && evalCount_ - lastDecision_ >= kPhases / 2) {
        lastDecision_ = evalCount_;
        symbol(energy);
        // Let the sampling instant drift one step at a time towards the best.
        const int best = int(std::max_element(std::begin(syncAvg_), std::end(syncAvg_)) - syncAvg_);
        const int diff = (best - bestPhase_ + kPhases) % kPhases;
        if (diff != 0) bestPhase_ = (bestPhase_ + (diff <= kPhases / 2 ? 1 : kPhases - 1)) % kPhases;
    }
    ++evalCount_;
}

void MfskModem::symbol(const std::vector<float> &energy)
{
    const int top = int(std::max_element(energy.begin(), energy.end()) - energy.begin());
    pushSync(float(top) / (tones_ - 1) * 2 - 1);
    if (fineAfc_) alignGroup();
    // Trimmed on a tone that stands as a peak, well above what lies just
    // outside the group: a station beside it shows as a slope up out of the
    // group, which the trim would follow. Further off, the grid moves instead.
    if (fineAfc_ && std::max(quality_[0], quality_[1]) > 0.5f) {
        const float above = energyAt(2 * top + 1), below = energyAt(2 * top - 1);
        const float outside = std::max(energyAt(-2), energyAt(2 * tones_));
        if (energy[size_t(top)] > std::max({above, below, kAboveOutside * outside})) nudgeCarrier(0.02 * baud_ * (above - below) / (above + below));
    }
    std::vector<float> soft(static_cast<size_t>(bits_));
    for (int j = 0; j < bits_; ++j) {
        float one = 0, zero = 0;
        for (int v = 0; v < tones_; ++v) {
            const float e = energy[toneOf(v)];
            if ((v >> (bits_ - 1 - j)) & 1)
                one = std::max(one, e);
            else
                zero = std::max(zero, e);
        }
        soft[j] = one + zero > 0 ? (one - zero) / (one + zero) : 0;
    }
    deinterleaver_.apply(soft.data());
    for (float s : soft) softBit(s);
}

void MfskModem::softBit(float soft)
{
    // The pairing of coded bits is not known: two decoders run one bit apart and
    // the one whose paths fit better is read.
    const int which = int(softCount_ & 1);
    if (softCount_++ > 0) {
        const float a = pending_, b = soft;
        float metric[4];
        for (int s = 0; s < 4; ++s)
            metric[s] = a * ((s & 1) ? 1 : -1) + b * ((s & 2) ? 1 : -1);
        auto &dec = viterbi_[which];
        const auto bit = dec.step(metric);
        quality_[which] = 0.98f * quality_[which] + 0.02f * dec.lastGain();
        // The text comes from the decoder that fits better; the other takes over
        // only once it leads clearly, so that near the noise, where the two come
        // close, the reading does not flit between them. Noise fits neither
        // well: below a fair fit nothing is printed.
        if (quality_[which] > quality_[1 - which] + kSwitchMargin) chosen_ = which;
        if (bit)
            if (const auto byte = varicode_[which].push(*bit))
                if (which == chosen_ && tracking() && *byte != 0 && onByte) onByte(*byte);
    }
    pending_ = soft;
}

void MfskModem::startTx(TxSource *source)
{
    const int delaySymbols = depth_ * (bits_ - 1);
    const int bitsPerSymbol = bits_ / 2 > 0 ? bits_ / 2 : 1;
    const int preamble = (delaySymbols + int(2 * baud_)) * bitsPerSymbol;
    // The zeros fldigi ends its overs with; more at 62.5 baud. Either outlasts
    // the interleaver and the decoder's traceback.
    const int flush = baud_ > 40 ? 180 : 107;
    stream_ = std::make_unique<VaricodeStream>(source, mfskFraming(preamble, flush));
    encoder_.reset();
    interleaver_.reset();
    codedBits_.clear();
    txPhase_ = 0;
    symPos_ = 1.0;
    tone_ = -1;
    ramp_ = 0;
    txDone_ = false;
}

int MfskModem::nextTone()
{
    while (int(codedBits_.size()) < bits_) {
        const int bit = stream_ ? stream_->next() : -1;
        if (bit < 0) return -1;
        const int pair = encoder_.encode(bit);
        codedBits_.push_back(pair & 1);
        codedBits_.push_back((pair >> 1) & 1);
    }
    std::vector<float> sym(codedBits_.begin(), codedBits_.begin() + bits_);
    codedBits_.erase(codedBits_.begin(), codedBits_.begin() + bits_);
    interleaver_.apply(sym.data());
    int value = 0;
    for (float b : sym) value = (value << 1) | (b > 0.5f ? 1 : 0);
    return toneOf(value);
}

int MfskModem::transmit(float *out, int n)
{
    const double step = baud_ / kSampleRate;
    for (int i = 0; i < n; ++i) {
        if (symPos_ >= 1.0) {
            symPos_ -= 1.0;
            if (!txDone_) {
                const int t = nextTone();
                if (t < 0)
                    txDone_ = true;
                else
                    tone_ = t;
            }
        }
        if (txDone_) {
            if (ramp_ <= 0) return i;
            --ramp_;
        } else {
            ramp_ = std::min(ramp_ + 1, kRamp);
        }
        const double f = lowestTone() + tone_ * baud_;
        txPhase_ = std::fmod(txPhase_ + kTwoPi * f / kSampleRate, kTwoPi);
        out[i] = float(std::sin(txPhase_) * ramp_ / kRamp);
        symPos_ += step;
    }
    return n;
}

} // namespace kjz::modem
