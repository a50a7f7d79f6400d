#include "radio/modem/tmmvari.h"

#include "radio/modem/fsk_modem.h"
#include "radio/modem/mfsk_modem.h"
#include "radio/modem/mode_table.h"
#include "radio/modem/psk_modem.h"
#include "radio/modem/qt_audio.h"
#include "radio/modem/rtty_modem.h"
#include "radio/modem/fft_power.h"
#include "radio/modem/text_codec.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace kjz::modem;

namespace {

constexpr int kPttLeadSamples = kSampleRate / 20; // 50 ms for the transmitter to switch
constexpr int kToneRamp = 40;
constexpr int kWaveSamples = 512;
constexpr int kNotchWidthHz = 20;
// How long (symbols) the first bytes of a character may wait for the rest.
constexpr int kPendingSymbols = 32;
constexpr double kSignalGoneDb = -4;
// Share of the spectrum's carrier error corrected per frame (64 ms).
constexpr double kAfcGain = 0.3;
// Below this signal-to-noise in one baud (x 100) the spectrum's carrier error is
// too rough to act on within the demodulator's own pull-in range.
constexpr int kWeakSignal = 1100;
// Smoothing of the carrier error per frame that judges a held PSK carrier.
constexpr double kAfcSmooth = 0.9;
// After the carrier is set from outside, how long (64 ms frames: 3 s) the AFC may
// look beyond the signal's own width for one: a scanner's stop, not a
// neighbour met later when the station read has gone quiet.
constexpr int kWideAfcFrames = 47;
// How far (in bauds) the AFC may take the carrier from the station it holds
// between that station's overs: its drift, not a neighbour.
constexpr double kStationReach = 0.25;

QHash<quint32, TMMVARI *> &handles()
{
    static QHash<quint32, TMMVARI *> map;
    return map;
}

quint32 nextHandle()
{
    static quint32 next = 0;
    return ++next;
}

// Characters worth showing: printable ones and the line and backspace controls.
bool printable(const QString &s)
{
    if (s.isEmpty()) return false;
    const QChar c = s.at(0);
    if (c == u'\r' || c == u'\n' || c == u'\b' || c == u'\t') return true;
    return c.unicode() >= 32 && c.unicode() != 127;
}

} // namespace

TMMVARI::TMMVARI(QObject *parent)
    : QObject(parent), handle_(nextHandle()), spectrum_(std::make_unique<Spectrum>()),
      rxCodec_(std::make_unique<ReceiveDecoder>(charset_)), echoCodec_(std::make_unique<TextCodec>(charset_)),
      txCodec_(std::make_unique<TextCodec>(charset_)), wave_(kWaveSamples)
{
    handles().insert(handle_, this);
    rebuildCore();
}

TMMVARI::~TMMVARI()
{
    handles().remove(handle_);
    if (backend_) backend_->stop();
}

TMMVARI *TMMVARI::fromHandle(quint32 handle)
{
    return handles().value(handle, nullptr);
}

void TMMVARI::rebuildCore()
{
    const auto spec = modeSpec(mode_);
    speed_ = nearestSpeed(mode_, speed_);
    const double carrier = core_ ? core_->carrier() : 1000.0;
    switch (spec->family) {
    case Family::Psk: core_ = std::make_unique<PskModem>(speed_, spec->qpsk, spec->lsb); break;
    case Family::Rtty: core_ = std::make_unique<RttyModem>(speed_, spec->lsb); break;
    case Family::Mfsk: core_ = std::make_unique<MfskModem>(mfskVariant(speed_), spec->lsb); break;
    case Family::Fsk: core_ = std::make_unique<FskModem>(speed_, spec->fskIndex); break;
    }
    core_->setCarrier(carrier);
    core_->onByte = [this](uint8_t b) { received(b); };
    if (active_) takeReadings();
}

