// The sound layer's costs, through OpenAL Soft's wave back end (it mixes in real time, as into a
// sound card, and writes the mix to a file here): the stream thread's share of one core while a
// 60-second Ogg Vorbis stream plays, with decoding the whole file at full speed beside it as the
// yardstick; starting a play of a loaded sample; and the mixer's share of one core while 32
// plays sound at once, beside the same mixer with nothing playing. And the game's sound effects:
// loading a Sounds folder as play begins, and playing an event's sound, beside the play of a
// loaded sample.
#include "additions/SoundEffects.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundFiles.h"
#include "platform/audio/StreamPump.h"
#include "shell/modMain.h"
#include "sound/kelBassSound.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

fs::path Folder() {
    static const fs::path folder = [] {
        const fs::path f =
            fs::temp_directory_path() / ("sound-bench-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// OpenAL reads its configuration once, at the process's first call.
const bool kWaveBackEnd = [] {
    const std::string conf = (Folder() / "alsoft.conf").string();
    std::ofstream(conf) << "drivers = wave\n[general]\nfrequency = 44100\n[wave]\nfile = "
                        << (Folder() / "mix.wav").string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS");
    return true;
}();

// Music-like stereo: a few tones that move, so the encoder has something to code.
std::string Music(const std::string& name, double seconds) {
    const fs::path path = Folder() / name;
    if (fs::exists(path)) return path.string();
    platform::SoundData sound{44100, 2, {}};
    const auto frames = static_cast<std::size_t>(seconds * sound.rate);
    sound.samples.reserve(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sound.rate;
        const double bass = std::sin(2 * std::numbers::pi * (110 + 20 * std::sin(t)) * t);
        const double lead = std::sin(2 * std::numbers::pi * (440 + 110 * std::floor(t * 4)) * t);
        sound.samples.push_back(static_cast<float>(0.3 * bass + 0.2 * lead));
        sound.samples.push_back(static_cast<float>(0.2 * bass + 0.3 * lead));
    }
    platform::WriteSoundFile(path.string(), sound);
    return path.string();
}

double Seconds(timespec time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}
double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return Seconds(t);
}
double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return Seconds(t);
}

struct Library {
    Library() {
        if (platform::BASS_Init(-1, 44100, 0, nullptr, nullptr) == 0) std::abort();
        game::gAudioReady = true;
    }
    ~Library() {
        game::gAudioReady = false;
        platform::BASS_Free();
    }
};

// The yardstick: the whole file decoded as fast as the processor goes.
void BM_DecodeOggWhole(benchmark::State& state) {
    const std::string path = Music("music.ogg", 60);
    std::vector<std::int16_t> block(4096 * 2);
    double spent = 0;
    for (auto _ : state) {
        const auto start = steady_clock::now();
        int error = 0;
        auto decoder = platform::SoundDecoder::OpenFile(path, error);
        std::int64_t frames = 0;
        while (const std::size_t n = decoder->Read(block.data(), 4096))
            frames += static_cast<std::int64_t>(n);
        benchmark::DoNotOptimize(frames);
        spent += duration<double>(steady_clock::now() - start).count();
    }
    // Decoding time against the 60 s the file plays for.
    state.counters["share_of_60s_percent"] =
        100.0 * spent / static_cast<double>(state.iterations()) / 60.0;
}
BENCHMARK(BM_DecodeOggWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stream thread's processor time against the time the stream plays: the whole 60 s.
void BM_StreamOgg60s(benchmark::State& state) {
    const std::string path = Music("music.ogg", 60);
    for (auto _ : state) {
        Library library;
        game::kelBassSound music;
        music.Initialize(1, path, 1);
        const auto cpuBefore = platform::StreamThreadCpuTime();
        const auto start = steady_clock::now();
        music.Play(100, 0, 0, 0);
        while (music.PlayingStream()) std::this_thread::sleep_for(milliseconds(20));
        const double played = duration<double>(steady_clock::now() - start).count();
        const double cpu = duration<double>(platform::StreamThreadCpuTime() - cpuBefore).count();
        state.SetIterationTime(played);
        state.counters["stream_thread_cpu_percent"] = 100.0 * cpu / played;
    }
}
BENCHMARK(BM_StreamOgg60s)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// Play of a loaded sample, through the sound class: a channel, its settings, the start.
void BM_SamplePlayStart(benchmark::State& state) {
    const std::string path = Music("shot.wav", 0.5);
    Library library;
    game::kelBassSound shot;
    shot.Initialize(0, path, 32);
    for (auto _ : state) shot.Play(100, 0, 0, 0);
    shot.Stopz();
}
BENCHMARK(BM_SamplePlayStart)->Unit(benchmark::kMicrosecond);

// The mixer's share of one core (the process's processor time less this thread's), with
// `range(0)` plays of a looping sample sounding for two seconds.
void BM_MixSamples(benchmark::State& state) {
    const std::string path = Music("loop.wav", 1.0);
    const auto plays = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Library library;
        std::vector<std::unique_ptr<game::kelBassSound>> sounds;
        for (int i = 0; i < plays; ++i) {
            sounds.push_back(std::make_unique<game::kelBassSound>());
            sounds.back()->Initialize(0, path, 1);
            sounds.back()->Play(50, (i % 9 - 4) * 25.0, (i % 5) * 10.0, 1);
        }
        std::this_thread::sleep_for(milliseconds(200)); // every play under way
        const double processBefore = ProcessCpu(), threadBefore = ThreadCpu();
        const auto start = steady_clock::now();
        std::this_thread::sleep_for(seconds(2));
        const double wall = duration<double>(steady_clock::now() - start).count();
        const double mixer = (ProcessCpu() - processBefore) - (ThreadCpu() - threadBefore);
        state.SetIterationTime(wall);
        state.counters["mixer_cpu_percent"] = 100.0 * mixer / wall;
        int playing = 0;
        for (const auto& sound : sounds) playing += sound->PlayingStream() ? 1 : 0;
        state.counters["playing"] = playing;
    }
}
BENCHMARK(BM_MixSamples)->Arg(0)->Arg(32)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// A Sounds folder as the game ships one: three short sounds for each event (a falling tone
// over noise, 0.3 s) and a four-second wind.
std::string SoundsFolder() {
    const fs::path gameFolder = Folder() / "game";
    if (fs::exists(gameFolder)) return gameFolder.string();
    const char* events[] = {"jump", "land",     "cling",    "charged", "strike",
                            "cut",  "weakspot", "defeated", "rising",  "death"};
    std::uint32_t noise = 1;
    for (const char* event : events) {
        for (int n = 1; n <= 3; ++n) {
            platform::SoundData sound{44100, 1, {}};
            for (int i = 0; i < 44100 * 3 / 10; ++i) {
                const double t = i / 44100.0;
                noise = noise * 1664525u + 1013904223u;
                const double hiss = (noise >> 8) / 16777216.0 - 0.5;
                sound.samples.push_back(static_cast<float>(
                    (0.4 * std::sin(2 * std::numbers::pi * (300.0 * n - 400 * t) * t) +
                     0.2 * hiss) *
                    (1 - t / 0.3)));
            }
            const fs::path set = gameFolder / "Sounds" / event;
            fs::create_directories(set);
            platform::WriteSoundFile((set / (std::to_string(n) + ".wav")).string(), sound);
        }
    }
    fs::create_directories(gameFolder / "Sounds" / "wind");
    fs::copy_file(Music("wind.wav", 4), gameFolder / "Sounds" / "wind" / "1.wav");
    return gameFolder.string();
}

// Play begins: every set of the folder loaded (decoded whole) and the wind started, on a library
// just opened, as the game does once per start (samples stay loaded until the library closes).
void BM_SoundEffectsBegin(benchmark::State& state) {
    const std::string folder = SoundsFolder();
    for (auto _ : state) {
        state.PauseTiming();
        auto library = std::make_unique<Library>();
        additions::SoundEffects sounds(folder, {});
        state.ResumeTiming();
        sounds.Begin();
        state.PauseTiming();
        if (sounds.Sets() != 11) std::abort();
        sounds.End();
        library.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoundEffectsBegin)->Unit(benchmark::kMillisecond)->Iterations(20);

// An event's sound as the game plays it: a sound of the set picked, placed on the screen and
// started; beside BM_SamplePlayStart, the play alone.
void BM_SoundEffectsEventPlay(benchmark::State& state) {
    const std::string folder = SoundsFolder();
    Library library;
    game::gPixelWidth = 3;
    game::gFieldWidth = 1024;
    additions::SoundEffects sounds(folder, {});
    sounds.Begin();
    double x = 0;
    for (auto _ : state) {
        sounds.Play(game::GameEvent::Strike, x, 0);
        x = x < 340 ? x + 7 : 0;
    }
    sounds.End();
}
BENCHMARK(BM_SoundEffectsEventPlay)->Unit(benchmark::kMicrosecond);

const struct Cleanup {
    ~Cleanup() {
        std::error_code ignored;
        fs::remove_all(Folder(), ignored);
    }
} kCleanup;

} // namespace
