#include "additions/demo/DemoPlayer.h"

#include "additions/demo/DemoGame.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"
#include "platform/system/TextFile.h"
#include "platform/window/KeyboardState.h"
#include "world/GameHooks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace additions {

namespace {

namespace vk = platform::vk;

// A History.ini of the player's own in the temporary folder, for the try being played. Throws
// filesystem_error when there is no temporary folder.
std::string TemporaryHistoryPath() {
    std::random_device entropy;
    char name[48];
    std::snprintf(name, sizeof name, "brontide-demo-%08x%08x.ini", static_cast<unsigned>(entropy()),
                  static_cast<unsigned>(entropy()));
    return platform::PathText(std::filesystem::temp_directory_path() / name);
}

std::vector<std::uint64_t> FramesOfEachTry(const Demo& demo) {
    std::vector<std::uint64_t> frames;
    for (const DemoTry& attempt : demo.tries) frames.push_back(attempt.Frames());
    return frames;
}

} // namespace

DemoPlayer::DemoPlayer(Demo demo, Pace pace)
    : demo_(std::move(demo)), tryFrames_(FramesOfEachTry(demo_)), pace_(pace),
      outerClock_(&platform::CurrentClock()) {
    if (pace_ == Pace::Unpaced) {
        // Chosen: The timedemo's clock. Unpaced, the game's clock moves on 20 ms a frame, not
        // with the wall: the frame loop never waits, and the title slides and the monster's name
        // stay up for the frames they stayed up when recorded.
        clock_ = std::make_unique<platform::ManualClock>(platform::timeGetTime(), platform::Now());
        platform::SetClock(clock_.get());
    } else {
        fast_ = std::make_unique<platform::FastClock>(*outerClock_);
        platform::SetClock(fast_.get());
    }
}

DemoPlayer::~DemoPlayer() {
    platform::SetClock(outerClock_);
    if (!historyPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(platform::FilePath(historyPath_), ignored);
    }
}

std::uint64_t DemoPlayer::StartSeed(std::uint64_t pDrawn) {
    EndTry();
    ++try_;
    if (try_ > demo_.tries.size()) {
        if (astray_.empty() && !stopped_)
            astray_ = "the game started again after the recording's last try";
        return pDrawn;
    }
    const DemoTry& attempt = demo_.tries[try_ - 1];
    keys_.Reset();
    frame_ = 0;
    run_ = 0;
    inRun_ = 0;
    lastGiven_ = {};
    outcome_.reset();
    // Chosen: A demo's History.ini. The game reads the counts the recording started from out of
    // a file of the player's own, written as the game writes History.ini; the player's progress
    // is neither read nor written.
    std::string content;
    for (std::size_t i = 0; i < demo_.monsters.size() && i < attempt.history.size(); ++i)
        content += demo_.monsters[i].name + "," + std::to_string(attempt.history[i]) + "\r\n";
    // Mended: A temporary folder that fails a playback. A missing or read-only one was told as
    // the game going another way than the recording; now what failed is said, and the game ends.
    try {
        if (historyPath_.empty()) historyPath_ = TemporaryHistoryPath();
        platform::ReplaceAnsiFile(historyPath_, content);
    } catch (const std::filesystem::filesystem_error& error) {
        // The library may not say which folder it tried: TMPDIR names it.
        const std::string folder =
            error.path1().empty() ? "" : " " + platform::PathText(error.path1());
        failed_ = "there is no temporary folder" + folder +
                  " for its History.ini (TMPDIR): " + error.code().message();
    } catch (const platform::RuntimeError& error) {
        failed_ = "its History.ini could not be written in the temporary folder: " + error.Text();
    }
    return attempt.seed;
}

void DemoPlayer::ScreenSize(std::int32_t& pWidth, std::int32_t& pHeight) {
    pWidth = demo_.screenWidth;
    pHeight = demo_.screenHeight;
}

std::optional<std::string> DemoPlayer::HistoryReadPath() {
    if (historyPath_.empty()) return std::nullopt;
    return historyPath_;
}

const DemoFrameKeys& DemoPlayer::NextKeys() {
    const DemoTry& attempt = demo_.tries[try_ - 1];
    while (inRun_ >= attempt.runs[run_].frames) {
        ++run_;
        inRun_ = 0;
    }
    // A run's keys are looked up as it begins, not again for each of its frames.
    if (inRun_ == 0) runKeys_ = demo_.KeysOf(attempt.runs[run_]);
    ++inRun_;
    return runKeys_;
}