void TMMVARI::set_bActive(bool on)
{
    if (on == active_) return;
    if (!on) {
        if (tx_ != Tx::Off) endTx();
        active_ = false;
        if (backend_) backend_->stop();
        sn_ = 0;
        metric_ = 0;
        return;
    }
    if (!backend_) backend_ = std::make_unique<QtAudio>();
    spectrum_->reset();
    core_->resetReceiver();
    afcError_ = 0;
    const int error = backend_->start(this, net_);
    if (error) {
        emit OnError(error);
        return;
    }
    active_ = true;
    reportCarrier();
}

void TMMVARI::set_bNET(bool on)
{
    if (on == net_) return;
    net_ = on;
    if (active_) {
        // Reopen the devices with or without the output.
        set_bActive(false);
        set_bActive(true);
    }
}

void TMMVARI::set_bTX(bool on)
{
    if (!on) {
        if (tx_ != Tx::Off) endTx();
        return;
    }
    if (tx_ != Tx::Off) return;
    if (!active_ || !net_) {
        emit OnError(ErrCannotTransmit);
        return;
    }
    toneTx_ = singleTone_;
    reqRx_ = false;
    tx_ = Tx::Keying;
    keyingLeft_ = kPttLeadSamples;
    // The transmitter is keyed with the first audio block, so a bTX cleared at
    // once (as the window does after showing) never keys it.
    emit OnTxState(3);
}

void TMMVARI::SendTone()
{
    if (tx_ != Tx::Off) return;
    const bool single = singleTone_;
    singleTone_ = true;
    set_bTX(true);
    singleTone_ = single;
}

void TMMVARI::set_bReqRX(bool on)
{
    if (!on || tx_ == Tx::Off || reqRx_) return;
    reqRx_ = true;
    // While still keying, the state follows once sending has started.
    if (tx_ != Tx::Keying) emit OnTxState(2);
}

void TMMVARI::startSending()
{
    tx_ = Tx::Sending;
    if (toneTx_) {
        tonePhase_ = 0;
        toneRamp_ = 0;
    } else {
        core_->startTx(this);
    }
    emit OnTxState(toneTx_ ? 4 : 1);
    // A return asked for while keying still applies.
    if (reqRx_) emit OnTxState(2);
}

void TMMVARI::endTx()
{
    const bool keyed = keyed_;
    tx_ = Tx::Off;
    keyed_ = false;
    reqRx_ = false;
    txBytes_.clear();
    core_->resetReceiver();
    emit OnTxState(0);
    if (keyed) emit OnPTT(0);
}

void TMMVARI::set_wAFCLevel(int db)
{
    afcLevel_ = std::clamp(db, 0, 99);
}

void TMMVARI::set_wModGain(int gain)
{
    modGain_ = std::clamp(gain, 0, 32767);
}

void TMMVARI::set_wCharset(int charset)
{
    if (!TextCodec::supported(charset)) {
        emit OnError(ErrBadCharset);
        return;
    }
    charset_ = charset;
    rxCodec_ = std::make_unique<ReceiveDecoder>(charset);
    echoCodec_ = std::make_unique<TextCodec>(charset);
    txCodec_ = std::make_unique<TextCodec>(charset);
}

void TMMVARI::set_wCollectType(int type)
{
    if (type < 0 || type > 2) {
        emit OnError(ErrBadValue);
        return;
    }
    collectType_ = type;
}

void TMMVARI::set_wMode(int mode)
{
    if (!modeSpec(mode)) {
        emit OnError(ErrBadValue);
        return;
    }
    if (tx_ != Tx::Off) endTx();
    mode_ = mode;
    rebuildCore();
}

void TMMVARI::set_dblSpeed(double baud)
{
    if (!(baud > 0) || !std::isfinite(baud)) {
        emit OnError(ErrBadValue);
        return;
    }
    if (tx_ != Tx::Off) endTx();
    speed_ = baud;
    rebuildCore();
}

int TMMVARI::wRxCarrier() const
{
    return int(std::lround(core_->carrier()));
}

