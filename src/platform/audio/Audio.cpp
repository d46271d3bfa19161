/*
 * Opens and closes the single OpenAL output device and its context. The two globals are set and
 * cleared together, so a non-null gContext marks the output as open.
 */
#include "platform/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform {

namespace {
ALCdevice* gDevice = nullptr;
ALCcontext* gContext = nullptr;
} // namespace

int BASS_Init(int device, std::uint32_t frequency, std::uint32_t, void*, const void*) {
    if (gContext != nullptr) return 1;
    // Only the default device is known by number; any other number has no device behind it.
    if (device != -1) return 0;
    gDevice = alcOpenDevice(nullptr);
    if (gDevice == nullptr) return 0;
    // Key and value pairs, ended by the 0.
    const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(frequency), 0};
    gContext = alcCreateContext(gDevice, attributes);
    // Undoes a half-finished start, context before device, so a later call can try again.
    if (gContext == nullptr || alcMakeContextCurrent(gContext) == ALC_FALSE) {
        if (gContext != nullptr) alcDestroyContext(gContext);
        alcCloseDevice(gDevice);
        gContext = nullptr;
        gDevice = nullptr;
        return 0;
    }
    return 1;
}

void BASS_Free() {
    if (gContext == nullptr) return;
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(gContext);
    alcCloseDevice(gDevice);
    gContext = nullptr;
    gDevice = nullptr;
}

} // namespace platform
