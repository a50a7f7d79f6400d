#include "radio/scanner/rewindable_audio.h"

#include <algorithm>

using namespace kjz::modem;

namespace {
// Audio handed again in blocks the size the devices deliver.
constexpr int kBlock = 256;
}

RewindableAudio::RewindableAudio(std::unique_ptr<AudioBackend> device, int keptSeconds)
    : device_(std::move(device)), kept_(size_t(keptSeconds) * kSampleRate)
{
}

int RewindableAudio::start(AudioClient *client, bool withOutput)
{
    // A fresh start keeps nothing of an earlier run.
    next_ = filled_ = 0;
    heard_ = 0;
    client_ = client;
    const int error = device_->start(this, withOutput);
    if (error)
        client_ = nullptr;
    return error;
}

void RewindableAudio::stop()
{
    device_->stop();
    client_ = nullptr;
}

size_t RewindableAudio::samplesOf(int ms) const
{
    return std::min(filled_, size_t(std::max(0, ms)) * kSampleRate / 1000);
}

std::vector<float> RewindableAudio::last(int ms) const
{
    const size_t count = samplesOf(ms);
    std::vector<float> out(count);
    for (size_t i = 0, from = (next_ + kept_.size() - count) % std::max<size_t>(1, kept_.size()); i < count; ++i)
        out[i] = kept_[(from + i) % kept_.size()];
    return out;
}

void RewindableAudio::rewind(int ms)
{
    if (!client_)
        return;
    const size_t count = samplesOf(ms);
    size_t from = (next_ + kept_.size() - count) % std::max<size_t>(1, kept_.size());
    for (size_t done = 0; done < count && client_;) {
        const size_t n = std::min({count - done, size_t(kBlock), kept_.size() - from});
        client_->audioIn(kept_.data() + from, int(n));
        done += n;
        from = (from + n) % kept_.size();
    }
}

void RewindableAudio::audioIn(const float *x, int n)
{
    for (int i = 0; i < n && !kept_.empty(); ++i) {
        kept_[next_] = x[i];
        next_ = (next_ + 1) % kept_.size();
    }
    filled_ = std::min(filled_ + size_t(std::max(0, n)), kept_.size());
    heard_ += std::max(0, n);
    if (client_)
        client_->audioIn(x, n);
}

void RewindableAudio::audioOut(float *out, int n)
{
    if (client_)
        client_->audioOut(out, n);
    else
        std::fill(out, out + n, 0.0f);
}

void RewindableAudio::audioError(int code)
{
    AudioClient *client = client_;
    client_ = nullptr;
    if (client)
        client->audioError(code);
}
