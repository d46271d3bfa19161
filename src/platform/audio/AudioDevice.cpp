#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <dlfcn.h>

namespace platform {

namespace {

// ALSA reports every device it cannot open on stderr, through a hook any program may replace.
// OpenAL Soft loads the same libasound, so the hook set here silences its search as well.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    QuietAlsa() {
        // Kept loaded for the rest of the process: OpenAL may hold on to it.
        void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr)
            set_ = reinterpret_cast<SetAlsaErrorHandler>(
                ::dlsym(library, "snd_lib_error_set_handler"));
        if (set_ != nullptr) set_(&SayNothing);
    }
    ~QuietAlsa() {
        if (set_ != nullptr) set_(nullptr); // ALSA's own reporting from here on
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    SetAlsaErrorHandler set_ = nullptr;
};

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(std::uint32_t rate) {
    // Mended: Sound-card complaints. Without a sound card, OpenAL Soft and ALSA used to print
    // nine lines on every start; OpenAL's log stays off unless ALSOFT_LOGLEVEL asks for it, and
    // ALSA is silent while the device is looked for.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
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
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

} // namespace platform
