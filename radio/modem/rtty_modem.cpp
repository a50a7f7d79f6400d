#include "radio/modem/rtty_modem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kjz::modem {

namespace {
constexpr int kSps = 16;       // receive samples per bit
constexpr int kRamp = 40;      // 5 ms on/off ramps
// A frame, start bit to the end of 1.5 stop bits, in receive samples; the
// next may start a quarter bit earlier or half a bit later.
constexpr long kFrameSamples = 7 * kSps + kSps / 2;
constexpr long kEarly = kSps / 4, kLate = kSps / 2;
constexpr long kTrimReach = 3;
// How clearly (of 1) the start or stop bit of a frame in step must read the
// other tone for the frame to count as none or as out of step.
constexpr float kClearly = 0.6f;
// Frames read cleanly in step before that: noise seldom reads so many.
constexpr int kSettled = 3;
// Mark-space transitions: this long, but no more than this share of a bit.
constexpr double kShapeSeconds = 0.004;
constexpr double kShapeBits = 0.4;
// The sent signal's low-pass around the carrier: flat over the shift and the
// keying sidebands, down by more than 70 dB from 200 Hz off the centre.
constexpr int kTxFilterTaps = 801;
constexpr double kTxFilterHz = 160;
// The low-pass rings on each keying transition: the filtered signal peaks up
// to 14 % above its input (most at 110 baud), so it is sent that much lower to
// stay within full scale.
constexpr float kTxLevel = 1 / 1.15f;
// Per receive sample; the signal peak is forgotten within a few seconds.
constexpr float kPeakDecay = 0.9995f;

// Each tone's energy is summed over a bit whose ends are tapered over a
// third of a bit: fldigi's bits come up to a tenth of a bit early or late
// and its keying is soft, and a square window lost more of them near the
// noise.
std::vector<float> bitWindow()
{
    constexpr int kTaper = 5;
    std::vector<float> taps(kSps + kTaper - 1, 0.0f);
    for (int i = 0; i < kSps; ++i)
        for (int j = 0; j < kTaper; ++j)
            taps[size_t(i + j)] += float(0.5 * (1 - std::cos(kTwoPi * (j + 1) / (kTaper + 1))));
    return taps;
}
}

RttyModem::RttyModem(double baud, bool lsb)
    : ModemCore(baud), lsb_(lsb), resampler_(kSps * baud / kSampleRate),
      markFilter_(bitWindow()), spaceFilter_(bitWindow()),
      shapeLen_(int(std::lround(std::min(kShapeSeconds, kShapeBits / baud) * kSampleRate))),
      txFilter_(lowPassTaps(kTxFilterTaps, kTxFilterHz / kSampleRate))
{
    markNco_.setFrequency(markOffset(), kSps * baud);
    spaceNco_.setFrequency(-markOffset(), kSps * baud);
    retune();
}

void RttyModem::resetReceiver()
{
    resampler_.reset();
    markFilter_.reset();
    spaceFilter_.reset();
    frameStart_ = due_ = -1;
    dueFraction_ = framePower_ = stopTrim_ = 0;
    steady_ = 0;
    held_ = -1;
    sampleCount_ = 0;
    lastDecision_ = 0;
    energy_ = peak_ = 0;
    decoder_.reset();
}

void RttyModem::receive(const float *x, int n)
{
    mixed_.resize(size_t(n));
    for (int i = 0; i < n; ++i) mixed_[i] = rxNco_.mixDown(x[i]);
    base_.clear();
    resampler_.process(mixed_.data(), n, base_);
    for (const cfloat &y : base_) {
        const float pm = std::norm(markFilter_.filter(y * std::conj(markNco_.next())));
        const float ps = std::norm(spaceFilter_.filter(y * std::conj(spaceNco_.next())));
        // Recent peak of the tone energy averaged over a bit, slowly forgotten.
        energy_ += (pm + ps - energy_) / kSps;
        peak_ = std::max(energy_, peak_ * kPeakDecay);
        power_[size_t(sampleCount_ % kHistory)] = pm + ps;
        sample(pm + ps > 0 ? (pm - ps) / (pm + ps) : 0.0f);
    }
}

