// MFSK (IZ8BLY): one of N tones per symbol, tone spacing = baud, Gray-coded
// tones, the K=7 rate 1/2 code and the diagonal interleaver, MFSK varicode.
// The carrier is the middle of the tone group; in LSB the tone order is inverted.
#pragma once

#include "radio/modem/mfsk_interleaver.h"
#include "radio/modem/mode_table.h"
#include "radio/modem/modem_core.h"
#include "radio/modem/varicode.h"
#include "radio/modem/varicode_stream.h"
#include "radio/modem/viterbi.h"

#include <memory>

namespace kjz::modem {

// The tone sent for a symbol's bits, 0 the lowest in USB (the highest in LSB):
// the bits are read as a Gray code word and the tone is the number it stands
// for, so that neighbouring tones differ in one bit.
int mfskTone(int bits, int tones, bool lsb);

class MfskModem : public ModemCore
{
public:
    MfskModem(MfskVariant variant, bool lsb);

    // A decoder reads the station's code: its tracking holds the group.
    bool tracking() const override;
    // Its grid moves find a station up to a tone off.
    double pullInRange() const override { return baud_; }
    double halfBandwidth() const override { return (tones_ / 2.0 + 1) * baud_; }
    void receive(const float *x, int n) override;
    void resetReceiver() override;
    void startTx(TxSource *source) override;
    int transmit(float *out, int n) override;

protected:
    void retune() override { rxNco_.setFrequency(carrier_); }

private:
    double lowestTone() const { return carrier_ - (tones_ - 1) / 2.0 * baud_; }
    int toneOf(int value) const;
    float energyAt(int halfBins) const;
    void evaluate();
    void symbol(const std::vector<float> &energy);
    void alignGroup();
    void softBit(float soft);
    int nextTone();

    int tones_;
    int bits_;  // bits per symbol
    int depth_;
    bool lsb_;
    int sps_;   // receive samples per symbol
    // receive
    Nco rxNco_;
    Resampler resampler_;
    ComplexFir band_; // the tone group and a little more, nothing beside it
    std::vector<cfloat> mixed_, base_;
    std::vector<cfloat> window_;
    std::vector<cfloat> twiddle_; // one turn in 2 * sps_ steps
    size_t windowPos_ = 0;
    int sinceEval_ = 0;
    long evalCount_ = 0;
    long lastDecision_ = -100;
    int bestPhase_ = 0;
    // How clearly each symbol's tone stands on the grid moved by -1, -1/2, 0,
    // 1/2 and 1 tone (its share of the symbol's energy), averaged.
    float gridFit_[5] = {};
    int sinceMove_ = 0; // symbols since the grid was last moved
    float syncAvg_[8] = {};
    std::vector<std::vector<float>> phaseEnergy_;
    MfskInterleaver deinterleaver_;
    ViterbiDecoder viterbi_[2];
    MfskVaricodeDecoder varicode_[2];
    float quality_[2] = {};
    int chosen_ = -1; // the decoder whose text is printed, -1 none yet
    float pending_ = 0;
    long softCount_ = 0;
    // transmit
    std::unique_ptr<VaricodeStream> stream_;
    ConvEncoder encoder_;
    MfskInterleaver interleaver_;
    std::vector<int> codedBits_;
    double txPhase_ = 0;
    double symPos_ = 0;
    int tone_ = -1;
    int ramp_ = 0;
    bool txDone_ = false;
};

} // namespace kjz::modem
