// F12 within a frame: the copy of the field the game's thread makes (the PNG is written by the
// screenshot thread), and the whole write of one PNG for comparison.
#include "additions/Screenshots.h"
#include "platform/gdi/GdiObjects.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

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

} // namespace
