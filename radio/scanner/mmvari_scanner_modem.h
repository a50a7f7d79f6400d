// A scanner's view of one sound-card modem.
#pragma once

#include "radio/modem/mode_table.h"
#include "radio/modem/tmmvari.h"
#include "radio/scanner/cq_scanner.h"

class MmvariScannerModem : public ScannerModem
{
public:
    explicit MmvariScannerModem(TMMVARI *modem) : modem_(modem) {}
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
    ToneGroup toneGroup() const override
    {
        const auto spec = kjz::modem::modeSpec(modem_->wMode());
        if (!spec || spec->family != kjz::modem::Family::Mfsk)
            return {};
        const kjz::modem::MfskVariant v = kjz::modem::mfskVariant(modem_->dblSpeed());
        return {v.tones, v.baud};
    }
    double halfBandwidth() const override { return modem_->halfBandwidth(); }
    std::vector<float> spectrumDb() const override { return modem_->spectrumDb(); }
    double spectrumBinHz() const override { return modem_->spectrumBinHz(); }

private:
    TMMVARI *modem_;
};
