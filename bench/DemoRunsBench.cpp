// A demo against the number of its runs of frames: what a frame of playback costs, and the memory
// reading the demo takes, as bytes per byte of its file (at the peak of the reading, and held by
// the demo read). Two kinds of demo: runs that take turns between a few sets of keys, as play
// does; and runs that each hold another set of five keys, the most a file can make a reader keep.
// Heap bytes are counted by this program's own operator new.
#include "additions/demo/Demo.h"
#include "additions/demo/DemoPlayer.h"
#include "shell/modMain.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

namespace {

std::atomic<std::int64_t> gHeapNow{0}, gHeapPeak{0};

void Counted(void* block) {
    if (block == nullptr) return;
    const auto size = static_cast<std::int64_t>(malloc_usable_size(block));
    const std::int64_t now = gHeapNow.fetch_add(size) + size;
    std::int64_t peak = gHeapPeak.load();
    while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

// The blocks come from malloc and go back to free: the compiler, seeing only new and free, takes
// them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    Counted(block);
    return block;
}
void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    gHeapNow.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)));
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace {

enum class Kind { TakingTurns, AllDifferent };

// Five keys held or tapped, another five each time: the 72 words of 36 one-letter names taken
// five at a time, in order, make some 14 million sets, about one for every line of a 64 MB demo.
class FiveKeys {
public:
    std::string Next() {
        static const char names[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string keys;
        for (const int word : words_) {
            keys += word < 36 ? " " : " ~";
            keys += names[word % 36];
        }
        // The next five in order: the last word that can move on does, those after it follow.
        int i = 4;
        while (i > 0 && words_[i] == 72 - 5 + i) --i;
        ++words_[i];
        for (int j = i + 1; j < 5; ++j) words_[j] = words_[j - 1] + 1;
        return keys;
    }

private:
    int words_[5] = {0, 1, 2, 3, 4};
};

// A demo of one try whose runs are one frame each.
std::string DemoText(std::uint64_t runs, Kind kind) {
    static const char* const turns[] = {" Right", " Right Space", "", " Left ~Z"};
    std::string text = "brontide-demo 1\nprogram brontide_1024x768\nscreen 1024 768\n";
    text += "try 1 " + std::to_string(runs) + "\nhistory\n";
    text.reserve(text.size() + runs * (kind == Kind::TakingTurns ? 9 : 15) + 32);
    FiveKeys different;
    for (std::uint64_t r = 0; r < runs; ++r) {
        text += '1';
        text += kind == Kind::TakingTurns ? turns[r % 4] : different.Next();
        text += '\n';
    }
    text += "outcome 1 1 0 0 0\nend\n";
    return text;
}

// One frame of playback: the keys given to the frame, at every point of the try in turn.
void BM_PlaybackFrame(benchmark::State& state) {
    const auto runs = static_cast<std::uint64_t>(state.range(0));
    std::optional<additions::Demo> demo =
        additions::ReadDemo(DemoText(runs, Kind::TakingTurns)).demo;
    if (!demo) {
        state.SkipWithError("the demo did not read");
        return;
    }
    game::gStateNow = 0;
    std::optional<additions::DemoPlayer> player;
    std::uint64_t frame = runs;
    for (auto _ : state) {
        if (frame == runs) {
            state.PauseTiming();
            player.reset();
            player.emplace(*demo, additions::DemoPlayer::Pace::Unpaced);
            player->StartSeed(0);
            frame = 0;
            state.ResumeTiming();
        }
        player->BeforeKeys();
        ++frame;
    }
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_PlaybackFrame)->Arg(10000)->Arg(1000000)->Arg(16700000)->Unit(benchmark::kMicrosecond);

// Reading a demo: its time, and the heap it takes against the bytes of the file.
void BM_ReadDemo(benchmark::State& state, Kind kind) {
    const auto runs = static_cast<std::uint64_t>(state.range(0));
    const std::string text = DemoText(runs, kind);
    double peak = 0, held = 0;
    for (auto _ : state) {
        const std::int64_t before = gHeapNow.load();
        gHeapPeak = before;
        additions::DemoReading reading = additions::ReadDemo(text);
        peak = static_cast<double>(gHeapPeak.load() - before);
        held = static_cast<double>(gHeapNow.load() - before);
        if (!reading.demo) {
            state.SkipWithError(reading.problem.c_str());
            break;
        }
        benchmark::DoNotOptimize(reading);
    }
    const auto bytes = static_cast<double>(text.size());
    state.counters["file_mb"] = bytes / (1 << 20);
    state.counters["peak_per_byte"] = peak / bytes;
    state.counters["held_per_byte"] = held / bytes;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_ReadDemo, taking_turns, Kind::TakingTurns)
    ->Arg(10000)
    ->Arg(1000000)
    ->Arg(16700000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ReadDemo, all_different, Kind::AllDifferent)
    ->Arg(10000)
    ->Arg(1000000)
    ->Arg(4000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
