#include "radio/modem/loopback_audio.h"

#include "radio/modem/modem_dsp.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kjz::modem {

namespace {
constexpr int kBlock = 256;
}

LoopbackAudio::~LoopbackAudio()
{
    stop();
}

int LoopbackAudio::start(AudioClient *client, bool withOutput)
{
    if (!channel_) return ErrAudioFailed;
    client_ = client;
    output_ = withOutput;
    auto &ends = channel_->ends_;
    if (std::find(ends.begin(), ends.end(), this) == ends.end()) ends.push_back(this);
    return 0;
}

void LoopbackAudio::stop()
{
    client_ = nullptr;
    if (channel_) std::erase(channel_->ends_, this);
}

LoopbackChannel::LoopbackChannel(QObject *parent)
    : QObject(parent), hilbert_(firhilbf_create(25, 60.0f)), mirrorHilbert_(firhilbf_create(25, 60.0f))
{
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const long long due = clock_.elapsed() * kSampleRate / 1000;
        if (due > samplesRun_) advance(int(std::min<long long>(due - samplesRun_, kSampleRate)));
    });
}

LoopbackChannel::~LoopbackChannel()
{
    for (LoopbackAudio *end : ends_) end->channel_ = nullptr;
    firhilbf_destroy(hilbert_);
    firhilbf_destroy(mirrorHilbert_);
}

void LoopbackChannel::play(std::vector<float> samples)
{
    played_ = std::move(samples);
    playPos_ = 0;
}

std::vector<float> LoopbackChannel::takeRecording()
{
    recording_ = false;
    return std::exchange(recorded_, {});
}

std::unique_ptr<AudioBackend> LoopbackChannel::endpoint()
{
    return std::make_unique<LoopbackAudio>(this);
}

double LoopbackChannel::noiseForSnr(double signalPower, double snrDb)
{
    const double noiseIn2500 = signalPower / std::pow(10.0, snrDb / 10);
    return std::sqrt(noiseIn2500 * (kSampleRate / 2.0) / 2500.0);
}

void LoopbackChannel::run(double seconds)
{
    long long left = std::llround(seconds * kSampleRate);
    while (left > 0) {
        const int n = int(std::min<long long>(left, kBlock));
        advance(n);
        left -= n;
    }
}

void LoopbackChannel::setRealTime(bool on)
{
    if (on) {
        clock_.start();
        samplesRun_ = 0;
        timer_.start();
    } else {
        timer_.stop();
    }
}

void LoopbackChannel::advance(int n)
{
    samplesRun_ += n;
    std::vector<float> air(static_cast<size_t>(n), 0.0f), part(static_cast<size_t>(n));
    // Copies: a modem may leave the channel from inside its own callbacks.
    const std::vector<LoopbackAudio *> ends = ends_;
    for (LoopbackAudio *end : ends) {
        if (!end->client_ || !end->output_) continue;
        end->client_->audioOut(part.data(), n);
        for (int i = 0; i < n; ++i) air[i] += part[i];
    }
    for (int i = 0; i < n && playPos_ < played_.size(); ++i) air[i] += played_[playPos_++];
    double energy = 0;
    for (float s : air) energy += double(s) * s;
    if (energy > 0) {
        sentEnergy_ += energy;
        sentCount_ += n;
    }
    if (offsetHz_ != 0) {
        // Shift the analytic signal and keep its real part.
        const double step = kTwoPi * offsetHz_ / kSampleRate;
        for (float &s : air) {
            cfloat a;
            firhilbf_r2c_execute(hilbert_, s, &a);
            s = (a * cfloat(float(std::cos(offsetPhase_)), float(std::sin(offsetPhase_)))).real();
            offsetPhase_ = std::fmod(offsetPhase_ + step, kTwoPi);
        }
    }
    if (mirrorHz_ != 0) {
        // The analytic signal's conjugate, moved back up: f becomes 2 * mirror - f.
        const double step = kTwoPi * 2 * mirrorHz_ / kSampleRate;
        for (float &s : air) {
            cfloat a;
            firhilbf_r2c_execute(mirrorHilbert_, s, &a);
            s = (std::conj(a) * cfloat(float(std::cos(mirrorPhase_)), float(std::sin(mirrorPhase_)))).real();
            mirrorPhase_ = std::fmod(mirrorPhase_ + step, kTwoPi);
        }
    }
    if (noise_ > 0)
        for (float &s : air) s += float(noise_) * gauss_(rng_);
    if (recording_) recorded_.insert(recorded_.end(), air.begin(), air.end());
    for (LoopbackAudio *end : ends)
        if (std::find(ends_.begin(), ends_.end(), end) != ends_.end() && end->client_)
            end->client_->audioIn(air.data(), n);
}

} // namespace kjz::modem
