// F12 within a frame: the copy of the field the game's thread makes (the PNG is written by the
// screenshot thread), and the whole write of one PNG for comparison; and F12 pressed many times
// in a row: the memory the shots waiting take, and how long the end of the game waits for them.
#include "additions/Screenshots.h"
#include "platform/gdi/GdiObjects.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

// A noisy field (the dearest to compress) and a folder for its shots, gone afterwards.
struct ShotBench {
    platform::Bitmap field{1023, 768, false};
    std::string folder = (std::filesystem::temp_directory_path() / "screenshot-bench").string();
    std::tm when{};
    additions::Screenshots shots;

    ShotBench() {
        std::filesystem::create_directories(folder);
        for (std::size_t i = 0; i < field.colour.size(); ++i)
            field.colour[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    ~ShotBench() {
        shots.Flush();
        std::filesystem::remove_all(folder);
    }
};

// The game thread's part: what F12 adds to the frame it is pressed in.
void BM_ScreenshotInFrame(benchmark::State& state) {
    ShotBench bench;
    for (auto _ : state) {
        bench.shots.Take(bench.field, bench.folder, bench.when);
        state.PauseTiming();
        bench.shots.Flush(); // the writer's work stays out of the frame's figure
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenshotInFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The writer thread's part, one PNG of the field.
void BM_ScreenshotWritten(benchmark::State& state) {
    ShotBench bench;
    for (auto _ : state) {
        bench.shots.Take(bench.field, bench.folder, bench.when);
        bench.shots.Flush();
    }
}
BENCHMARK(BM_ScreenshotWritten)->Unit(benchmark::kMillisecond)->Iterations(10);

// The resident memory of the process now, in megabytes.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096 / (1 << 20);
}

// F12 pressed this many times, a frame apart, then the game ended: the memory the shots still
// waiting hold when the last is taken, and how long the end waits for the writer.
void BM_ScreenshotBurst(benchmark::State& state) {
    ShotBench bench;
    const auto presses = static_cast<int>(state.range(0));
    double held = 0, exitWait = 0;
    for (auto _ : state) {
        std::optional<additions::Screenshots> shots(std::in_place);
        const double before = ResidentMb();
        for (int i = 0; i < presses; ++i) {
            bench.when.tm_sec = i % 60;
            bench.when.tm_min = i / 60;
            shots->Take(bench.field, bench.folder, bench.when);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        held = ResidentMb() - before;
        const auto ending = std::chrono::steady_clock::now();
        shots.reset();
        exitWait = std::chrono::duration<double>(std::chrono::steady_clock::now() - ending).count();
        state.PauseTiming();
        std::filesystem::remove_all(bench.folder);
        std::filesystem::create_directories(bench.folder);
        state.ResumeTiming();
    }
    state.counters["held_mb"] = held;
    state.counters["exit_wait_s"] = exitWait;
}
BENCHMARK(BM_ScreenshotBurst)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