void TMMVARI::set_wRxCarrier(int hz)
{
    core_->setCarrier(std::clamp(hz, 0, kSampleRate / 2));
    station_ = core_->carrier();
    afcError_ = 0;
    wideAfcFrames_ = kWideAfcFrames;
    // A sweeping caller reads wSN right after moving: measure the new place now.
    if (active_) takeReadings();
    reportCarrier();
}

void TMMVARI::set_wSQLevel(int level)
{
    sqLevel_ = std::clamp(level, 0, 2000);
}

void TMMVARI::set_bRxEnabled(bool on)
{
    if (on && !rxEnabled_) core_->resetReceiver();
    rxEnabled_ = on;
}

void TMMVARI::SendText(const QString &text)
{
    const QByteArray bytes = txCodec_->encode(text);
    for (char c : bytes) txBytes_.push_back(uint8_t(c));
}

void TMMVARI::AddNotchFreq(int wFreq)
{
    if (wFreq <= kNotchWidthHz || wFreq >= kSampleRate / 2 - kNotchWidthHz) {
        emit OnError(ErrBadValue);
        return;
    }
    notches_.emplace_back(wFreq, kNotchWidthHz);
}

void TMMVARI::DeleteNotch(int n)
{
    if (n == -1) {
        notches_.clear();
    } else if (n >= 0 && n < int(notches_.size())) {
        notches_.erase(notches_.begin() + n);
    } else {
        emit OnError(ErrBadValue);
    }
}

void TMMVARI::setAudioBackend(std::unique_ptr<AudioBackend> backend)
{
    if (active_) set_bActive(false);
    backend_ = std::move(backend);
}

const std::vector<float> &TMMVARI::spectrumDb() const
{
    return spectrum_->powerDb();
}

double TMMVARI::spectrumBinHz() const
{
    return Spectrum::binHz();
}

std::vector<float> TMMVARI::waveData() const
{
    if (collectType_ == 1) return {core_->syncTrace().begin(), core_->syncTrace().end()};
    std::vector<float> out(wave_.size());
    for (size_t i = 0; i < wave_.size(); ++i) out[i] = wave_[(wavePos_ + i) % wave_.size()];
    return out;
}

std::vector<int> TMMVARI::notchFrequencies() const
{
    std::vector<int> out;
    for (const Notch &n : notches_) out.push_back(int(std::lround(n.frequency())));
    return out;
}

double TMMVARI::halfBandwidth() const
{
    return core_->halfBandwidth();
}

void TMMVARI::audioIn(const float *x, int n)
{
    if (!active_ || tx_ != Tx::Off) return;
    work_.assign(x, x + n);
    for (Notch &notch : notches_)
        for (float &s : work_) s = notch.filter(s);
    for (float s : work_) {
        wave_[wavePos_] = s;
        wavePos_ = (wavePos_ + 1) % wave_.size();
    }
    const int frames = spectrum_->feed(work_.data(), n);
    for (int i = 0; i < frames && active_; ++i) analyse();
    if (!active_ || !rxEnabled_) return;
    core_->setFineAfc(afc_ && metric_ >= afcLevel_ * 100 && !beside_);
    core_->receive(work_.data(), n);
    keepOnStation();
    // A character's first bytes, the sender gone quiet before its last one:
    // show them rather than hold them.
    if (rxCodec_->pending() && (quietSamples_ += n) > kPendingSymbols * kSampleRate / core_->baud())
        emitText(rxCodec_->flush());
    reportCarrier();
}

void TMMVARI::takeReadings()
{
    const auto r = spectrum_->measure(core_->carrier(), core_->halfBandwidth(), core_->baud());
    sn_ = std::clamp(int(std::lround(r.snr2500Db)) + 26, 0, 37);
    metric_ = std::clamp(int(std::lround(r.snrBaudDb * 100)), 0, 2000);
}

