// Showing frames on a real X server: the cost of putting one play field on the screen, and how
// late the frame loop starts its frames against the 20 ms schedule. Needs a display as large as
// the largest field (bench/run_screen_bench.sh starts one).
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/window/Form.h"
#include "platform/window/KeyboardState.h"
#include "platform/window/PictureBox.h"
#include "platform/window/Screen.h"
#include "shell/modMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

void BM_Present(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    platform::Form form("bench");
    form.Move(0, 0, width, height);
    platform::PictureBox picture(form);
    picture.Move(0, 0, width, height);
    picture.Cls(platform::RGB(213, 210, 190));
    form.Show();
    for (int i = 0; i < 5; ++i) picture.Refresh(); // the first shows also clear the window
    for (auto _ : state) picture.Refresh();
    form.Unload();
}
BENCHMARK(BM_Present)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

// The 1024 x 768 program's field on a 3840 x 2160 desktop: enlarged twice on the full screen,
// and in an ordinary window (2046 x 1536 there). Beside BM_Present/1024/768, which shows it
// unenlarged, this is what the sharp enlargement costs a frame.
void BM_PresentEnlarged(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    platform::SetWindowedPreference(state.range(0) != 0);
    platform::Form form("bench");
    form.Move(0, 0, 3840, 2160);
    platform::PictureBox picture(form);
    picture.Move((3840 - 1023) / 2.0, (2160 - 768) / 2.0, 1023, 768);
    picture.Cls(platform::RGB(213, 210, 190));
    form.Show();
    for (int i = 0; i < 5; ++i) picture.Refresh();
    for (auto _ : state) picture.Refresh();
    form.Unload();
    platform::SetWindowedPreference(false);
}
BENCHMARK(BM_PresentEnlarged)->ArgName("windowed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the start of the process to the first frame on the screen: start-up (fonts, audio,
// roster), the first play frame (world, scenery and monster loaded, window opened) and its
// showing. Each repetition starts the game afresh in this process; the process's own start
// (loading the program) is added from /proc for the first one.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    const char* folder = std::getenv("BENCH_PROGRAM_FOLDER");
    if (folder != nullptr) platform::SetProgramFolder(folder);
    for (auto _ : state) {
        game::gDisplayProfile = game::DisplayProfile::Fixed1024x768;
        game::StartUp();
        game::RunFrame(); // builds the world, opens the window and shows the first frame
        state.PauseTiming();
        platform::KeyEvent(27, true);
        game::RunFrame();
        game::RunFrame();
        platform::KeyEvent(27, false);
        game::ShutDown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// The real frame loop of the 1024 x 768 program for 500 (or more) frames: each frame's start
// against its target time (median and 99th percentile as counters). The counters are in
// microseconds: in milliseconds the report would print sub-millisecond values with an SI
// prefix ("311u" for 0.3 microseconds), which is easy to misread as 311 microseconds.
void BM_FramePacing(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    const char* folder = std::getenv("BENCH_PROGRAM_FOLDER");
    if (folder != nullptr) platform::SetProgramFolder(folder);
    std::vector<double> late, work;
    for (auto _ : state) {
        game::gDisplayProfile = game::DisplayProfile::Fixed1024x768;
        game::StartUp();
        std::int32_t next = 0;
        const int frames = static_cast<int>(state.range(0)) + 2;
        for (int frame = 0; frame < frames; ++frame) {
            const auto target = std::chrono::steady_clock::time_point(std::chrono::milliseconds(
                static_cast<std::int64_t>(static_cast<std::uint32_t>(next))));
            const auto workStart = std::chrono::steady_clock::now();
            game::RunFrame();
            const auto workEnd = std::chrono::steady_clock::now();
            game::WaitFor(next);
            const auto start = std::chrono::steady_clock::now();
            if (frame >= 2)
                work.push_back(
                    std::chrono::duration<double, std::micro>(workEnd - workStart).count());
            // The first frame has no target; the second's is set from the first's end.
            if (frame >= 2) {
                // The millisecond counter is the steady clock's truncated to 32 bits: compare
                // within the same 49-day window.
                const auto since = start.time_since_epoch() - target.time_since_epoch();
                const auto wrapped = std::chrono::duration<double, std::milli>(since).count();
                late.push_back(std::fmod(wrapped, 4294967296.0) * 1000.0);
            }
            next = static_cast<std::int32_t>(platform::timeGetTime() + 20);
        }
        platform::KeyEvent(27, true);
        game::RunFrame();
        game::RunFrame();
        platform::KeyEvent(27, false);
        game::ShutDown();
    }
    // PACING_LOG=file keeps every frame's lateness and work (microseconds) in order, to tell
    // whether the late frames come in bursts (the machine) or follow heavy frames (the game).
    if (const char* log = std::getenv("PACING_LOG")) {
        if (std::FILE* file = std::fopen(log, "w")) {
            for (std::size_t i = 0; i < late.size(); ++i)
                std::fprintf(file, "%zu %.3f %.3f\n", i, late[i], work[i]);
            std::fclose(file);
        }
    }
    std::sort(late.begin(), late.end());
    state.counters["frames"] = static_cast<double>(late.size());
    state.counters["late_median_us"] = late[late.size() / 2];
    state.counters["late_p99_us"] = late[late.size() * 99 / 100];
    state.counters["late_max_us"] = late.back();
    std::sort(work.begin(), work.end());
    state.counters["work_median_us"] = work[work.size() / 2];
    state.counters["work_p99_us"] = work[work.size() * 99 / 100];
}
BENCHMARK(BM_FramePacing)->Arg(500)->Arg(2500)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