void RttyModem::sample(float decision)
{
    const long now = sampleCount_++;
    history_[size_t(now % kHistory)] = decision;
    const float last = lastDecision_;
    lastDecision_ = decision;
    if (due_ >= 0) {
        // Characters follow each other back to back: the next start bit is
        // due where the last frame's timing puts it, after 1.25 to 2 stop
        // bits. Taken from there, the timing holds near the noise, where a
        // start edge of its own comes and goes with it, and a noise crossing
        // in the stop bit starts no false frame.
        const float predicted = float(due_) + dueFraction_ + stopTrim_;
        const long centre = std::lround(predicted);
        const long from = std::max(due_ - kEarly, centre - kTrimReach), to = std::min(due_ + kLate, centre + kTrimReach);
        if (now < to + 6 * kSps) return;
        due_ = -1;
        const long best = clearest(from, to);
        if (readFrame(best, true)) {
            // The clearest timing wanders with the noise: the next frame is
            // looked for from halfway between it and the predicted one, and
            // the sender's own frame length is followed slowly.
            const float error = float(best) - predicted;
            stopTrim_ += 0.2f * error;
            if (due_ >= 0) {
                const float next = predicted + 0.5f * error + float(kFrameSamples);
                due_ = long(std::floor(next));
                dueFraction_ = next - float(due_);
            }
            return;
        }
        // The stop runs on (idle, or the end of the over): the next start
        // edge may already have come.
        frameStart_ = firstEdge(to - kSps / 2, now);
        return;
    }
    if (frameStart_ < 0) {
        // The start edge shows as the decision crossing zero half a bit late.
        if (last >= 0 && decision < 0) frameStart_ = now;
        return;
    }
    const long first = frameStart_ + kSps / 4; // earliest end of the start bit
    if (now == frameStart_ + kSps / 2 && decision >= 0) {
        frameStart_ = -1; // not a start bit
        return;
    }
    if (now < first + kSps / 2 + 6 * kSps) return;
    frameStart_ = -1;
    readFrame(clearest(first, first + kSps / 2), false);
}

// The end of the start bit within [from, to] that reads the frame clearest:
// each bit's tone energies farthest apart, the start bit space and the stop
// bit mark.
long RttyModem::clearest(long from, long to) const
{
    long best = from;
    float bestSum = -1e30f;
    for (long end = from; end <= to; ++end) {
        float sum = 0;
        for (int k = 0; k < 7; ++k) {
            const float contrast = at(end + k * kSps) * powerAt(end + k * kSps);
            sum += k == 0 ? -contrast : k == 6 ? contrast : std::abs(contrast);
        }
        if (sum > bestSum) {
            bestSum = sum;
            best = end;
        }
    }
    return best;
}

// The first start edge after `from` that the history holds, checked half a
// bit on where that is in already; -1 if there is none.
long RttyModem::firstEdge(long from, long now) const
{
    for (long k = from + 1; k <= now; ++k)
        if (at(k - 1) >= 0 && at(k) < 0 && (k + kSps / 2 > now || at(k + kSps / 2) < 0)) return k;
    return -1;
}

bool RttyModem::readFrame(long best, bool carried)
{
    int code = 0;
    float power = 0;
    for (int k = 0; k < 7; ++k) {
        pushSync(at(best + k * kSps));
        power += powerAt(best + k * kSps) / 7;
    }
    const int steady = std::exchange(steady_, 0);
    const int held = std::exchange(held_, -1);
    // A frame far weaker than the signal just heard is noise after its end.
    if (power < 0.25f * peak_) return false;
    const float start = at(best), stop = at(best + 6 * kSps);
    // One whose start bit, or (found on an edge of its own) the stop bit
    // before it, is much weaker than its other bits is noise before a
    // carrier that has just come up.
    float startPower = powerAt(best);
    if (!carried && best >= kSps) startPower = std::min(startPower, powerAt(best - kSps));
    const bool clean = start < 0 && stop > 0 && startPower >= 0.3f * power;
    // Once frames have followed in step, a start or stop bit near the noise
    // now and then reads the other tone, weakly, or comes out weak, and
    // dropping the frame lost its character: then only a start bit clearly
    // mark (the stop running on: idle, the end of the over) is no frame, and
    // only a stop bit clearly space a frame out of step. Noise seldom reads
    // clean frames in step, so it does not get that far.
    const bool settled = carried && steady >= kSettled;
    if (settled ? start > kClearly : start >= 0 || startPower < 0.3f * power) return false;
    // A frame much stronger than the last one is a signal that has just come
    // up: the timing carried on was the noise's.
    const float last = std::exchange(framePower_, power);
    if (carried && power > 3 * last) return false;
    // A frame out of step: the next is found on its own edge.
    if (settled ? stop < -kClearly : stop <= 0) return true;
    steady_ = clean ? steady + 1 : steady;
    due_ = best + kFrameSamples;
    dueFraction_ = 0;
    for (int k = 1; k <= 5; ++k)
        if (at(best + k * kSps) > 0) code |= 1 << (k - 1);
    const auto c = decoder_.decode(uint8_t(code));
    // A frame found on an edge of its own prints once the next one follows
    // in step: noise reads a clean frame now and then, seldom two in a row.
    if (steady_ == 1) {
        held_ = c ? *c : -1;
    } else if (onByte) {
        if (held >= 0) onByte(uint8_t(held));
        if (c) onByte(*c);
    }
    return true;
}

