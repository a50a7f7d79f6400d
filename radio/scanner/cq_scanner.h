// The CQ scanner: two receive-only modems sweep the audio passband, stop on a
// signal strong enough, read it for a while and report the station calling CQ.
// Window-free: the digital-mode window drives it with its timer and the modems'
// character events, and shows its hits.
#pragma once

#include "radio/scanner/tone_group_centre.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

enum TScannerState { ssScanning, ssHold };

// Seconds of audio a scanner modem keeps for a hold to read again: an over
// the sweep met at its end, and the hold's first seconds spent centring.
constexpr int kScannerAudioSeconds = 26;

struct TScannerCtx
{
    int Id = 0;
    TScannerState State = ssScanning;
    int CurHz = 0;
    QString Buffer;
    int FreezeHz = 0;
    int MinHz = 0;
    int MaxHz = 0;
    QDateTime HoldStart;
    bool SeenCQ = false;
    int DwellCount = 0;
    bool AfcLocked = false;
    int Direction = 1;
    // Hz to sweep on without stopping: the signal just left lies beyond the
    // range's end, the other scanner's to read, or was listed already.
    int PassHz = 0;
    // The hold's first symbols are spent finding the station's tones in the
    // spectrum before the modem is set on it; looked at in stages.
    bool Centring = false;
    int CentreStage = 0;
};

// What a scanner uses of its modem.
class ScannerModem
{
public:
    virtual ~ScannerModem() = default;
    virtual int wRxCarrier() const = 0;
    virtual void set_wRxCarrier(int hz) = 0;
    virtual int wSN() const = 0;
    virtual void set_bAFC(bool on) = 0;
    // Receive only, running, AFC on (every start of the scanner).
    virtual void listen() = 0;
    // Stopped.
    virtual void stop() = 0;
    // The mode's signal as a tone group; no tones: the modem's AFC alone
    // finds a station the sweep stopped on.
    virtual ToneGroup toneGroup() const { return {}; }
    // False while the readings rest on the first frames of audio after a
    // start, when the noise reads as a signal.
    virtual bool readingsSettled() const { return true; }
    // Reads the last ms of audio again, afresh, at the carrier set now: an
    // over the sweep met late is read from its start.
    virtual void reread(int /*ms*/) {}
    // Half the receive band around the carrier, Hz.
    virtual double halfBandwidth() const { return 0; }
    // The latest power spectrum, dB per bin from 0 Hz, and the bins' width.
    virtual std::vector<float> spectrumDb() const { return {}; }
    virtual double spectrumBinHz() const { return 1; }
    // The power spectrum of the last ms of audio heard, its frames summed;
    // linear, per bin of spectrumBinHz() from 0 Hz.
    virtual std::vector<double> heardPower(int /*ms*/) const
    {
        std::vector<double> power;
        for (float db : spectrumDb())
            power.push_back(std::pow(10.0, db / 10.0));
        return power;
    }
};

class TCqScanner
{
public:
    using Clock = std::function<QDateTime()>;
    // The hit to list: call, held frequency, scanner id.
    using HitHandler = std::function<void(const QString &, int, int)>;

    TCqScanner();

    TScannerCtx Scanner2;
    TScannerCtx Scanner3;
    int FSnrThresholdDb = -12;
    int FScanStepHz = 5;
    int FScanDwellTicks = 1;
    int FIgnoreFreqSeconds = 180;
    int FFreqBucketHz = 100;
    int FMaxHoldSeconds = 30;
    // Bucket lower edge -> skipped until.
    QHash<int, QDateTime> FLastFreqHit;

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setHitHandler(HitHandler handler) { onHit_ = std::move(handler); }
    QDateTime now() const { return clock_(); }

    void ScannerInit(ScannerModem &vari2, ScannerModem &vari3);
    // One tick of the sweep timer; nothing while the main modem transmits.
    void tick(bool mainTransmitting, ScannerModem &vari2, ScannerModem &vari3);
    void ScannerStep(TScannerCtx &s, ScannerModem &modem);
    // A character of a scanner modem's channel nIndex.
    void ScannerRxChar(TScannerCtx &s, ScannerModem &modem, int nIndex, const QString &strChar);
    bool IsFreqIgnored(int hz) const;
    void MarkFreqIgnored(int hz, int seconds);
    int FreqBucket(int hz) const;

private:
    void boundedMove(TScannerCtx &s, int from) const;
    void resume(TScannerCtx &s, int from) const;
    void enterHold(TScannerCtx &s, ScannerModem &modem);
    bool centreOnGroup(TScannerCtx &s, ScannerModem &modem);
    static void takeModemFrequency(TScannerCtx &s, const ScannerModem &modem);

    Clock clock_;
    HitHandler onHit_;
};

// The calling station's callsign in received text, or the empty text.
QString ExtractCQCallsign(const QString &text);
// A wSN reading in dB.
int scannerSnrDb(int wSN);
// The HITS line of a hit after the clock's text.
QString scanHitLine(const QString &clock, const QString &call, int hz, int id);

struct ScanHit
{
    QString call;
    int hz = 0;
};
// The call and frequency of a HITS line; nothing without three parts.
std::optional<ScanHit> readScanHit(const QString &line);
