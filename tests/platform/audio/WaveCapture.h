// Sound tests hear what was played: OpenAL Soft's wave back end mixes into a file of this test
// process, exactly as it would into a sound card, in real time. Each BASS_Init opens the file
// afresh and BASS_Free closes it, after which Capture() reads it back. The sounds played are
// made here too: sine waves and noise written with the audio room's sound writer.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/audio/SoundFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

namespace testing_support {

constexpr int kWaveRate = 44100;

inline std::filesystem::path ProcessFolder() {
    return std::filesystem::temp_directory_path() /
           ("brontide-audio-" + std::to_string(::getpid()));
}

// The folder goes with the process that made it.
inline const struct ProcessFolderCleanup {
    ~ProcessFolderCleanup() {
        std::error_code ignored;
        std::filesystem::remove_all(ProcessFolder(), ignored);
    }
} kProcessFolderCleanup;

inline std::string WavePath() {
    return (ProcessFolder() / "output.wav").string();
}

// Must run before the process's first OpenAL call: OpenAL Soft reads its configuration once.
// Float samples, no limiter, no dither and no HRTF, so that levels read back as they were set.
inline void UseWaveBackEnd() {
    std::filesystem::create_directories(ProcessFolder());
    const std::string conf = (ProcessFolder() / "alsoft.conf").string();
    std::ofstream(conf) << "drivers = wave\n"
                           "[general]\n"
                           "frequency = 44100\n"
                           "channels = stereo\n"
                           "sample-type = float32\n"
                           "output-limiter = false\n"
                           "dither = false\n"
                           "hrtf = false\n"
                           "[wave]\n"
                           "file = "
                        << WavePath() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS"); // the test environment's null back end would win over the file
}

// What the output wrote since the last BASS_Init; call after BASS_Free.
inline platform::SoundData Capture() {
    return platform::ReadSoundFile(WavePath());
}

// A sound file made of `seconds` of a function of time (one value per channel and frame).
inline std::string WriteSound(const std::string& name, double seconds, int channels,
                              const std::function<float(double t, int channel)>& wave) {
    platform::SoundData sound;
    sound.rate = kWaveRate;
    sound.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * kWaveRate);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound.samples.push_back(wave(static_cast<double>(i) / kWaveRate, c));
    const std::string path = (ProcessFolder() / name).string();
    platform::WriteSoundFile(path, sound);
    return path;
}

inline std::string WriteSine(const std::string& name, double hz, double seconds,
                             float amplitude = 0.5f, int channels = 1) {
    return WriteSound(name, seconds, channels, [=](double t, int) {
        return amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * t));
    });
}

// White noise: two plays of it that overlap add their power, whatever their offset.
inline std::string WriteNoise(const std::string& name, double seconds, float amplitude = 0.3f) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    return WriteSound(name, seconds, 1, [&](double, int) { return uniform(random); });
}

// A FLAC file of `seconds` of silence whose header claims `claimedFrames` frames instead: what a
// long silence costs on disk (a few bytes a second) without the time to write one.
inline std::string WriteFlacClaiming(const std::string& name, double seconds,
                                     std::uint64_t claimedFrames, int channels = 2) {
    const std::string path = WriteSound(name, seconds, channels, [](double, int) { return 0.0f; });
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // "fLaC", the block header, then STREAMINFO; its bytes 10..17 hold the rate (20 bits), the
    // channels and bits per sample (3 + 5) and the total of frames (36 bits), big-endian.
    unsigned char bytes[8];
    file.seekg(18);
    file.read(reinterpret_cast<char*>(bytes), 8);
    std::uint64_t packed = 0;
    for (const unsigned char byte : bytes) packed = packed << 8 | byte;
    packed = (packed & ~((std::uint64_t{1} << 36) - 1)) | claimedFrames;
    for (int i = 7; i >= 0; --i, packed >>= 8) bytes[i] = static_cast<unsigned char>(packed);
    file.seekp(18);
    file.write(reinterpret_cast<const char*>(bytes), 8);
    return path;
}

// A rising line from 0.1 to 0.9 over `seconds`: every moment has a level of its own, so a part
// played twice shows as the level falling back.
inline std::string WriteRamp(const std::string& name, double seconds) {
    return WriteSound(name, seconds, 1,
                      [=](double t, int) { return 0.1f + 0.8f * static_cast<float>(t / seconds); });
}

// The level of one channel over frames [begin, end): root mean square.
inline double Rms(const platform::SoundData& sound, int channel, std::size_t begin,
                  std::size_t end) {
    double sum = 0;
    end = std::min(end, sound.Frames());
    if (end <= begin) return 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double x = sound.samples[i * sound.channels + channel];
        sum += x * x;
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// The frames where the sound is heard, on either channel: first and one past the last.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    double Seconds(int rate) const { return static_cast<double>(end - begin) / rate; }
};
inline Span Heard(const platform::SoundData& sound, float threshold = 0.01f) {
    Span span;
    bool found = false;
    for (std::size_t i = 0; i < sound.Frames(); ++i)
        for (int c = 0; c < sound.channels; ++c)
            if (std::fabs(sound.samples[i * sound.channels + c]) > threshold) {
                if (!found) span.begin = i;
                found = true;
                span.end = i + 1;
            }
    return span;
}

// The pitch of one channel over a span, from its zero crossings.
// Silences of 10 ms or more (between two plays, say) are no part of the tone and are left out of
// the time its crossings are counted over.
inline double Pitch(const platform::SoundData& sound, int channel, Span span) {
    const std::size_t pause = static_cast<std::size_t>(sound.rate) / 100;
    int crossings = 0;
    std::size_t quiet = 0, paused = 0;
    for (std::size_t i = span.begin + 1; i < span.end; ++i) {
        const float a = sound.samples[(i - 1) * sound.channels + channel];
        const float b = sound.samples[i * sound.channels + channel];
        if ((a < 0) != (b < 0)) ++crossings;
        quiet = std::fabs(b) <= 0.01f ? quiet + 1 : 0;
        if (quiet == pause)
            paused += pause;
        else if (quiet > pause)
            ++paused;
    }
    const std::size_t sounding =
        span.end - span.begin - std::min(paused, span.end - span.begin - 1);
    return crossings / 2.0 / (static_cast<double>(sounding) / sound.rate);
}

// The longest stretch of silence inside a span, in seconds.
inline double LongestGap(const platform::SoundData& sound, Span span, float threshold = 0.01f) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        bool quiet = true;
        for (int c = 0; c < sound.channels; ++c)
            quiet = quiet && std::fabs(sound.samples[i * sound.channels + c]) <= threshold;
        run = quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / sound.rate;
}

// Waits (generously) until the condition holds; false if it never did.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void Wait(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

} // namespace testing_support
