// A scanner's view of one sound-card modem.
#pragma once

#include "radio/modem/mode_table.h"
#include "radio/modem/rtty_modem.h"
#include "radio/modem/tmmvari.h"
#include "radio/scanner/cq_scanner.h"
#include "radio/scanner/rewindable_audio.h"

class MmvariScannerModem : public ScannerModem
{
public:
    // audio: the modem's audio end, when it keeps what it heard.
    explicit MmvariScannerModem(TMMVARI *modem, RewindableAudio *audio = nullptr) : modem_(modem), audio_(audio) {}
    int wRxCarrier() const override { return modem_->wRxCarrier(); }
    void set_wRxCarrier(int hz) override { modem_->set_wRxCarrier(hz); }
    int wSN() const override { return modem_->wSN(); }
    void set_bAFC(bool on) override { modem_->set_bAFC(on); }
    void listen() override
    {
        modem_->set_bTX(false);
        modem_->set_bReqRX(true);
        modem_->set_bActive(true);
        modem_->set_bNET(false);
        modem_->set_bRxEnabled(true);
        modem_->set_bAFC(true);
    }
    void stop() override { modem_->set_bActive(false); }
    // A second of audio settles the modem's spectrum.
    bool readingsSettled() const override { return !audio_ || audio_->heardMs() >= 1000; }
    void reread(int ms) override
    {
        if (!audio_)
            return;
        // The receiver starts afresh, as at the start of an over.
        modem_->set_bRxEnabled(false);
        modem_->set_bRxEnabled(true);
        audio_->rewind(ms);
    }
    ToneGroup toneGroup() const override
    {
        using namespace kjz::modem;
        const auto spec = modeSpec(modem_->wMode());
        if (!spec)
            return {};
        const double baud = modem_->dblSpeed();
        switch (spec->family) {
        case Family::Mfsk: {
            const MfskVariant v = mfskVariant(baud);
            return {v.tones, v.baud, v.baud};
        }
        case Family::Rtty:
            return {2, RttyModem::kShift, baud};
        case Family::Fsk:
            return {2, spec->fskIndex * baud, baud};
        case Family::Psk:
            break;
        }
        return {2, baud, baud, true};
    }
    double halfBandwidth() const override { return modem_->halfBandwidth(); }
    std::vector<float> spectrumDb() const override { return modem_->spectrumDb(); }
    double spectrumBinHz() const override { return modem_->spectrumBinHz(); }
    std::vector<double> heardPower(int ms) const override;

private:
    TMMVARI *modem_;
    RewindableAudio *audio_;
};
