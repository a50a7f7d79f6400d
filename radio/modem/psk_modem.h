// BPSK and QPSK of the PSK31 family: raised-cosine phase reversals, differential
// phase, varicode; QPSK adds the K=5 rate 1/2 convolutional code.
#pragma once

#include "radio/modem/modem_core.h"
#include "radio/modem/psk_trellis.h"
#include "radio/modem/varicode.h"
#include "radio/modem/varicode_stream.h"

#include <algorithm>
#include <memory>

namespace kjz::modem {

class PskModem : public ModemCore
{
public:
    PskModem(double baud, bool qpsk, bool lsb);

    bool tracking() const override { return held_; }
    // The loop finds its frequency unambiguously within a quarter baud
    // (BPSK) or an eighth (QPSK), with a margin for the noise. Near the noise
    // the spectrum's reading wanders by more than that; a QPSK carrier moved
    // on it every frame was never held.
    double pullInRange() const override { return baud_ * (qpsk_ ? 0.12 : 0.2); }
    double halfBandwidth() const override { return baud_ * 1.5; }
    void receive(const float *x, int n) override;
    void resetReceiver() override;
    void reacquire() override;
    void startTx(TxSource *source) override;
    int transmit(float *out, int n) override;

    // Phase change of a QPSK symbol (the code's output pair), sideband applied.
    cfloat qpskRotation(int symbol) const;

protected:
    void retune() override { rxNco_.setFrequency(carrier_); }
    void carrierMoved(double hz) override;

private:
    void symbol(cfloat z);
    void bit(int b);
    void forgetOver();
    void watchForIdle(cfloat d);
    void weighQuarterBaud(cfloat y);
    void forgetQuarterBaud();
    void runScouts(cfloat z);
    void seedScouts(float fit);
    struct Scout;
    void seedScout(Scout &s, float fit);
    bool pathHeld() const;
    void moveLoops(double step);
    // How well the symbols fit: QPSK's quickly found, or kept through its dips.
    float fitted() const { return qpsk_ ? std::max(quality_, steady_) : quality_; }

    bool qpsk_;
    bool lsb_;
    // receive
    Nco rxNco_;
    Resampler resampler_;
    ComplexFir matched_;
    SymbolClock<cfloat> clock_;
    std::vector<cfloat> mixed_, base_;
    cfloat prev_ = 0;
    float level_ = 0;  // average symbol size
    float recent_ = 0; // the same over the last few symbols
    float peak_ = 0;   // the strongest average of late
    int lowFor_ = 0;    // symbols the signal has stayed down
    bool gone_ = false; // it has stayed down: the over has ended
    CarrierDetect dcd_;
    float quality_ = 0;
    float steady_ = 0; // QPSK's quality averaged longer
    bool held_ = false; // the carrier loop holds the signal
    // carrier phase loop: phase and phase step per symbol, radians
    double pllPhase_ = 0, pllStep_ = 0;
    cfloat lastPhase_ = 0; // the best path's previous symbol
    cfloat lastTurn_ = 0;  // the previous phase change, unit size
    int idleRun_ = 0;      // phase reversals in a row
    cfloat reversals_ = 0;   // recent phase changes, half a turn taken off, averaged
    bool idleLined_ = false; // they lined up as idle's do
    int idleDue_ = -1;     // symbols until the path's bits are of that idle
    float amp_ = 0; // average matched-filter output
    PskTrellis trellis_;
    // QPSK's loop also settles a quarter baud off the signal, where the
    // symbols sit on the four phases as well but follow no path of the code:
    // the same symbols turned a quarter turn less (above) or more (below) at
    // each step, through paths of their own, tell which frequency it is.
    PskTrellis above_, below_;
    float fitMain_ = 0, fitAbove_ = 0, fitBelow_ = 0; // the paths' gain per symbol, averaged
    int turn_ = 0;         // symbols mod 4: the quarter turns taken off
    int weighed_ = 0;      // symbols the three paths have run side by side
    // Near the noise the wide loop that finds a QPSK signal wanders with the
    // noise and may not settle for many seconds: narrow loops started a
    // little either side of it run beside it, and one whose path fits the
    // code clearly better takes over.
    struct Scout
    {
        double phase = 0, step = 0; // as the loop's own
        double offset = 0;          // where it starts from the loop's step
        PskTrellis trellis;
        cfloat last = 0;
        float fit = 0;
        float quality = 0, steady = 0; // as the loop's own
        int fitFor = 0; // symbols its quality would have opened decoding
        int age = 0;
    };
    std::vector<Scout> scouts_;
    int skipBits_ = 0;         // bits from before a scout's path was found
    bool readInOver_ = false;  // a character of this over has been read
    float scoutFloor_ = 0;     // the middle of the scouts' fits: the noise's
    std::vector<float> fits_; // room to sort them in
    PskVaricodeDecoder varicode_;
    // transmit
    std::unique_ptr<VaricodeStream> stream_;
    ConvEncoder encoder_;
    Nco txNco_;
    double txPhase_ = 0;
    cfloat txPrev_ = 0, txCur_ = 0;
    int txEnd_ = 0; // 0 running, 1 ramping down, 2 done
};

} // namespace kjz::modem
