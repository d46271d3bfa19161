// The soak as a benchmark: two million frames of a random hand on the keyboard across every
// shipped monster (deaths, defeats, monster changes and restarts included), without showing
// them. Reports frames per second, and how much the peak resident memory grew from the end of
// the first 100,000 frames to the end of the run (the goal is 1 MB at most).
#include "soak/SoakGame.h"

#include "platform/runtime/RuntimeError.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr std::int64_t kFrames = 2000000;
constexpr std::int64_t kSettling = 100000;

// The peak resident memory of the process so far, in megabytes.
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_Soak(benchmark::State& state) {
    testing_support::SoakGame game(CONTENT_DIR, 20261216);
    game.Play(kSettling);
    const double settled = PeakResidentMb();
    try {
        for (auto _ : state) game.Play(1);
    } catch (const platform::RuntimeError& error) {
        state.SkipWithError(("run-time error: " + error.Text()).c_str());
        return;
    }
    if (!game.Boxes().empty()) state.SkipWithError(("message box: " + game.Boxes()[0]).c_str());
    const testing_support::SoakCounts& counts = game.Counts();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_mb"] = PeakResidentMb();
    state.counters["peak_rss_growth_mb"] = PeakResidentMb() - settled;
    state.counters["deaths"] = counts.deaths;
    state.counters["defeats"] = counts.defeats;
    state.counters["monster_changes"] = counts.monsterChanges;
    state.counters["restarts"] = counts.restarts;
}
BENCHMARK(BM_Soak)->Iterations(kFrames - kSettling)->Unit(benchmark::kMicrosecond);

} // namespace
