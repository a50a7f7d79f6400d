// What every mode's modulator/demodulator offers the modem.
#pragma once

#include "radio/modem/modem_dsp.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>

namespace kjz::modem {

// Where a transmitter takes its text from.
class TxSource
{
public:
    virtual ~TxSource() = default;
    // Next byte to send, or -1 when there is none right now.
    virtual int nextByte() = 0;
    // True once the operator asked to return to receive: no idle, finish.
    virtual bool ending() const = 0;
    // A byte has gone out (for the echo in the receive text).
    virtual void byteSent(uint8_t byte) = 0;
};

class ModemCore
{
public:
    explicit ModemCore(double baud) : baud_(baud) {}
    virtual ~ModemCore() = default;

    double baud() const { return baud_; }
    double carrier() const { return carrier_; }
    void setCarrier(double hz)
    {
        const double moved = hz - carrier_;
        carrier_ = hz;
        retune();
        carrierMoved(moved);
    }
    // Keeps the carrier within [lo, hi] whatever the tracking found: the
    // demodulator's own loop goes on measuring from where the carrier stays.
    void keepCarrierWithin(double lo, double hi)
    {
        if (carrier_ >= lo && carrier_ <= hi) return;
        carrier_ = std::clamp(carrier_, lo, hi);
        retune();
    }
    // Fine frequency tracking by the demodulator, allowed while a signal is held.
    void setFineAfc(bool on) { fineAfc_ = on; }
    // True while the demodulator's own tracking holds the signal, so the
    // spectrum-based AFC leaves the carrier to it.
    virtual bool tracking() const { return false; }
    // How far off (Hz) the demodulator's own tracking finds a signal by itself.
    virtual double pullInRange() const { return 0; }
    // Occupied bandwidth either side of the carrier, Hz.
    virtual double halfBandwidth() const = 0;

    // Receive: decoded bytes go to onByte.
    virtual void receive(const float *x, int n) = 0;
    virtual void resetReceiver() = 0;
    // The demodulator's tracking held something other than the signal (the
    // spectrum says so): find the signal afresh at the carrier as set now.
    virtual void reacquire() {}
    std::function<void(uint8_t)> onByte;

    // Transmit at peak amplitude 1. transmit() returns fewer samples than asked
    // once the transmission has ended.
    virtual void startTx(TxSource *source) = 0;
    virtual int transmit(float *out, int n) = 0;

    // Recent decision values (about -1..1) for the sync display.
    const std::deque<float> &syncTrace() const { return sync_; }

protected:
    virtual void retune() = 0;
    // The carrier was set from outside, not by the demodulator's own tracking.
    virtual void carrierMoved(double /*hz*/) {}
    void pushSync(float v)
    {
        sync_.push_back(v);
        if (sync_.size() > 256) sync_.pop_front();
    }
    // Carrier correction found by the demodulator itself.
    void nudgeCarrier(double hz)
    {
        carrier_ += hz;
        retune();
    }

    double baud_;
    double carrier_ = 1000;
    bool fineAfc_ = false;

private:
    std::deque<float> sync_;
};

} // namespace kjz::modem
