// RTTY: ITA2 at 45.45/75/110 baud, 170 Hz shift, 1 start and 1.5 stop bits.
// The carrier is the centre between mark and space; in LSB mark is the lower tone.
#pragma once

#include "radio/modem/baudot.h"
#include "radio/modem/modem_core.h"

#include <deque>

namespace kjz::modem {

class RttyModem : public ModemCore
{
public:
    static constexpr double kShift = 170.0;

    RttyModem(double baud, bool lsb);

    double halfBandwidth() const override { return kShift / 2 + baud_; }
    void receive(const float *x, int n) override;
    void resetReceiver() override;
    void startTx(TxSource *source) override;
    int transmit(float *out, int n) override;

protected:
    void retune() override { rxNco_.setFrequency(carrier_); }

private:
    double markOffset() const { return lsb_ ? -kShift / 2 : kShift / 2; }
    void sample(float decision);
    long clearest(long from, long to) const;
    long firstEdge(long from, long now) const;
    // Reads the frame whose start bit ends at `best`, its timing carried on
    // from the last frame or found on its own edge; false when it is none.
    bool readFrame(long best, bool carried);
    bool loadFrame();
    float keyedSample(bool mark, bool on);

    bool lsb_;
    // receive
    Nco rxNco_;
    Resampler resampler_;
    std::vector<cfloat> mixed_, base_;
    Nco markNco_, spaceNco_;
    ComplexFir markFilter_, spaceFilter_;
    float lastDecision_ = 0;
    float energy_ = 0, peak_ = 0; // mark plus space energy: average, recent peak
    // Recent decisions and energies, one frame and a little more, for the bit
    // timing and to tell a frame from noise.
    static constexpr int kHistory = 128;
    float history_[kHistory] = {};
    float power_[kHistory] = {};
    long sampleCount_ = 0;
    long frameStart_ = -1; // sample of the start edge, -1 while waiting for one
    long due_ = -1;        // end of the next start bit while characters run on, or -1
    float dueFraction_ = 0; // and the fraction of a sample after it
    float framePower_ = 0; // tone energy of the last frame read
    int steady_ = 0;       // frames read in step since one was not
    int held_ = -1;        // the first one's character, until the next follows
    float stopTrim_ = 0;   // how much later than 1.5 stop bits the sender's frames follow, on average
    float at(long sample) const { return history_[size_t(sample % kHistory)]; }
    float powerAt(long sample) const { return power_[size_t(sample % kHistory)]; }
    BaudotDecoder decoder_;
    // transmit
    TxSource *source_ = nullptr;
    BaudotEncoder encoder_;
    std::deque<std::pair<uint8_t, int>> codes_; // code, byte it completes or -1
    int lastByte_ = -1;
    std::vector<std::pair<bool, double>> frame_; // (mark, length in bits)
    int frameByte_ = -1;
    size_t frameBit_ = 0;
    double bitPos_ = 0;
    int ramp_ = 0;
    // keying shape: deviation -1 space .. 1 mark, moving from one to the other
    const int shapeLen_;
    int shapePos_ = 0;
    double dev_ = 1, fromDev_ = 1, toDev_ = 1;
    double devPhase_ = 0; // phase of the deviation from the carrier
    ComplexFir txFilter_;
    Nco txNco_;
    int tailLeft_ = 0; // samples to run the filter out at the end
    bool finishing_ = false;
};

} // namespace kjz::modem
