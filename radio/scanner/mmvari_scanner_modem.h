// A scanner's view of one sound-card modem.
#pragma once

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

private:
    TMMVARI *modem_;
};
