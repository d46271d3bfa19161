// The monster survey (colour roles, weak spots, their separation and the climbing search from
// both sides) on square pictures of growing size: the time per cell should stay flat, since
// every step is linear in the cells.
#include "survey/MonsterSurvey.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A slab of body with grip ladders up both ends and three weak spots on top: every cell is
// classified and most are searched from both sides.
std::vector<std::int32_t> Slab(int side) {
    constexpr std::int32_t kBody = 0xD2C8C8, kGrip = 0x39BE94, kWhite = 0xFFFFFF;
    std::vector<std::int32_t> colours(static_cast<std::size_t>(side) * side, 0);
    for (int y = 2; y < side; ++y)
        for (int x = 0; x < side; ++x)
            colours[static_cast<std::size_t>(y) * side + x] =
                x == 0 || x == side - 1 ? kGrip : kBody;
    for (const int x : {side / 10, side / 2, side - side / 10})
        for (int y = 0; y < 2; ++y)
            for (int dx = 0; dx < 3; ++dx)
                colours[static_cast<std::size_t>(y) * side + x + dx] = kWhite;
    return colours;
}

void BM_SurveySquare(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::vector<std::int32_t> colours = Slab(side);
    for (auto _ : state) {
        game::MonsterSurvey survey("01 Slab 0.gif", side, side, colours);
        benchmark::DoNotOptimize(survey.WeakSpots().data());
    }
    // Cells a second: flat across the sizes when the work is linear.
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_SurveySquare)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
