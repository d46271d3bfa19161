// F12 within a frame: the copy of the field the game's thread makes (the PNG is written by the
// screenshot thread), and the whole write of one PNG for comparison.
#include "additions/Screenshots.h"
#include "platform/gdi/GdiObjects.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

std::string Folder() {
    const auto folder = std::filesystem::temp_directory_path() / "screenshot-bench";
    std::filesystem::create_directories(folder);
    return folder.string();
}

void Fill(platform::Bitmap& field) {
    for (std::size_t i = 0; i < field.colour.size(); ++i)
        field.colour[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
}

// The game thread's part: what F12 adds to the frame it is pressed in.
void BM_ScreenshotInFrame(benchmark::State& state) {
    platform::Bitmap field(static_cast<int>(state.range(0)), 768, false);
    Fill(field);
    const std::string folder = Folder();
    additions::Screenshots shots;
    std::tm when{};
    for (auto _ : state) {
        shots.Take(field, folder, when);
        state.PauseTiming();
        shots.Flush(); // the writer's work stays out of the frame's figure
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScreenshotInFrame)->Arg(1023)->Unit(benchmark::kMillisecond)->Iterations(20);

// The writer thread's part, one PNG of the field.
void BM_ScreenshotWritten(benchmark::State& state) {
    platform::Bitmap field(1023, 768, false);
    Fill(field);
    const std::string folder = Folder();
    additions::Screenshots shots;
    std::tm when{};
    for (auto _ : state) {
        shots.Take(field, folder, when);
        shots.Flush();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScreenshotWritten)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
