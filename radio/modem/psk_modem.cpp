#include "radio/modem/psk_modem.h"

#include <cmath>

namespace kjz::modem {

namespace {
constexpr int kSps = SymbolClock<cfloat>::kSps;
// Carrier phase loop gains (per symbol), proportional and integral: wide
// while acquiring, narrower once the signal is held. QPSK's loops are wider:
// its symbols leave less phase error to spare. BPSK's, that wide, could settle
// half the baud rate off (where the phase turns half a turn per symbol).
struct LoopGains
{
    double phase, step;
};

// Turns a carrier loop on by one symbol's phase error.
void advanceLoop(const LoopGains &gains, double &phase, double &step, double err)
{
    step += gains.step * err;
    phase = std::remainder(phase + step + gains.phase * err, kTwoPi);
}

// The symbol with the loop's phase taken off.
cfloat derotated(cfloat z, double phase)
{
    return z * cfloat(float(std::cos(phase)), float(-std::sin(phase)));
}

// The symbol as the path's latest phase has it, less what the path's previous
// symbol adds to it.
cfloat pathError(const PskTrellis &path, cfloat y, float amp, cfloat previous)
{
    return (y - path.overlap() * amp * previous) * std::conj(path.lastPhase());
}

// The loop's phase error from that, in radians near lock.
double phaseError(cfloat e, float amp)
{
    return std::clamp(double(e.imag() / amp), -1.0, 1.0);
}
constexpr LoopGains kAcquireBpsk{0.15, 0.01}, kHoldBpsk{0.06, 0.002};
constexpr LoopGains kAcquireQpsk{0.5, 0.06}, kHoldQpsk{0.15, 0.01};
// Phase reversals in a row that make a run idle rather than chance.
constexpr int kIdleRun = 12;
// How closely idle's reversals line up (the size of their averaged phasor)
// before their drift is taken for the carrier's; text leaves them scattered.
constexpr float kIdleLinedUp = 0.7f;
// Phase step per symbol (radians) by which the loop may differ from idle's
// own before it takes idle's: about a hertz at 31.25 baud.
constexpr double kIdleDriftSlack = 0.2;
// Idle's drift lies within an eighth of a turn per symbol of the loop's own
// (QPSK's four-fold range); phase changes that line up further round are
// text's runs of unchanged phase or of quarter turns, not idle.
constexpr double kIdleDriftRange = M_PI / 4;
// Symbols the signal stays down before the over counts as ended.
constexpr int kGoneSymbols = 16;
// Per symbol: how much of the quality figure (QPSK's) and of QPSK's steadier
// one is kept.
constexpr float kQualityKeepQpsk = 0.95f, kSteadyKeep = 0.98f;
// QPSK's quality from which decoding opens (its square root reaches the
// decoder's 0.5).
constexpr float kQualityOpensQpsk = 0.25f;
// Symbols over which QPSK's paths a quarter baud either side are weighed, and
// by how much (per symbol, in units of the symbol's size) one must fit better.
constexpr int kQuarterBaudSymbols = 64;
constexpr float kQuarterBaudMargin = 0.1f;
// QPSK's scouts start every 0.0075 of the baud rate either side of the loop's
// frequency, across the eighth of a baud within which its phases are
// unambiguous: spread wider, the outer ones took idle a quarter baud off for a
// fit. Each is judged on its path's fit over kScoutSymbols and starts again
// after kScoutRound symbols; it takes over when its path fits better than the
// loop's by kScoutMargin (per symbol, in units of the symbol's size).
constexpr int kScoutsEachSide = 16;
constexpr double kScoutSpacing = 0.0075;
constexpr int kScoutSymbols = 32;
constexpr int kScoutRound = 240;
constexpr float kScoutMargin = 0.05f;
// By how much a path that holds the signal fits better than those through the
// noise alone (the same units).
constexpr float kPathHeld = 0.05f;
// Per symbol: an over's level is kept through its weakest stretches.
constexpr float kPeakKeep = 0.99f;

// How much of a symbol the filter leaves in each neighbour's sample, relative
// to its own: the autocorrelation of the pulse one symbol away.
float overlap(const std::vector<float> &taps)
{
    double own = 0, next = 0;
    for (size_t i = 0; i < taps.size(); ++i) {
        own += double(taps[i]) * taps[i];
        if (i + kSps < taps.size()) next += double(taps[i]) * taps[i + kSps];
    }
    return float(next / own);
}
} // namespace

PskModem::PskModem(double baud, bool qpsk, bool lsb)
    : ModemCore(baud), qpsk_(qpsk), lsb_(lsb),
      resampler_(kSps * baud / kSampleRate),
      matched_(raisedCosinePulse(kSps)),
      trellis_(qpsk ? &kQpskCode : nullptr, lsb, overlap(raisedCosinePulse(kSps)), qpsk ? 32 : 16),
      above_(trellis_), below_(trellis_),
      encoder_(kQpskCode)
{
    if (qpsk)
        for (int i = -kScoutsEachSide; i <= kScoutsEachSide; ++i)
            if (i != 0) scouts_.push_back({.offset = kTwoPi * kScoutSpacing * i, .trellis = trellis_});
    retune();
}

cfloat PskModem::qpskRotation(int symbol) const
{
    return PskTrellis::quarterTurn(PskTrellis::qpskQuarters(symbol, lsb_));
}

void PskModem::resetReceiver()
{
    resampler_.reset();
    matched_.reset();
    clock_.reset();
    prev_ = 0;
    level_ = recent_ = peak_ = 0;
    gone_ = false;
    forgetOver();
    dcd_.reset();
}

// What was learnt of one over says nothing of the next: its phase, its
// frequency, its strength and the paths through its symbols all start afresh.
void PskModem::forgetOver()
{
    trellis_.reset();
    varicode_.reset();
    amp_ = 0;
    pllPhase_ = pllStep_ = 0;
    lastPhase_ = 0;
    dcd_.lost();
    quality_ = steady_ = 0;
    held_ = false;
    idleRun_ = 0;
    idleDue_ = -1;
    skipBits_ = 0;
    readInOver_ = false;
    forgetQuarterBaud();
}

bool PskModem::pathHeld() const
{
    return qpsk_ && fitMain_ > scoutFloor_ + kPathHeld;
}

void PskModem::forgetQuarterBaud()
{
    above_.reset();
    below_.reset();
    fitMain_ = fitAbove_ = fitBelow_ = 0;
    weighed_ = 0;
    seedScouts(0);
}

void PskModem::seedScouts(float fit)
{
    for (Scout &s : scouts_) seedScout(s, fit);
}

// A scout starts beside the loop as it is now.
void PskModem::seedScout(Scout &s, float fit)
{
    s.phase = pllPhase_;
    s.step = pllStep_ + s.offset;
    s.trellis.reset();
    s.last = 0;
    s.fit = fit;
    s.quality = quality_;
    s.steady = steady_;
    s.fitFor = 0;
    s.age = 0;
}

// The carrier moved under every loop alike.
void PskModem::moveLoops(double step)
{
    pllStep_ += step;
    for (Scout &s : scouts_) s.step += step;
}

void PskModem::carrierMoved(double hz)
{
    if (std::abs(hz) < baud_ / 8) {
        // A touch of the tuning: a held loop keeps the signal's frequency, now
        // measured from the new carrier.
        if (held_) moveLoops(-kTwoPi * hz / baud_);
        return;
    }
    // A jump: the loop's frequency, if it had found one, was measured from
    // where the carrier no longer is.
    pllStep_ = 0;
    held_ = false;
    forgetQuarterBaud();
}

void PskModem::reacquire()
{
    // Nothing the loop held was the signal, nor are the bits decoded from it.
    pllStep_ = 0;
    held_ = false;
    quality_ = steady_ = 0;
    dcd_.reset();
    forgetQuarterBaud();
}

void PskModem::receive(const float *x, int n)
{
    mixed_.resize(size_t(n));
    for (int i = 0; i < n; ++i) mixed_[i] = rxNco_.mixDown(x[i]);
    base_.clear();
    resampler_.process(mixed_.data(), n, base_);
    for (const cfloat &y : base_) {
        const cfloat z = matched_.filter(y);
        if (clock_.step(z, std::abs(z))) symbol(clock_.symbol());
    }
}

void PskModem::symbol(cfloat z)
{
    const cfloat d = z * std::conj(prev_);
    prev_ = z;
    const float mag = std::abs(d);
    // The signal has gone: stop decoding at once rather than print its tail.
    // Once it stays down against the over's own level (kept a while, not the
    // average that sinks with the noise), the over has ended: the next one
    // starts afresh.
    recent_ = 0.7f * recent_ + 0.3f * mag;
    if (recent_ < 0.15f * level_) dcd_.reset();
    lowFor_ = recent_ < 0.15f * peak_ ? lowFor_ + 1 : 0;
    if (lowFor_ == kGoneSymbols) forgetOver();
    // The next over's timing owes nothing to the last one's.
    if (gone_ && lowFor_ == 0) {
        clock_.acquire();
        // Nor is the frequency the loop took from the last one's fading tail.
        pllStep_ = 0;
    }
    gone_ = lowFor_ >= kGoneSymbols;
    level_ = 0.9f * level_ + 0.1f * mag;
    peak_ = std::max(level_, peak_ * kPeakKeep);
    if (level_ <= 0) return;
    watchForIdle(d);
    pushSync(std::arg(d) / float(M_PI));
    const int order = qpsk_ ? 4 : 2;
    if (!tracking() && mag > 0.5f * level_) {
        // Not locked yet: the phase drift between symbols, modulation removed,
        // gives the loop its frequency; QPSK's narrower decision regions need
        // it found sooner.
        const double drift = std::arg(std::pow(d, float(order))) / order;
        pllStep_ += (qpsk_ ? 0.1 : 0.05) * (drift - pllStep_);
    }
    amp_ = amp_ > 0 ? 0.95f * amp_ + 0.05f * std::abs(z) : std::abs(z);
    if (amp_ <= 0) return; // silence: nothing to track
    const cfloat y = derotated(z, pllPhase_);
    const auto decoded = trellis_.step(y, amp_);
    const cfloat e = pathError(trellis_, y, amp_, lastPhase_);
    // BPSK's phase only ever reverses: a best path that has turned a quarter
    // means a phase drifting past (or noise), which would otherwise find a
    // close fit among four phases and pass for a held signal; it counts as
    // no fit at all.
    const bool turned = !qpsk_ && std::abs((trellis_.lastPhase() * std::conj(lastPhase_)).imag()) > 0.5f;
    lastPhase_ = trellis_.lastPhase();
    // How well the symbols sit on the constellation: 1 clean, about 0 for noise.
    // QPSK's four-fold figure is lower and noisier (about 0.25 at -12 dB in
    // 2500 Hz): averaged over 20 symbols it finds an over soon, but its dips
    // dropped the hold and the decoder in the middle of one; over 50 it keeps
    // them.
    const float fit = turned ? 0.0f : std::cos(order * std::arg(e));
    const float keep = qpsk_ ? kQualityKeepQpsk : 0.9f;
    quality_ = keep * quality_ + (1 - keep) * fit;
    steady_ = kSteadyKeep * steady_ + (1 - kSteadyKeep) * fit;
    const double err = phaseError(e, amp_);
    // Held from a fair fit on, lost only when it has clearly gone; QPSK's
    // quality reads lower than BPSK's at the same noise.
    if (qpsk_ ? quality_ > 0.15f && steady_ > 0.1f : quality_ > 0.3f) held_ = true;
    // QPSK's path fitting the code clearly better than the noise also shows
    // a held signal, where the phases' own figure takes a while to come up
    // after a scout has found it.
    // BPSK's hold has room between the two: near the noise its quality
    // hovers about 0.3, and the loop swung between its wide and narrow gains.
    if (((qpsk_ ? steady_ : quality_) < (qpsk_ ? 0.0f : 0.2f) && !pathHeld()) || gone_) held_ = false;
    // BPSK's timing is searched for while nothing is held. QPSK's hold comes
    // and goes with its scouts' paths; searching then, its clock took a
    // stronger neighbour's timing in a busy band and the over was cut.
    clock_.setSearching(!held_ && !qpsk_);
    const LoopGains loop = held_ ? (qpsk_ ? kHoldQpsk : kHoldBpsk) : qpsk_ ? kAcquireQpsk : kAcquireBpsk;
    advanceLoop(loop, pllPhase_, pllStep_, err);
    if (fineAfc_ && !gone_) {
        // Hand the loop's frequency over to the carrier a little at a time,
        // faster while acquiring so that the spectrum's coarse correction
        // finds nothing left to do; not once the over has gone, where the
        // loop would chase the noise and walk the carrier off for the next.
        const double share = (held_ ? 0.05 : 0.2) * pllStep_;
        moveLoops(-share);
        nudgeCarrier(share * baud_ / kTwoPi);
    }
    if (qpsk_ && !gone_) {
        weighQuarterBaud(y);
        runScouts(z);
    }
    if (decoded) bit(*decoded);
}

// An over starts with idle, phase reversals, which the path's bits show only
// its depth later: seen on the symbols themselves, they let a short run of
// decoded zeros open decoding, before the text.
void PskModem::watchForIdle(cfloat d)
{
    const cfloat turn = std::abs(d) > 0 ? d / std::abs(d) : cfloat(0);
    const bool reversal = turn.real() < -0.5f && (turn * std::conj(lastTurn_)).real() > 0.7f;
    lastTurn_ = turn;
    idleRun_ = reversal ? idleRun_ + 1 : 0;
    // Idle's half turns, less the half turn, are the carrier's drift alone:
    // a frequency with no ambiguity, where QPSK's four-fold estimate wraps
    // beyond an eighth of the baud. Once they line up, a QPSK loop held
    // elsewhere (a partial fit a few hertz off) lets go and starts from it.
    // Text lines them up too, a half or a quarter turn round: taken for idle,
    // they threw the loop 8 to 15 Hz off in the middle of an over.
    reversals_ = 0.9f * reversals_ - 0.1f * turn;
    const double drift = std::arg(reversals_);
    const double off = std::abs(std::remainder(drift - pllStep_, kTwoPi));
    const bool lined = std::abs(reversals_) > kIdleLinedUp && off < kIdleDriftRange;
    const bool linedUpNow = lined && !idleLined_;
    if (qpsk_ && linedUpNow && off > kIdleDriftSlack) {
        pllStep_ = drift;
        held_ = false;
        quality_ = steady_ = 0;
        forgetQuarterBaud();
    }
    idleLined_ = lined;
    // Once the run is clearly idle, the bits from its start are due out of
    // the path when its depth has passed. Near the noise a dozen reversals
    // in a row are rare, but lined up on average they still show idle.
    if (idleRun_ == kIdleRun || (linedUpNow && idleDue_ < 0)) idleDue_ = trellis_.depth() - kIdleRun;
    if (idleDue_ >= 0 && idleDue_-- == 0) dcd_.idleSeen();
}

void PskModem::weighQuarterBaud(cfloat y)
{
    turn_ = (turn_ + 1) & 3;
    above_.step(y * PskTrellis::quarterTurn(-turn_), amp_);
    below_.step(y * PskTrellis::quarterTurn(turn_), amp_);
    constexpr float kKeep = 1 - 1.0f / kQuarterBaudSymbols;
    fitMain_ = kKeep * fitMain_ + (1 - kKeep) * trellis_.lastGain();
    fitAbove_ = kKeep * fitAbove_ + (1 - kKeep) * above_.lastGain();
    fitBelow_ = kKeep * fitBelow_ + (1 - kKeep) * below_.lastGain();
    if (++weighed_ < kQuarterBaudSymbols) return;
    const bool up = fitAbove_ > fitBelow_;
    if (std::max(fitAbove_, fitBelow_) < fitMain_ + kQuarterBaudMargin) return;
    // The winner's path goes on as the loop's own, its symbols now turned by
    // the loop; the old one is the quarter baud on the other side.
    const double quarter = up ? M_PI / 2 : -M_PI / 2;
    pllStep_ += quarter;
    pllPhase_ = std::remainder(pllPhase_ + quarter * (turn_ + 1), kTwoPi);
    PskTrellis &won = up ? above_ : below_;
    PskTrellis &other = up ? below_ : above_;
    float &wonFit = up ? fitAbove_ : fitBelow_;
    float &otherFit = up ? fitBelow_ : fitAbove_;
    other = trellis_;
    otherFit = fitMain_;
    trellis_ = won;
    fitMain_ = wonFit;
    won.reset();
    wonFit = otherFit;
    lastPhase_ = trellis_.lastPhase();
    held_ = true;
    weighed_ = 0;
}

void PskModem::runScouts(cfloat z)
{
    constexpr float kKeep = 1 - 1.0f / kScoutSymbols;
    fits_.clear();
    for (Scout &s : scouts_) {
        const cfloat y = derotated(z, s.phase);
        s.trellis.step(y, amp_);
        const cfloat e = pathError(s.trellis, y, amp_, s.last);
        s.last = s.trellis.lastPhase();
        advanceLoop(kHoldQpsk, s.phase, s.step, phaseError(e, amp_));
        s.fit = kKeep * s.fit + (1 - kKeep) * s.trellis.lastGain();
        const float fit = std::cos(4 * std::arg(e));
        s.quality = kQualityKeepQpsk * s.quality + (1 - kQualityKeepQpsk) * fit;
        s.steady = kSteadyKeep * s.steady + (1 - kSteadyKeep) * fit;
        s.fitFor = std::max(s.quality, s.steady) >= kQualityOpensQpsk ? s.fitFor + 1 : 0;
        ++s.age;
        fits_.push_back(s.fit);
    }
    // Most scouts hold nothing (those near a signal all pull in to it): the
    // middle of their paths' fits is what the noise alone gives. One takes
    // over when it fits clearly better than that and than the loop.
    const auto at = fits_.begin() + std::ptrdiff_t(fits_.size() / 2);
    std::nth_element(fits_.begin(), at, fits_.end());
    const float floor = *at;
    scoutFloor_ = floor;
    Scout *best = nullptr;
    for (Scout &s : scouts_)
        if (s.age >= kScoutSymbols && s.fit > std::max(fitMain_ + kScoutMargin, floor + kPathHeld) && (!best || s.fit > best->fit))
            best = &s;
    if (!best) {
        // A scout that found nothing better in its time starts again.
        for (Scout &s : scouts_)
            if (s.age >= kScoutRound) seedScout(s, floor);
        return;
    }
    pllPhase_ = best->phase;
    pllStep_ = best->step;
    trellis_ = best->trellis;
    lastPhase_ = best->last;
    quality_ = best->quality;
    steady_ = best->steady;
    const float fit = best->fit;
    // Where the loop held no path and nothing of the over has been read, the
    // path found opens decoding on its quality, as a signal coming up does
    // (the over's idle may have passed while the loop wandered); but its bits
    // from before its phases came to fit are noise: nothing is shown until
    // they are out of the path.
    if (!pathHeld() && !readInOver_) {
        dcd_.lost();
        skipBits_ = std::max(0, trellis_.depth() - best->fitFor);
    }
    // The hold itself waits for the phases' own figure (taken over with the
    // path): held at once, a path the noise or a neighbour's skirt happened
    // to fit let the carrier follow it off the station.
    forgetQuarterBaud();
    fitMain_ = fit;
    seedScouts(floor);
}

void PskModem::bit(int b)
{
    // QPSK's four-fold quality falls about twice as fast with the noise as
    // BPSK's two-fold one; its square root opens the decoder alike.
    const float q = qpsk_ && fitted() > 0 ? std::sqrt(fitted()) : fitted();
    const auto byte = decodeWhileDetected(dcd_, varicode_, b, q);
    if (skipBits_ > 0) {
        --skipBits_;
        return;
    }
    if (byte) {
        readInOver_ = true;
        if (onByte) onByte(*byte);
    }
}

void PskModem::startTx(TxSource *source)
{
    const int preamble = std::max(64, int(std::lround(baud_)));
    // BPSK ends on a steady carrier; QPSK first flushes its code with zeros.
    stream_ = std::make_unique<VaricodeStream>(
        source, qpsk_ ? pskFraming(preamble, preamble, '0') : pskFraming(preamble, std::max(32, preamble / 2), '1'));
    encoder_.reset();
    txNco_.reset();
    txNco_.setFrequency(carrier_);
    txPhase_ = 1.0; // start a symbol at once
    txPrev_ = txCur_ = 0;
    txEnd_ = 0;
}

int PskModem::transmit(float *out, int n)
{
    const double step = baud_ / kSampleRate;
    txNco_.setFrequency(carrier_);
    for (int i = 0; i < n; ++i) {
        if (txPhase_ >= 1.0) {
            txPhase_ -= 1.0;
            txPrev_ = txCur_;
            if (txEnd_ == 1) {
                txEnd_ = 2;
            } else if (txEnd_ == 0) {
                const int b = stream_ ? stream_->next() : -1;
                if (b < 0) {
                    txEnd_ = 1;
                    txCur_ = 0;
                } else if (txPrev_ == cfloat(0)) {
                    txCur_ = 1; // the first symbol sets the reference phase
                } else if (qpsk_) {
                    txCur_ = txPrev_ * qpskRotation(encoder_.encode(b));
                } else {
                    txCur_ = b ? txPrev_ : -txPrev_;
                }
            }
        }
        if (txEnd_ == 2) return i;
        const float c = float(0.5 * (1.0 + std::cos(M_PI * txPhase_)));
        const cfloat base = txPrev_ * c + txCur_ * (1.0f - c);
        out[i] = (base * txNco_.next()).real();
        txPhase_ += step;
    }
    return n;
}

} // namespace kjz::modem
