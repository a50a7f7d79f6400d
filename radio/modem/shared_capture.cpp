#include "radio/modem/shared_capture.h"

#include "radio/modem/qt_audio.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kjz::modem {

namespace {
class SharedEnd;
}

struct SharedCapture::Hub : AudioClient
{
    DeviceFactory factory;
    std::unique_ptr<AudioBackend> device;
    bool deviceOutput = false;
    bool failed = false; // the device stopped with an error; closed at the next start
    std::vector<SharedEnd *> ends; // started ends

    int attach(SharedEnd *end, bool withOutput);
    void detach(SharedEnd *end);
    void closeDevice()
    {
        if (device)
            device->stop();
        device.reset();
        deviceOutput = false;
        failed = false;
    }
    AudioClient *sender() const;

    void audioIn(const float *x, int n) override;
    void audioOut(float *out, int n) override;
    void audioError(int code) override;
};

namespace {

class SharedEnd : public AudioBackend
{
public:
    explicit SharedEnd(std::shared_ptr<SharedCapture::Hub> hub) : hub_(std::move(hub)) {}
    ~SharedEnd() override { stop(); }
    int start(AudioClient *client, bool withOutput) override
    {
        stop();
        client_ = client;
        output_ = withOutput;
        const int error = hub_->attach(this, withOutput);
        if (error)
            client_ = nullptr;
        return error;
    }
    void stop() override
    {
        if (!client_)
            return;
        hub_->detach(this);
        client_ = nullptr;
    }
    int pendingOutput() const override { return hub_->device ? hub_->device->pendingOutput() : 0; }

    AudioClient *client_ = nullptr;
    bool output_ = false;

private:
    std::shared_ptr<SharedCapture::Hub> hub_;
};

} // namespace

int SharedCapture::Hub::attach(SharedEnd *end, bool withOutput)
{
    // The device reopens when the first sender comes to one opened for listening.
    if (device && (failed || (withOutput && !deviceOutput)))
        closeDevice();
    if (!device) {
        device = factory ? factory() : std::make_unique<QtAudio>();
        const bool output = withOutput || std::any_of(ends.begin(), ends.end(), [](SharedEnd *e) { return e->output_; });
        const int error = device->start(this, output);
        if (error) {
            device.reset();
            return error;
        }
        deviceOutput = output;
    }
    ends.push_back(end);
    return 0;
}

void SharedCapture::Hub::detach(SharedEnd *end)
{
    std::erase(ends, end);
    if (ends.empty())
        closeDevice();
}

AudioClient *SharedCapture::Hub::sender() const
{
    for (SharedEnd *e : ends)
        if (e->output_)
            return e->client_;
    return nullptr;
}

void SharedCapture::Hub::audioIn(const float *x, int n)
{
    // Copies: a modem may stop (and leave) from inside its own handlers.
    const std::vector<SharedEnd *> now = ends;
    for (SharedEnd *e : now)
        if (std::find(ends.begin(), ends.end(), e) != ends.end() && e->client_)
            e->client_->audioIn(x, n);
}

void SharedCapture::Hub::audioOut(float *out, int n)
{
    if (AudioClient *c = sender())
        c->audioOut(out, n);
    else
        std::fill(out, out + n, 0.0f);
}

void SharedCapture::Hub::audioError(int code)
{
    // The device is gone for everyone; each modem hears of it. It is closed
    // later, not from inside its own call.
    const std::vector<SharedEnd *> now = std::exchange(ends, {});
    failed = true;
    for (SharedEnd *e : now) {
        AudioClient *c = std::exchange(e->client_, nullptr);
        if (c)
            c->audioError(code);
    }
}

SharedCapture::SharedCapture(DeviceFactory factory) : hub_(std::make_shared<Hub>())
{
    hub_->factory = std::move(factory);
}

SharedCapture::~SharedCapture() = default;

void SharedCapture::setDevice(DeviceFactory factory)
{
    hub_->factory = std::move(factory);
    if (!hub_->device)
        return;
    // The modems running go on with the new device.
    hub_->closeDevice();
    bool output = false;
    for (SharedEnd *e : hub_->ends)
        output = output || e->output_;
    hub_->device = hub_->factory ? hub_->factory() : std::make_unique<QtAudio>();
    if (const int error = hub_->device->start(hub_.get(), output))
        hub_->audioError(error);
    else
        hub_->deviceOutput = output;
}

std::unique_ptr<AudioBackend> SharedCapture::endpoint()
{
    return std::make_unique<SharedEnd>(hub_);
}

} // namespace kjz::modem