// One spectrum frame: readings, coarse AFC, redraw.
void TMMVARI::analyse()
{
    takeReadings();
    // Not while looking for a station just after a retune (it may lie half
    // outside the band), nor in RTTY, whose tone pairs tell its own station.
    beside_ = wideAfcFrames_ == 0 && modeSpec(mode_)->family != Family::Rtty
              && spectrum_->neighbourSkirt(core_->carrier(), core_->halfBandwidth(), core_->baud());
    followStation(afc_ && rxEnabled_ && metric_ >= afcLevel_ * 100 && coarseAfc());
    if (wideAfcFrames_ > 0) --wideAfcFrames_;
    emit OnDrawFFT();
    if (collectType_ != 0) emit OnDrawWave();
}

// Only the operator moves the receiver to another station: the AFC follows the
// one it holds as it drifts, and looks further for one just after a retune;
// otherwise the carrier stays near where that station was, whatever calls
// nearby.
void TMMVARI::followStation(bool held)
{
    if (held) station_ = core_->carrier();
    keepOnStation();
}

void TMMVARI::keepOnStation()
{
    if (wideAfcFrames_ > 0) return;
    // Beside a stronger station the band holds nothing of the station read:
    // the carrier waits for it where it was.
    const double reach = beside_ ? 0 : std::max(core_->pullInRange(), kStationReach * core_->baud());
    core_->keepCarrierWithin(station_ - reach, station_ + reach);
}

// Returns true when the signal at the carrier is the station being read.
bool TMMVARI::coarseAfc()
{
    const double carrier = core_->carrier();
    const double baud = core_->baud(), half = core_->halfBandwidth();
    const Family family = modeSpec(mode_)->family;
    double error = 0, threshold = baud * 0.1;
    switch (family) {
    case Family::Rtty: {
        // Both tones at their spacing, or the AFC would chase noise peaks. The
        // signal being read first; just after a retune, failing that, one
        // whose tone has only just come into the receive band.
        auto centre = spectrum_->tonePair(carrier, RttyModem::kShift, baud);
        if (centre)
            wideAfcFrames_ = 0;
        else if (wideAfcFrames_ > 0)
            centre = spectrum_->tonePair(carrier, RttyModem::kShift, RttyModem::kShift + 2 * baud);
        if (!centre) return false;
        error = *centre - carrier;
        threshold = 1.0;
        break;
    }
    case Family::Mfsk:
        // A whole-tone error cannot be told from the spectrum of a few busy
        // tones; MFSK keeps its tone group on the grid by its own tracking.
        return core_->tracking();
    default:
        // A stronger station beside the band reaches into it with its skirt,
        // which would draw the carrier away.
        if (beside_) return false;
        error = spectrum_->centroid(carrier, half) - carrier;
        break;
    }
    // The readings averaged, each kept relative to the carrier as it is now.
    afcError_ = kAfcSmooth * afcError_ + (1 - kAfcSmooth) * error;
    if (!core_->tracking()) {
        // Large errors only; the demodulators trim the rest. Near the noise the
        // spectrum's reading wanders further than the demodulator's own
        // pull-in range, and every move sets the acquisition back: there a
        // signal that is, on average, within that range is left to it.
        const bool weak = metric_ < kWeakSignal;
        if (std::abs(error) > threshold && (!weak || std::abs(afcError_) > core_->pullInRange())) {
            const double move = kAfcGain * error;
            core_->setCarrier(carrier + move);
            afcError_ -= move;
        }
        // RTTY's tones at their spacing near the carrier are its station.
        return family == Family::Rtty && !wideAfcFrames_;
    }
    // A PSK carrier loop also settles a quarter, half or whole baud off the
    // signal, where the symbols look as clean; the spectrum tells. Near the
    // noise its averaged reading strays by more than a quarter baud (10 Hz at
    // -11 dB in 2500 Hz at 31.25 baud) and threw good locks away: there only
    // a half or whole baud is judged.
    const double falseLock = metric_ < kWeakSignal ? baud / 3 : baud / 6;
    if (family == Family::Psk && std::abs(afcError_) > falseLock) {
        core_->setCarrier(carrier + afcError_);
        core_->reacquire();
        afcError_ = 0;
        return false;
    }
    return std::abs(afcError_) < kStationReach * baud;
}

