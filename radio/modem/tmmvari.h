// TMMVARI: the sound-card modem the digital-mode window drives.
//
// Each member keeps its given name: read it with name(), write it with
// set_name(value). Events are Qt signals with the given names; they are emitted
// on the thread the modem lives on (the user-interface thread), and a handler may
// call back into the modem (OnGetTxChar handlers call SendText).
//
// No call throws: a refused value or a failed sound device comes back through
// OnError (numbers in audio_backend.h) and the call changes nothing. Handlers
// run inside the modem's audio work, so they must not throw either: connect
// them through the guard.
//
// Units: frequencies in Hz of receive audio, dblSpeed in baud, wModGain 0..32767
// (peak level of the sent audio, 32767 = full scale), wSQLevel 0..2000 (squelch,
// 100 per dB of signal-to-noise in one baud of bandwidth), wAFCLevel in dB of that
// same signal-to-noise (the AFC follows only signals at least that strong), wSN
// the signal-to-noise in 2500 Hz plus 26 dB, limited to 0..37.
#pragma once

#include "radio/modem/audio_backend.h"
#include "radio/modem/modem_core.h"
#include "radio/modem/text_codec.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace kjz::modem {
class ModemCore;
class Notch;
class Spectrum;
}

class TMMVARI : public QObject, private kjz::modem::AudioClient, private kjz::modem::TxSource
{
    Q_OBJECT

public:
    explicit TMMVARI(QObject *parent = nullptr);
    ~TMMVARI() override;

    // The modem a drawing handle belongs to (nullptr when none does).
    static TMMVARI *fromHandle(quint32 handle);

    // bActive: true opens the sound devices and runs the modem (OnError when there
    // is no device; it then stays false); false stops it, unkeying first.
    bool bActive() const { return active_; }
    void set_bActive(bool on);
    // bNET: true lets this modem transmit (it opens the sound output as well);
    // false keeps it receive-only, as the scanner modems run.
    bool bNET() const { return net_; }
    void set_bNET(bool on);
    // bTX: true keys up (OnPTT with the first audio block) and sends queued text
    // (or a carrier with bSendSingleTone); false stops a transmission at once.
    bool bTX() const { return tx_ != Tx::Off; }
    void set_bTX(bool on);
    // bReqRX: true returns to receive once the text is sent.
    bool bReqRX() const { return reqRx_; }
    void set_bReqRX(bool on);
    bool bSendSingleTone() const { return singleTone_; }
    void set_bSendSingleTone(bool on) { singleTone_ = on; }
    quint32 dwHandle() const { return handle_; }
    int wAFCLevel() const { return afcLevel_; }
    void set_wAFCLevel(int db);
    int wModGain() const { return modGain_; }
    void set_wModGain(int gain);
    // The character set of this system's text boxes (1, UTF-8 here).
    int wDefaultCharset() const { return kjz::modem::kSystemCharset; }
    int wCharset() const { return charset_; }
    void set_wCharset(int charset);
    // 0 spectrum only, 1 also the sync display, 2 also the wave (OnDrawWave).
    int wCollectType() const { return collectType_; }
    void set_wCollectType(int type);
    int wMode() const { return mode_; }
    void set_wMode(int mode);
    // Set to any speed; the modem uses, and reads back, the nearest listed speed
    // of the current mode.
    double dblSpeed() const { return speed_; }
    void set_dblSpeed(double baud);
    int wRxCarrier() const;
    void set_wRxCarrier(int hz);
    int wSQLevel() const { return sqLevel_; }
    void set_wSQLevel(int level);
    int wSN() const { return sn_; }
    bool bAFC() const { return afc_; }
    void set_bAFC(bool on) { afc_ = on; }
    bool bRxEnabled() const { return rxEnabled_; }
    void set_bRxEnabled(bool on);

    // Queues text to send (normally one character, from OnGetTxChar).
    void SendText(const QString &text);
    // Keys up with a steady tuning carrier on the receive frequency.
    void SendTone();
    // Notch at a frequency (Hz); DeleteNotch(n) removes notch n, -1 all of them.
    void AddNotchFreq(int wFreq);
    void DeleteNotch(int n);

    // Audio: the sound card by default; a loopback end for tests and self-test.
    // Takes effect at the next activation.
    void setAudioBackend(std::unique_ptr<kjz::modem::AudioBackend> backend);

    // What the views draw.
    const std::vector<float> &spectrumDb() const;
    double spectrumBinHz() const;
    std::vector<float> waveData() const;
    int squelchMetric() const { return metric_; }
    std::vector<int> notchFrequencies() const;
    double halfBandwidth() const;

signals:
    void OnDrawFFT();
    void OnDrawWave();
    void OnGetTxChar();
    // wTX non-zero: key the transmitter; zero: unkey.
    void OnPTT(int wTX);
    // 0 receiving, 1 transmitting, 2 returning to receive, 3 waiting for the
    // transmitter, 4 sending a carrier.
    void OnTxState(int wState);
    void OnRxCarrier(int nIndex, int wFreq);
    void OnRxChar(int nIndex, const QString &strChar, int wChar);
    void OnError(int nErrorCode);

private:
    enum class Tx { Off, Keying, Sending, Draining };

    // AudioClient
    void audioIn(const float *x, int n) override;
    void audioOut(float *out, int n) override;
    void audioError(int code) override;
    // TxSource
    int nextByte() override;
    bool ending() const override { return reqRx_; }
    void byteSent(uint8_t byte) override;

    void rebuildCore();
    void takeReadings();
    void analyse();
    bool coarseAfc();
    void followStation(bool held);
    void keepOnStation();
    void received(uint8_t byte);
    void emitText(const QString &text);
    void reportCarrier();
    void startSending();
    void endTx();
    int toneOut(float *out, int n);

    quint32 handle_;
    bool active_ = false;
    bool net_ = false;
    bool singleTone_ = false;
    bool reqRx_ = false;
    bool afc_ = true;
    bool rxEnabled_ = true;
    int afcLevel_ = 3;
    int modGain_ = 16384;
    int charset_ = kjz::modem::kSystemCharset;
    int collectType_ = 0;
    int mode_ = 4;
    double speed_ = 31.25;
    int sqLevel_ = 300;
    int sn_ = 0;
    int metric_ = 0;
    int reportedCarrier_ = -1;
    int quietSamples_ = 0; // since the last received byte
    double afcError_ = 0; // averaged carrier error from the spectrum, Hz
    int wideAfcFrames_ = 0; // spectrum frames left to look wide for a signal after a retune
    // Where the operator put the carrier, or where the station read there has
    // drifted since: the AFC keeps within a few hertz of it.
    double station_ = 1000;
    // The band holds only the skirt of a stronger station beside it.
    bool beside_ = false;

    Tx tx_ = Tx::Off;
    bool toneTx_ = false;
    bool keyed_ = false;
    int keyingLeft_ = 0;
    int drainLeft_ = 0;
    double tonePhase_ = 0;
    int toneRamp_ = 0;
    std::deque<uint8_t> txBytes_;

    std::unique_ptr<kjz::modem::AudioBackend> backend_;
    std::unique_ptr<kjz::modem::ModemCore> core_;
    std::unique_ptr<kjz::modem::Spectrum> spectrum_;
    std::unique_ptr<kjz::modem::ReceiveDecoder> rxCodec_;
    std::unique_ptr<kjz::modem::TextCodec> echoCodec_, txCodec_;
    std::vector<kjz::modem::Notch> notches_;
    std::vector<float> work_;
    std::vector<float> wave_;
    size_t wavePos_ = 0;
};
