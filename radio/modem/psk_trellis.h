// Maximum-likelihood sequence decoder for the PSK31 family. Its state is the
// code's memory together with the carrier phase of the last symbol, so it works
// on coherent (phase-corrected) matched-filter samples, decodes the phase
// changes and the convolutional code in one pass, and takes account of the
// overlap that the matched filter leaves between neighbouring symbols.
#pragma once

#include "radio/modem/modem_dsp.h"
#include "radio/modem/viterbi.h"

#include <optional>
#include <vector>

namespace kjz::modem {

class PskTrellis
{
public:
    // code: QPSK's convolutional code, or nullptr for BPSK (a 0 bit reverses
    // the phase, a 1 keeps it). isi: the share of each symbol that reaches its
    // neighbours' samples. depth: traceback in symbols.
    PskTrellis(const ConvCode *code, bool lsb, float isi, int depth);

    // y: the sample at the middle of a symbol, phase-corrected; amp: the
    // expected size of a symbol. Returns a decoded bit once the traceback is full.
    std::optional<int> step(cfloat y, float amp);
    // Phase of the last symbol on the best path, as a unit phasor.
    cfloat lastPhase() const { return quarterTurn(bestState_ & 3); }
    // What the last symbol added to the best path's metric: how well the
    // symbols fit a path through the code, in units of amp.
    float lastGain() const { return gain_; }
    float overlap() const { return isi_; }
    int depth() const { return depth_; }
    void reset();

    // Phase change of a QPSK code output in quarter turns (sideband applied).
    static int qpskQuarters(int symbol, bool lsb);
    static cfloat quarterTurn(int q);

private:
    struct Choice
    {
        uint8_t from;
        uint8_t bit;
    };
    int memory_; // states of the code's memory (1 for BPSK)
    int depth_;
    float isi_;
    // per (memory << 1 | bit): next memory and phase change in quarter turns
    std::vector<int> nextMemory_, quarters_;
    std::vector<float> metric_, next_;
    std::vector<std::vector<Choice>> history_;
    int pos_ = 0;
    int filled_ = 0;
    int bestState_ = 0;
    float gain_ = 0;
};

} // namespace kjz::modem
