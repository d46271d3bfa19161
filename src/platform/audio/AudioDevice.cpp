#include "platform/audio/AudioDevice.h"

#include "platform/audio/QuietAlsa.h"
#include "platform/system/Environment.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform {

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(std::uint32_t rate) {
    // Mended: Sound-card complaints. Without a sound card, OpenAL Soft and ALSA used to print
    // nine lines on every start; OpenAL's log stays off unless ALSOFT_LOGLEVEL asks for it, and
    // ALSA is silent while the device is looked for.
    SetEnvironmentDefault("ALSOFT_LOGLEVEL", "0");
    const QuietAlsa quiet;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(rate), 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(device, context));
}

AudioDevice::~AudioDevice() {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

} // namespace platform
