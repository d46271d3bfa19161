// The roster at a start with a History.ini that has a line for every monster: matching the lines
// to the monsters should take time in proportion to their number, not its square.
#include "shell/Roster.h"
#include "shell/modMain.h"
#include "world/GameHooks.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A folder of many monsters that need not exist: the roster only names them at the start.
class ManyMonsters : public game::GameHooks {
    static constexpr char kFolder[] = "/nowhere/Monsters/";

public:
    explicit ManyMonsters(int count)
        : history_(std::filesystem::temp_directory_path() /
                   ("roster-bench-" + std::to_string(::getpid()) + ".ini")) {
        std::ofstream lines(history_, std::ios::binary);
        for (int i = 0; i < count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%05d Monster_%d 0.gif", i, i);
            files_.push_back(std::string(kFolder) + name);
        }
        // Written in the other order, as an older History.ini may have them.
        for (int i = count - 1; i >= 0; --i)
            lines << files_[static_cast<std::size_t>(i)].substr(sizeof kFolder - 1) << ","
                  << (i % 3) << "\r\n";
    }
    ~ManyMonsters() override { std::filesystem::remove(history_); }

    std::string HistoryReadPath() override { return history_.string(); }
    std::vector<std::string> MonsterFiles() override { return files_; }

private:
    std::filesystem::path history_;
    std::vector<std::string> files_;
};

void BM_LoadRoster(benchmark::State& state) {
    ManyMonsters hooks(static_cast<int>(state.range(0)));
    game::InstallHooks(&hooks);
    for (auto _ : state) {
        game::LoadRoster();
        benchmark::DoNotOptimize(game::gMonstersLeft);
    }
    game::InstallHooks(nullptr);
    // Monsters a second: flat across the sizes when the matching is linear.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadRoster)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
