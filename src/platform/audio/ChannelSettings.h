// The settings of one playing channel, a stream or a play of a sample, and how they reach an
// OpenAL source: volume as gain, pan as a place on a circle around the listener, rate as pitch
// against the sound's own rate, loop as looping.
// Covers: the attribute and flag calls of the audio library. Behind them: OpenAL Soft's source
// properties (ChannelSettings.cpp).
#pragma once

#include <cstdint>

namespace platform {

struct ChannelSettings {
    std::uint32_t frequency = 44100; // Hz
    std::uint32_t volume = 100;      // 0 .. 100
    int pan = 0;                     // -100 (left) .. 100 (right)
    bool loop = false;

    // Each value below its range keeps the current one (freq < 0, volume < 0, pan -101); freq 0
    // is the sound's own rate. Values beyond their range are held at its ends.
    void Change(int freq, int newVolume, int newPan, std::uint32_t ownRate);
};

// Pushes every setting to the source. `channels` is the sound's (1 or 2); `looping` is false
// for a stream, whose loop is its decoder's restart.
void ApplySettings(unsigned source, const ChannelSettings& settings, std::uint32_t ownRate,
                   int channels, bool looping);

} // namespace platform
