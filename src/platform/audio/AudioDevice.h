// The output device and its playing context, opened without a word on the terminal: where
// there is no sound card, opening fails quietly and the caller stays silent.
// Covers: the device part of BASS_Init and BASS_Free. Behind it: OpenAL Soft's device and
// context calls, and ALSA's error hook while the device is looked for (AudioDevice.cpp).
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class AudioDevice {
public:
    // The default device playing at `rate` Hz, made the current context; null when there is
    // none to be had.
    static std::unique_ptr<AudioDevice> OpenDefault(std::uint32_t rate);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    // OpenAL's ALCdevice and ALCcontext, whose struct names differ between its versions.
    AudioDevice(void* device, void* context) : device_(device), context_(context) {}
    void* device_;
    void* context_;
};

} // namespace platform
