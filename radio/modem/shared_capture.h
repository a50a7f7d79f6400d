// One capture of a sound device for several modems: the first modem to start
// opens the device, every started modem hears what it captures, and the one
// modem that sends (bNET) has the output. A device that admits one reader then
// serves them all, and they all hear the same audio.
#pragma once

#include "radio/modem/audio_backend.h"

#include <functional>
#include <memory>

namespace kjz::modem {

class SharedCapture
{
public:
    using DeviceFactory = std::function<std::unique_ptr<AudioBackend>()>;
    // Without a factory: the system's default sound devices.
    explicit SharedCapture(DeviceFactory factory = {});
    ~SharedCapture();
    // The device opened from now on (a running one is closed first).
    void setDevice(DeviceFactory factory);
    // A new end for one modem.
    std::unique_ptr<AudioBackend> endpoint();

    struct Hub;

private:
    std::shared_ptr<Hub> hub_;
};

} // namespace kjz::modem