void TMMVARI::received(uint8_t byte)
{
    // The squelch reading is averaged and lags the end of a signal; a sudden
    // drop of the band's power closes it at once, so the noise after an over
    // does not print.
    const bool gone = spectrum_->latestAgainstAverageDb(core_->carrier(), core_->halfBandwidth()) < kSignalGoneDb;
    if (sqLevel_ > 0 && (metric_ < sqLevel_ || gone || beside_)) return;
    quietSamples_ = 0;
    emitText(rxCodec_->decode(byte));
}

void TMMVARI::emitText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the basic plane goes out whole, as its two halves.
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString s = text.mid(i, len);
        i += len - 1;
        if (printable(s)) emit OnRxChar(0, s, s.at(0).unicode());
    }
}

void TMMVARI::reportCarrier()
{
    const int hz = wRxCarrier();
    if (hz == reportedCarrier_) return;
    reportedCarrier_ = hz;
    emit OnRxCarrier(0, hz);
}

void TMMVARI::audioOut(float *out, int n)
{
    std::fill(out, out + n, 0.0f);
    if (tx_ == Tx::Off || !active_) return;
    if (tx_ == Tx::Draining) {
        // Each request stands for as much audio played: unkey once the end of
        // the transmission has left the device.
        drainLeft_ -= n;
        if (drainLeft_ <= 0) endTx();
        return;
    }
    int lead = 0;
    if (tx_ == Tx::Keying) {
        if (!keyed_) {
            keyed_ = true;
            emit OnPTT(1);
            if (tx_ != Tx::Keying) return;
        }
        lead = std::min(keyingLeft_, n);
        keyingLeft_ -= lead;
        if (keyingLeft_ > 0) return;
        startSending();
        if (tx_ != Tx::Sending) return;
    }
    float *from = out + lead;
    const int wanted = n - lead;
    const int produced = toneTx_ ? toneOut(from, wanted) : core_->transmit(from, wanted);
    const float gain = modGain_ / 32768.0f;
    for (int i = 0; i < produced; ++i) from[i] *= gain;
    // A handler may have ended the transmission meanwhile.
    if (produced < wanted && tx_ == Tx::Sending) {
        // A device with nothing queued plays what it is handed at once.
        const int queued = backend_->pendingOutput();
        tx_ = Tx::Draining;
        drainLeft_ = queued > 0 ? queued + lead + produced : 0;
        if (drainLeft_ <= 0) endTx();
    }
}

int TMMVARI::toneOut(float *out, int n)
{
    const double step = kTwoPi * core_->carrier() / kSampleRate;
    for (int i = 0; i < n; ++i) {
        if (reqRx_) {
            if (toneRamp_ <= 0) return i;
            --toneRamp_;
        } else {
            toneRamp_ = std::min(toneRamp_ + 1, kToneRamp);
        }
        tonePhase_ = std::fmod(tonePhase_ + step, kTwoPi);
        out[i] = float(std::sin(tonePhase_)) * toneRamp_ / kToneRamp;
    }
    return n;
}

void TMMVARI::audioError(int code)
{
    if (tx_ != Tx::Off) endTx();
    active_ = false;
    emit OnError(code);
}

int TMMVARI::nextByte()
{
    if (txBytes_.empty()) emit OnGetTxChar();
    if (txBytes_.empty()) return -1;
    const uint8_t b = txBytes_.front();
    txBytes_.pop_front();
    return b;
}

void TMMVARI::byteSent(uint8_t byte)
{
    emitText(echoCodec_->decode(byte));
}
