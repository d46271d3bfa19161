// The timedemo of the tallest monster's demo (tests/demos), one whole playback an iteration at
// 1024 x 768 and at 1920 x 1080, without showing the frames; beside it, in the same run, a memcpy
// of one frame's pixels of the same size, the least a frame can cost.
#include "additions/Additions.h"
#include "additions/demo/DemoCommand.h"
#include "shell/HeadlessSession.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void BM_Timedemo(benchmark::State& state, const char* name) {
    const fs::path demo = fs::path(DEMOS_DIR) / name;
    const additions::DemoFile file = additions::ReadDemoFile((demo / "demo.dem").string());
    if (!file.demo) {
        state.SkipWithError(file.problem.c_str());
        return;
    }
    game::HeadlessSession session("demo-bench");
    const char* shipped = std::getenv("BENCH_GAME_DIR");
    fs::copy(fs::path(shipped != nullptr ? shipped : "build/game") / "images",
             session.Folder() / "images",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy(demo / "Monsters", session.Folder() / "Monsters", fs::copy_options::recursive);
    additions::Additions added(additions::Installation{session.Folder().string(), false},
                               (session.Folder() / "data").string(), "");
    std::uint64_t perPlayback = 0, frames = 0;
    for (const additions::DemoTry& attempt : file.demo->tries) perPlayback += attempt.Frames();
    for (auto _ : state) {
        additions::DemoPlayer player(*file.demo, additions::DemoPlayer::Pace::Normal);
        added.SetDemo(&player);
        game::InstallHooks(&added);
        session.Start(file.demo->screenWidth, file.demo->screenHeight);
        while (game::gStateNow != 2) session.Frame();
        session.Stop();
        const additions::DemoPlayer::Report report = player.Finish();
        game::InstallHooks(nullptr);
        added.SetDemo(nullptr);
        if (!report.astray.empty()) {
            state.SkipWithError(report.astray.c_str());
            break;
        }
        frames += perPlayback;
    }
    state.counters["frames"] = static_cast<double>(perPlayback);
    // Seconds a frame, shown in the unit that fits.
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Timedemo, tallest_1024x768, "tallest_monster")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Timedemo, tallest_1920x1080, "tallest_monster_1920x1080")
    ->Unit(benchmark::kMillisecond);

// One frame's pixels copied: the play field of each size, 32 bits a pixel.
void BM_FrameCopy(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0) * state.range(1)) * 4;
    std::vector<std::uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FrameCopy)->Args({1023, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

} // namespace
