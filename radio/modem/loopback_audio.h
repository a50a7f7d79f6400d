// A loopback "air" for tests and the operator's self-test: what any modem on the
// channel sends, every modem on it hears, with optional white noise and a
// frequency offset. Time advances either by run() (as fast as the computer goes)
// or, after setRealTime(true), with the clock.
#pragma once

#include "radio/modem/audio_backend.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <random>
#include <vector>

struct firhilbf_s;

namespace kjz::modem {

class LoopbackChannel;

class LoopbackAudio : public AudioBackend
{
public:
    explicit LoopbackAudio(LoopbackChannel *channel) : channel_(channel) {}
    ~LoopbackAudio() override;
    int start(AudioClient *client, bool withOutput) override;
    void stop() override;
    int pendingOutput() const override { return 0; }

private:
    friend class LoopbackChannel;
    LoopbackChannel *channel_;
    AudioClient *client_ = nullptr;
    bool output_ = false;
};

class LoopbackChannel : public QObject
{
public:
    explicit LoopbackChannel(QObject *parent = nullptr);
    ~LoopbackChannel() override;

    // A new end of the channel for one modem.
    std::unique_ptr<AudioBackend> endpoint();

    // White noise, RMS over the whole 0..4000 Hz band.
    void setNoise(double rms) { noise_ = rms; }
    // For a signal of the given mean power, the noise giving snrDb in 2500 Hz.
    static double noiseForSnr(double signalPower, double snrDb);
    void setOffset(double hz) { offsetHz_ = hz; }
    // The band turned upside down about this audio frequency (0: not), as a
    // receiver on the other sideband hears it.
    void setMirror(double hz) { mirrorHz_ = hz; }
    void setSeed(unsigned seed) { rng_.seed(seed); }
    // A recording sent on the air from now on, as another station would.
    void play(std::vector<float> samples);
    bool playing() const { return playPos_ < played_.size(); }
    // Keeps what the channel carries (with its offset and noise) from now on.
    void startRecording() { recording_ = true; }
    std::vector<float> takeRecording();

    void run(double seconds);
    void setRealTime(bool on);

    // Mean power of the sent audio over the blocks in which something was sent.
    double sentPower() const { return sentCount_ ? sentEnergy_ / sentCount_ : 0; }

private:
    friend class LoopbackAudio;
    void advance(int n);

    std::vector<LoopbackAudio *> ends_;
    double noise_ = 0;
    double offsetHz_ = 0;
    double offsetPhase_ = 0;
    double mirrorHz_ = 0;
    double mirrorPhase_ = 0;
    firhilbf_s *hilbert_;
    firhilbf_s *mirrorHilbert_;
    std::vector<float> played_;
    size_t playPos_ = 0;
    bool recording_ = false;
    std::vector<float> recorded_;
    std::mt19937 rng_{12345};
    std::normal_distribution<float> gauss_;
    double sentEnergy_ = 0;
    long long sentCount_ = 0;
    QTimer timer_;
    QElapsedTimer clock_;
    long long samplesRun_ = 0;
};

} // namespace kjz::modem
