#include "platform/audio/ChannelSettings.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Chosen: Rate limits. A channel plays at 100 to 100000 Hz; a rate asked for beyond them is
// held at the nearer one.
constexpr int kMinFrequency = 100;
constexpr int kMaxFrequency = 100000;

} // namespace

void ChannelSettings::Change(int freq, int newVolume, int newPan, std::uint32_t ownRate) {
    if (freq == 0) frequency = ownRate;
    if (freq > 0)
        frequency = static_cast<std::uint32_t>(std::clamp(freq, kMinFrequency, kMaxFrequency));
    if (newVolume >= 0) volume = static_cast<std::uint32_t>(std::min(newVolume, 100));
    if (newPan != -101) pan = std::clamp(newPan, -100, 100);
}

void ApplySettings(unsigned source, const ChannelSettings& settings, std::uint32_t ownRate,
                   int channels, bool looping) {
    alSourcef(source, AL_GAIN, static_cast<float>(settings.volume) / 100.0f);
    alSourcef(source, AL_PITCH,
              static_cast<float>(settings.frequency) / static_cast<float>(ownRate));
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    // Chosen: Pan as a place. The sound stands on a circle around the listener, -100 hard left,
    // 0 ahead, 100 hard right, and OpenAL's own panning law shares it between the speakers.
    const double p = settings.pan / 100.0;
    const double angle = p * std::numbers::pi / 2; // clockwise from straight ahead
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(source, AL_POSITION, static_cast<float>(std::sin(angle)), 0.0f,
               static_cast<float>(-std::cos(angle)));
    if (channels == 2) {
        // A stereo sound is placed by its two speakers' angles (counter-clockwise, ±30° at the
        // centre), which swing together to the side it is panned to.
        constexpr double side = std::numbers::pi / 2;
        constexpr double speaker = std::numbers::pi / 6;
        ALfloat angles[2];
        if (p <= 0) {
            angles[0] = static_cast<ALfloat>(speaker + (side - speaker) * -p);
            angles[1] = static_cast<ALfloat>(-speaker + (side + speaker) * -p);
        } else {
            angles[0] = static_cast<ALfloat>(speaker - (side + speaker) * p);
            angles[1] = static_cast<ALfloat>(-speaker - (side - speaker) * p);
        }
        alSourcefv(source, AL_STEREO_ANGLES, angles);
    }
}

} // namespace platform
