// An audio end that keeps the last seconds it delivered, so that its modem can
// read them again: a scanner that meets an over late reads it from its start.
#pragma once

#include "radio/modem/audio_backend.h"
#include "radio/modem/modem_dsp.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class RewindableAudio : public kjz::modem::AudioBackend, private kjz::modem::AudioClient
{
public:
    RewindableAudio(std::unique_ptr<kjz::modem::AudioBackend> device, int keptSeconds);

    int start(kjz::modem::AudioClient *client, bool withOutput) override;
    void stop() override;
    int pendingOutput() const override { return device_->pendingOutput(); }

    // Audio delivered since the start, ms.
    qint64 heardMs() const { return heard_ * 1000 / kjz::modem::kSampleRate; }
    // The last `ms` of audio (as much as was kept), oldest first.
    std::vector<float> last(int ms) const;
    // Hands the client the last `ms` of audio (as much as was kept) again, at
    // once; the audio that comes next follows on from it.
    void rewind(int ms);

private:
    size_t samplesOf(int ms) const;
    void audioIn(const float *x, int n) override;
    void audioOut(float *out, int n) override;
    void audioError(int code) override;

    std::unique_ptr<kjz::modem::AudioBackend> device_;
    kjz::modem::AudioClient *client_ = nullptr;
    std::vector<float> kept_; // ring
    size_t next_ = 0;         // where the next sample goes
    size_t filled_ = 0;
    qint64 heard_ = 0; // samples
};
