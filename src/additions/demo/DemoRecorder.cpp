#include "additions/demo/DemoRecorder.h"

#include "additions/demo/DemoGame.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/TextFile.h"
#include "platform/window/KeyboardState.h"
#include "world/GameHooks.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace additions {

namespace {

DemoRecorder* gRecording = nullptr;

// When a library ends the process in the middle of play (the display server going away does),
// the game's exit guard saves its progress and ends the process at once; this runs before it,
// being registered after it, and writes what was recorded.
void WriteOnExit() {
    if (gRecording == nullptr) return;
    const std::string problem = gRecording->Write();
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
}

} // namespace

DemoRecorder::DemoRecorder(std::string path, std::string program) : path_(std::move(path)) {
    demo_.program = std::move(program);
}

DemoRecorder::~DemoRecorder() {
    if (gRecording == this) gRecording = nullptr;
}

std::uint64_t DemoRecorder::StartSeed(std::uint64_t pDrawn) {
    seed_ = pDrawn;
    tryPending_ = true;
    return pDrawn;
}

void DemoRecorder::BeginTry() {
    tryPending_ = false;
    std::vector<DemoMonster> monsters = DemoMonstersOf(game::RosterFiles());
    if (demo_.tries.empty()) {
        demo_.monsters = std::move(monsters);
        demo_.screenWidth = game::ScreenWidth();
        demo_.screenHeight = game::ScreenHeight();
        static const bool registered = std::atexit(WriteOnExit) == 0;
        (void)registered;
        gRecording = this;
    } else if (monsters != demo_.monsters) {
        // Chosen: A demo keeps one set of monsters. Another try with the folder changed in
        // between could not be played back from the demo's header: the demo ends before it.
        std::fprintf(stderr, "The Monsters folder changed: the demo %s ends before this try\n",
                     path_.c_str());
        closed_ = true;
        return;
    }
    keys_.Reset();
    DemoTry attempt;
    attempt.seed = seed_;
    attempt.history = game::RosterCounts();
    demo_.tries.push_back(std::move(attempt));
}

game::HookAnswer DemoRecorder::BeforeKeys() {
    if (tryPending_) BeginTry();
    if (closed_ || demo_.tries.empty()) return game::HookAnswer::GoOn;
    std::uint8_t table[256];
    platform::GetKeyboardState(table);
    const DemoFrameKeys keys = keys_.Take(table);
    std::vector<DemoRun>& runs = demo_.tries.back().runs;
    if (!runs.empty() && runKeys_ == keys &&
        runs.back().frames < std::numeric_limits<std::uint32_t>::max()) {
        ++runs.back().frames;
        return game::HookAnswer::GoOn;
    }
    runs.push_back({1, demo_.keySets.Number(keys)});
    runKeys_ = keys; // the last run's keys, kept to compare the next frame's with
    return game::HookAnswer::GoOn;
}

void DemoRecorder::AfterFrame() {
    if (closed_ || demo_.tries.empty()) return;
    if (const auto outcome = CurrentOutcome()) demo_.tries.back().outcome = *outcome;
}

std::string DemoRecorder::Write() {
    if (written_) return "";
    written_ = true;
    if (demo_.tries.empty()) return "Nothing was played: no demo was written to " + path_;
    try {
        // Chosen: The demo is written whole when the game ends, beside the file and renamed over
        // it, so that an old demo of the name stays whole until the new one is.
        platform::ReplaceFile(path_, WriteDemo(demo_));
    } catch (const platform::RuntimeError& error) {
        return "The demo could not be written: " + error.Text();
    }
    return "";
}

} // namespace additions
