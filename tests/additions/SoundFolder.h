// A Sounds folder for the tests: each event's folder holds one pure tone of a pitch of its own,
// so that the output tells which event sounded; the wind is a lower, quieter tone.
#pragma once

#include "platform/audio/SoundFiles.h"
#include "world/GameHooks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace testing_support {

struct EventTone {
    const char* folder;
    double hz;
};

// The ten events in GameEvent's order, then the wind.
inline const std::vector<EventTone>& EventTones() {
    static const std::vector<EventTone> tones = {
        {"jump", 450},    {"land", 560},   {"cling", 670},     {"charged", 780},
        {"strike", 890},  {"cut", 1000},   {"weakspot", 1110}, {"defeated", 1220},
        {"rising", 1330}, {"death", 1440}, {"wind", 300},
    };
    return tones;
}

inline const EventTone& ToneOf(game::GameEvent event) {
    return EventTones()[static_cast<std::size_t>(event)];
}
inline const EventTone& WindTone() {
    return EventTones().back();
}

// A mono tone at 44.1 kHz, faded in and out over 5 ms so that it starts and ends without a
// click that every pitch would hear.
inline void WriteTone(const std::filesystem::path& path, double hz, double seconds,
                      float amplitude) {
    platform::SoundData sound;
    sound.rate = 44100;
    sound.channels = 1;
    const auto frames = static_cast<std::size_t>(seconds * sound.rate);
    const double fade = 0.005 * sound.rate;
    for (std::size_t i = 0; i < frames; ++i) {
        const double edge = std::min({1.0, i / fade, (frames - i) / fade});
        sound.samples.push_back(static_cast<float>(
            amplitude * edge * std::sin(2 * std::numbers::pi * hz * i / sound.rate)));
    }
    std::filesystem::create_directories(path.parent_path());
    platform::WriteSoundFile(path.string(), sound);
}

// Sounds/<event>/1.wav for every event (0.25 s at half of full scale) and Sounds/wind/1.wav
// (a second at a fifth).
inline void WriteSoundsFolder(const std::filesystem::path& programFolder) {
    for (const EventTone& tone : EventTones()) {
        const bool wind = &tone == &WindTone();
        WriteTone(programFolder / "Sounds" / tone.folder / "1.wav", tone.hz, wind ? 1.0 : 0.25,
                  wind ? 0.2f : 0.5f);
    }
}

} // namespace testing_support
