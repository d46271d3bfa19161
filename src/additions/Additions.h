// The additions around the game, filled into the game's hooks: a game controller, the player's
// own keys, screenshots, notices, the progress home, another try after death, sound effects, and
// the demos of the demo room (additions/demo/), which take part through DemoHooks. Without a
// Controls.ini, a controller, a Sounds folder and a demo option, and with a writable program
// folder, the game runs exactly as it was written.
#pragma once

#include "additions/Installation.h"
#include "additions/Notice.h"
#include "additions/PadKeys.h"
#include "additions/ProgressHome.h"
#include "additions/Retry.h"
#include "additions/Screenshots.h"
#include "additions/SoundEffects.h"
#include "additions/demo/DemoHooks.h"
#include "world/GameHooks.h"

#include <string>
#include <vector>

namespace additions {

// The programs' command line: "--window" starts in an ordinary window; "--record FILE",
// "--play FILE" and "--timedemo FILE" record a demo, play one, or play one unpaced and time it.
// Anything else is reported on standard error and left out; a demo option without its file, or
// two of them, is reported and makes a usage error.
struct Options {
    enum class DemoMode { None, Record, Play, Timedemo };
    bool windowed = false;
    DemoMode demo = DemoMode::None;
    std::string demoFile;
    bool usageError = false;
    std::vector<std::string> unknown;
};
Options ParseOptions(int argc, const char* const* argv);

class Additions : public game::GameHooks {
public:
    // Where the game's files are and the player's data and configuration folders for it.
    Additions(const Installation& installation, const std::string& dataFolder,
              const std::string& configFolder);
    ~Additions() override;

    game::HookAnswer BeforeKeys() override;
    game::HookAnswer AfterFrame() override;
    void Event(game::GameEvent pEvent, double pX, double pY) override;
    std::string HistoryReadPath() override;
    std::string HistoryWritePath() override;
    void BeforeHistoryWrite() override;
    std::string UnsavedProgressAdvice(const std::string& pWritePath) override;
    std::vector<std::string> MonsterFiles() override;
    std::uint64_t StartSeed(std::uint64_t pDrawn) override;
    void ScreenSize(std::int32_t& pWidth, std::int32_t& pHeight) override;
    bool SavesProgress() override;

    // A demo being recorded or played takes part in the hooks; nullptr for none.
    void SetDemo(DemoHooks* demo) { demo_ = demo; }

    // The game's own files that a recording must never replace, whether they exist yet or not:
    // History.ini where it is read and where it is written, and Controls.ini in both its places.
    std::vector<std::string> OwnFiles();

    // Whether the run just ended asked for another; asking clears it.
    bool TakeRetry();

    Screenshots& Shots() { return shots_; }
    Notice& Notices() { return notice_; }
    const PadKeys& Pads() const { return pads_; }
    SoundEffects& Sounds() { return sounds_; }

private:
    Installation installation_;
    std::string dataFolder_;
    std::string configFolder_;
    ProgressHome home_;
    PadKeys pads_;
    Retry retry_;
    Screenshots shots_;
    SoundEffects sounds_;
    Notice notice_;
    bool retryWanted_ = false;
    DemoHooks* demo_ = nullptr;
};

// Where Controls.ini is read from: beside the program when one is there, else the
// configuration folder's; empty when neither has one.
std::string ControlsPath(const std::string& programFolder, const std::string& configFolder);

// Reads Controls.ini (when there is one), reports its faulty lines on standard error, binds
// the keys it names and answers its sound settings.
SoundSettings LoadControls(const std::string& path);

} // namespace additions