void RttyModem::startTx(TxSource *source)
{
    source_ = source;
    encoder_.reset();
    codes_.clear();
    for (int i = 0; i < 2; ++i) codes_.push_back({BaudotEncoder::kLetters, -1});
    frame_ = {{true, 4.0}}; // a little mark before the first character
    frameByte_ = -1;
    frameBit_ = 0;
    bitPos_ = 0;
    ramp_ = 0;
    dev_ = fromDev_ = toDev_ = 1.0;
    shapePos_ = shapeLen_;
    devPhase_ = 0;
    txFilter_.reset();
    txNco_.reset();
    txNco_.setFrequency(carrier_);
    tailLeft_ = kTxFilterTaps;
    finishing_ = false;
    lastByte_ = -1;
}

bool RttyModem::loadFrame()
{
    while (codes_.empty() && !finishing_) {
        const int byte = source_ ? source_->nextByte() : -1;
        if (byte < 0) {
            if (source_ && source_->ending()) {
                finishing_ = true;
                frame_ = {{true, 2.0}};
                frameByte_ = -1;
                frameBit_ = 0;
                return true;
            }
            codes_.push_back({BaudotEncoder::kLetters, -1}); // idle diddle
            break;
        }
        // A line break goes out as CR LF whichever of the two was typed.
        std::vector<uint8_t> codes;
        if (byte == '\r' || (byte == '\n' && lastByte_ != '\r')) {
            codes = encoder_.encode('\r');
            const auto lf = encoder_.encode('\n');
            codes.insert(codes.end(), lf.begin(), lf.end());
        } else if (byte != '\n') {
            codes = encoder_.encode(uint8_t(byte));
        }
        lastByte_ = byte;
        for (size_t i = 0; i < codes.size(); ++i)
            codes_.push_back({codes[i], i + 1 == codes.size() ? byte : -1});
        if (codes.empty() && source_) source_->byteSent(uint8_t(byte));
    }
    if (codes_.empty()) return false;
    const auto [code, byte] = codes_.front();
    codes_.pop_front();
    frame_.clear();
    frame_.push_back({false, 1.0});
    for (int b = 0; b < 5; ++b) frame_.push_back({bool((code >> b) & 1), 1.0});
    frame_.push_back({true, 1.5});
    frameByte_ = byte;
    frameBit_ = 0;
    return true;
}

int RttyModem::transmit(float *out, int n)
{
    const double step = baud_ / kSampleRate;
    txNco_.setFrequency(carrier_);
    for (int i = 0; i < n; ++i) {
        if (frameBit_ >= frame_.size()) {
            if (frameByte_ >= 0 && source_) source_->byteSent(uint8_t(frameByte_));
            frameByte_ = -1;
            if (finishing_ || !loadFrame()) {
                // Ramp down on mark, let the filter run out, then stop.
                if (ramp_ <= 0 && tailLeft_-- <= 0) return i;
                out[i] = keyedSample(true, false);
                continue;
            }
        }
        out[i] = keyedSample(frame_[frameBit_].first, true);
        bitPos_ += step;
        if (bitPos_ >= frame_[frameBit_].second) {
            bitPos_ -= frame_[frameBit_].second;
            ++frameBit_;
        }
    }
    return n;
}

float RttyModem::keyedSample(bool mark, bool on)
{
    // The frequency moves between the tones along a raised cosine with the phase
    // running on, and the level rises and falls the same way; what is left
    // beyond the tones' own sidebands is filtered off, so that the keying does
    // not splatter over the neighbours.
    const double target = mark ? 1.0 : -1.0;
    if (target != toDev_) {
        fromDev_ = dev_;
        toDev_ = target;
        shapePos_ = 0;
    }
    if (shapePos_ < shapeLen_) ++shapePos_;
    dev_ = fromDev_ + (toDev_ - fromDev_) * 0.5 * (1 - std::cos(M_PI * shapePos_ / shapeLen_));
    ramp_ = on ? std::min(ramp_ + 1, kRamp) : std::max(ramp_ - 1, 0);
    const float level = float(0.5 * (1 - std::cos(M_PI * ramp_ / kRamp)));
    devPhase_ = std::remainder(devPhase_ + kTwoPi * dev_ * markOffset() / kSampleRate, kTwoPi);
    const cfloat base = txFilter_.filter(std::polar(level * kTxLevel, float(devPhase_)));
    return (base * txNco_.next()).real();
}

} // namespace kjz::modem
