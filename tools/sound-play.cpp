// Lets a person hear the sound layer work:
//
//     sound-play FILE… [--volume V] [--pan P] [--frequency F] [--loop] [--sample N]
//
// plays each file in turn the way the game's sound class plays it: as a stream, or with
// --sample N as a sample of which N plays may sound at once, with the class's own settings
// (volume -100 silent .. 100 full, pan -100 left .. 100 right, frequency in percent: +100 twice
// as fast, -100 half). A folder plays every sound in it, in folder order, through a sound set.
// A bar shows how far the sound has played. --loop plays the first file until Ctrl+C. Ctrl+C or
// SIGTERM ends it at once (a second one, should the first be stuck, ends it the hard way); it
// ends with status 1 when a file could not be played.
#include "platform/audio/Audio.h"
#include "platform/runtime/PrintableText.h"
#include "platform/system/StopRequests.h"
#include "platform/window/MessageBox.h"
#include "sound/kelBassSound.h"
#include "sound/kelBassSounds.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool gStop = false;

// Waits a moment for Ctrl+C or a request to end.
void WaitForStop(std::chrono::milliseconds time) {
    if (platform::WaitForStopRequest(time)) gStop = true;
}

struct Options {
    std::vector<std::string> files;
    double volume = 100;
    double pan = 0;
    double frequency = 0;
    bool loop = false;
    int sample = 0; // 0: a stream
};

bool ParseNumber(const char* text, double& number) {
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, number);
    return error == std::errc() && at == end && at != text;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double number = 0;
        const bool hasValue = i + 1 < argc && ParseNumber(argv[i + 1], number);
        if (arg == "--loop") {
            options.loop = true;
        } else if (arg == "--volume" || arg == "--pan" || arg == "--frequency" ||
                   arg == "--sample") {
            if (!hasValue) return false;
            ++i;
            if (arg == "--volume") options.volume = number;
            if (arg == "--pan") options.pan = number;
            if (arg == "--frequency") options.frequency = number;
            if (arg == "--sample") {
                if (number < 1 || number > 65535 || number != static_cast<int>(number))
                    return false;
                options.sample = static_cast<int>(number);
            }
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    return !options.files.empty();
}

float Seconds(const game::kelBassSound& sound, platform::QWORD bytes) {
    return platform::BASS_ChannelBytes2Seconds(sound.BassHandle(), bytes);
}

// One line: a bar of the position against the length, and the two in seconds.
void ShowProgress(const game::kelBassSound& sound, const std::string& name, bool ended = false) {
    const float length = Seconds(sound, platform::BASS_ChannelGetLength(sound.BassHandle()));
    const float at =
        ended ? length : Seconds(sound, platform::BASS_ChannelGetPosition(sound.BassHandle()));
    constexpr int kWidth = 40;
    const int filled = length > 0 ? static_cast<int>(kWidth * std::min(at / length, 1.0f)) : 0;
    // Mended: Names that steer the terminal. A name's control bytes are printed as %XX.
    std::printf("\r[%s%s] %6.2f / %6.2f s  %s", std::string(filled, '#').c_str(),
                std::string(kWidth - filled, '.').c_str(), at, length,
                platform::PrintableText(name).c_str());
    std::fflush(stdout);
}

// Plays until the sound ends (or Ctrl+C), showing its progress; false after Ctrl+C.
bool Follow(game::kelBassSound& sound, const std::string& name) {
    while (!gStop && sound.PlayingStream()) {
        ShowProgress(sound, name);
        WaitForStop(std::chrono::milliseconds(50));
    }
    ShowProgress(sound, name, !gStop);
    std::printf("\n");
    sound.Stopz();
    return !gStop;
}

// Both answer false after Ctrl+C; `failed` is set when a sound could not be played (the class
// said why, on stderr), after which the next one plays.
bool PlayFile(const Options& options, const std::string& file, bool& failed) {
    game::kelBassSound sound;
    sound.Initialize(options.sample == 0 ? 1 : 0, file, options.sample);
    if (sound.BassHandle() == 0) {
        failed = true;
        return !gStop;
    }
    sound.Play(options.volume, options.pan, options.frequency, options.loop ? 1 : 0);
    return Follow(sound, file);
}

bool PlayFolder(const Options& options, const std::string& folder, bool& failed) {
    game::kelBassSounds sounds;
    sounds.Initialize(options.sample == 0 ? 1 : 0, folder, options.sample);
    for (std::int32_t i = 1; i <= sounds.Count() && !gStop; ++i) {
        sounds.PlaySpecific(i, options.volume, options.pan, options.frequency,
                            options.loop ? 1 : 0);
        if (sounds.Sound()->BassHandle() == 0) {
            failed = true;
            continue;
        }
        if (!Follow(*sounds.Sound(), sounds.Sound()->Filename())) break;
    }
    sounds.Terminate();
    return !gStop;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: sound-play FILE... [--volume V] [--pan P] [--frequency F] [--loop] "
                     "[--sample N]\n"
                     "  V: -100 (silent) .. 100 (full), P: -100 (left) .. 100 (right),\n"
                     "  F: percent faster (+100 twice, -100 half), N: plays of a sample at once\n");
        return 2;
    }
    platform::HoldStopRequests();
    // The class's failures are message boxes in the game; the text is on stderr already, and a
    // terminal tool pops up no box.
    platform::SetMessageBoxHandler([](const std::string&, const std::string&) {});
    game::gAudioReady = platform::BASS_Init(-1, 44100, 0, nullptr, nullptr) != 0;
    if (!game::gAudioReady) {
        std::fprintf(stderr, "sound-play: no sound output can be opened (error %d)\n",
                     platform::BASS_ErrorGetCode());
        return 1;
    }
    bool failed = false;
    for (const std::string& file : options.files) {
        std::error_code error;
        const bool folder = std::filesystem::is_directory(file, error);
        if (!(folder ? PlayFolder(options, file, failed) : PlayFile(options, file, failed))) break;
    }
    platform::BASS_Free();
    // Mended: sound-play's status. A file that could not be played ends it with status 1, not
    // with the status of a success.
    return failed ? 1 : 0;
}
