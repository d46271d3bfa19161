// Plays a demo back: each start of the game gets the demo's seed, screen and History.ini counts,
// and each frame the keys the recording read, in place of the keyboard's and the controller's;
// only Esc (or the controller's quit hold) still ends the game. Nothing is saved. Each try's end
// is held against the one recorded. Unpaced, the game's clock moves on 20 ms a frame instead of
// with the wall: the frames run as fast as they can and see the time they saw when recorded. At
// the normal pace, Tab held plays it kFastForward times as fast.
#pragma once

#include "additions/demo/Demo.h"
#include "additions/demo/DemoHooks.h"
#include "additions/demo/DemoKeys.h"
#include "platform/system/Clock.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace additions {

class DemoPlayer : public DemoHooks {
public:
    enum class Pace { Normal, Unpaced };
    // Added: Fast-forward. How many times as fast a playback runs while the viewer holds Tab.
    static constexpr std::uint32_t kFastForward = 8;
    DemoPlayer(Demo demo, Pace pace);
    ~DemoPlayer() override;
    DemoPlayer(const DemoPlayer&) = delete;
    DemoPlayer& operator=(const DemoPlayer&) = delete;

    std::uint64_t StartSeed(std::uint64_t pDrawn) override;
    void ScreenSize(std::int32_t& pWidth, std::int32_t& pHeight) override;
    std::optional<std::string> HistoryReadPath() override;
    bool SavesProgress() override { return false; }
    // Chosen: A timedemo is silent. Unpaced, a fight's sounds would come many times too fast.
    bool Sounds() override { return pace_ == Pace::Normal; }
    // Fast-forwarded, the events would sound many times too fast as well: they are left out.
    bool EventsSound() override { return !FastForward(); }
    bool FastForward() const { return fast_ && fast_->Rate() > 1; }
    game::HookAnswer BeforeKeys() override;
    // Mended: A playback whose window is closed stops, as with Esc; it did not go astray.
    void Closed() override;
    void AfterFrame() override;

    // What the playback came to, once the game has ended.
    struct Report {
        std::string summary; // frames and tries played, monsters left, defeats
        std::string timing;  // frames, seconds, frames per second, ms per frame
        std::string astray;  // "" or where the game went another way, or what failed the playback
    };
    Report Finish();

private:
    void EndTry();
    const DemoFrameKeys& NextKeys();

    Demo demo_;
    std::vector<std::uint64_t> tryFrames_; // each try's frames, counted once
    Pace pace_;
    std::unique_ptr<platform::ManualClock> clock_;
    std::unique_ptr<platform::FastClock> fast_; // at the normal pace
    platform::Clock* outerClock_;               // in use before the playback's own, and after
    DemoKeys keys_;
    std::string historyPath_;
    std::size_t try_ = 0;      // the try being played, from 1; 0 before the first
    std::size_t endedTry_ = 0; // the last try whose end was taken stock of
    std::uint64_t frame_ = 0;  // frames of it played
    std::size_t run_ = 0;      // where the keys stand: run, and frames of it given
    std::uint32_t inRun_ = 0;
    DemoFrameKeys lastGiven_;
    DemoFrameKeys runKeys_; // the keys of the run being given
    std::optional<DemoOutcome> outcome_;
    bool stopped_ = false; // the viewer ended the playback
    const char* stoppedBy_ = "Esc";
    std::string astray_;
    std::string failed_; // what stopped the playback from going on, when something did
    std::uint64_t framesPlayed_ = 0;
    std::int64_t defeats_ = 0;
    std::chrono::steady_clock::time_point started_;
};

} // namespace additions