game::HookAnswer DemoPlayer::BeforeKeys() {
    game::HookAnswer answer = game::HookAnswer::GoOn;
    if (framesPlayed_ == 0) started_ = std::chrono::steady_clock::now();
    std::uint8_t table[256];
    platform::GetKeyboardState(table);
    // Added: Fast-forward. The viewer's Tab, read before the demo's keys take the table over.
    if (fast_) fast_->SetRate((table[vk::Tab] & 0x80) != 0 ? kFastForward : 1);
    // Esc, the one key of the keyboard's (or the controller's quit hold) that counts: down now,
    // and not by the demo's doing.
    if ((table[vk::Escape] & 0x80) != 0 && !lastGiven_.held[vk::Escape] &&
        game::StateNow() == game::GameState::Play && !stopped_) {
        stopped_ = true;
        answer = game::HookAnswer::EndRun;
    }
    const bool inTry = try_ >= 1 && try_ <= demo_.tries.size() && failed_.empty();
    if (!inTry || frame_ >= tryFrames_[try_ - 1]) {
        if (inTry && !stopped_ && astray_.empty())
            astray_ = "try " + std::to_string(try_) + " went on past its " +
                      std::to_string(frame_) + " recorded frames";
        answer = game::HookAnswer::EndRun;
        lastGiven_ = {};
    } else {
        lastGiven_ = NextKeys();
        ++frame_;
        ++framesPlayed_;
    }
    keys_.Give(lastGiven_, table);
    platform::SetKeyboardState(table);
    return answer;
}

void DemoPlayer::Closed() {
    const bool inTry = try_ >= 1 && try_ <= demo_.tries.size();
    if (!inTry || stopped_ || frame_ >= tryFrames_[try_ - 1]) return;
    // The recording's own Esc ends its try a frame before the last one recorded.
    if (lastGiven_.held[vk::Escape] || lastGiven_.tapped[vk::Escape]) return;
    stopped_ = true;
    stoppedBy_ = "closing the game";
}

void DemoPlayer::AfterFrame() {
    if (clock_) clock_->Advance(std::chrono::milliseconds(20));
    if (const auto outcome = CurrentOutcome()) outcome_ = outcome;
}

void DemoPlayer::EndTry() {
    if (try_ == 0 || try_ > demo_.tries.size() || endedTry_ == try_) return;
    endedTry_ = try_;
    const DemoTry& attempt = demo_.tries[try_ - 1];
    const std::vector<std::int32_t> counts = game::RosterCounts();
    for (std::size_t i = 0; i < counts.size() && i < attempt.history.size(); ++i)
        defeats_ += static_cast<std::int64_t>(counts[i]) - attempt.history[i];
    // Chosen: A playback's end is checked. A try must end at its recorded frame with the world
    // as recorded (monsters left, the swordsman's state and place, the monster's damage to take):
    // a game changed since the recording shows here rather than as a quietly different fight.
    if (stopped_ || !astray_.empty() || !failed_.empty()) return;
    const std::string which = "try " + std::to_string(try_);
    if (frame_ < tryFrames_[try_ - 1])
        astray_ = which + " ended after " + std::to_string(frame_) + " of its " +
                  std::to_string(tryFrames_[try_ - 1]) + " recorded frames";
    else if (!outcome_)
        astray_ = which + " ended without a frame of play";
    else if (const std::string difference = OutcomeDifference(attempt.outcome, *outcome_);
             !difference.empty())
        astray_ = which + " ended with " + difference;
}

DemoPlayer::Report DemoPlayer::Finish() {
    EndTry();
    if (try_ < demo_.tries.size() && !stopped_ && astray_.empty() && failed_.empty())
        astray_ = "the game ended after try " + std::to_string(try_) + " of the recording's " +
                  std::to_string(demo_.tries.size());
    const double seconds =
        framesPlayed_ == 0
            ? 0.0
            : std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::uint64_t frames = 0;
    for (const std::uint64_t tryFrames : tryFrames_) frames += tryFrames;
    Report report;
    report.summary =
        "Demo played: " + std::to_string(framesPlayed_) + " of " + std::to_string(frames) +
        " frames, " + std::to_string(std::min(try_, demo_.tries.size())) + " of " +
        std::to_string(demo_.tries.size()) + (demo_.tries.size() == 1 ? " try" : " tries") +
        (stopped_ ? std::string(", stopped by ") + stoppedBy_ : "") +
        "; monsters left: " + std::to_string(game::MonstersLeft()) +
        "; defeats: " + std::to_string(defeats_);
    char timing[160];
    const double perSecond = seconds > 0 ? static_cast<double>(framesPlayed_) / seconds : 0.0;
    const double perFrame =
        framesPlayed_ > 0 ? seconds * 1000.0 / static_cast<double>(framesPlayed_) : 0.0;
    std::snprintf(timing, sizeof timing,
                  "Timedemo: %llu frames, %.3f seconds, %.1f frames per second, %.3f ms per frame",
                  static_cast<unsigned long long>(framesPlayed_), seconds, perSecond, perFrame);
    report.timing = timing;
    if (!failed_.empty())
        report.astray = "The playback could not go on: " + failed_ + ".";
    else if (!astray_.empty())
        report.astray = "The playback went another way than the recording: " + astray_ + ".";
    return report;
}

} // namespace additions
