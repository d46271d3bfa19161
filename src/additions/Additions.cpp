/*
 * Reads the command line and the controls file, then answers the game's hooks by handing each one
 * to the part that deals with it: the pads, the demo, the sounds, the screenshots, the retry or
 * the progress home. BeforeKeys and AfterFrame carry the work of a frame, the first starting the
 * sounds as play begins and the second ending them once play is left. A demo is optional, and
 * where none is set the hooks fall back to the ordinary answer. AfterFrame raises retryWanted_,
 * BeforeKeys reads it to tell a retry from a closed window, and TakeRetry clears it.
 */
#include "additions/Additions.h"

#include "additions/Controls.h"
#include "input/clsKeyboard.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/TextFile.h"
#include "platform/window/GameControllers.h"
#include "platform/window/KeyBindings.h"
#include "platform/window/KeyboardState.h"
#include "shell/frmMain.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace additions {

namespace vk = platform::vk;

namespace {

// Matches whole words only, so "--play=run.dem" is no demo option and ends up among the unknown
// ones.
std::optional<Options::DemoMode> DemoModeOf(std::string_view argument) {
    if (argument == "--record") return Options::DemoMode::Record;
    if (argument == "--play") return Options::DemoMode::Play;
    if (argument == "--timedemo") return Options::DemoMode::Timedemo;
    return std::nullopt;
}

// Knows only the listed options: after "--record", a word such as "--foo" still passes as the name
// of the demo file.
bool IsOption(std::string_view argument) {
    return argument == "--window" || DemoModeOf(argument).has_value();
}

} // namespace

// Goes on after an error, so one run reports every problem on the line. An unknown option is kept
// and reported but, unlike a demo mistake, does not set usageError.
Options ParseOptions(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--window") {
            options.windowed = true;
            continue;
        }
        if (const auto mode = DemoModeOf(argument)) {
            // Mended: An option where the demo file belongs. "--record --play run.dem" recorded
            // into a file named "--play": the file is missing, a usage error.
            if (i + 1 >= argc || IsOption(argv[i + 1])) {
                std::fprintf(stderr, "%s: %s needs a demo file: %s FILE\n", argv[0], argv[i],
                             argv[i]);
                options.usageError = true;
                // The next word is not skipped: in "--record --play run.dem", "--play" is then
                // read as an option of its own with run.dem as its file.
                continue;
            }
            // After "--record a.dem --play b.dem" the error is set, yet the second option is still
            // stored, which also consumes b.dem; otherwise that would be reported as an unknown
            // option.
            if (options.demo != Options::DemoMode::None) {
                std::fprintf(stderr, "%s: one of --record, --play and --timedemo at a time\n",
                             argv[0]);
                options.usageError = true;
            }
            options.demo = *mode;
            options.demoFile = argv[++i];
            continue;
        }
        options.unknown.emplace_back(argument);
        std::fprintf(stderr,
                     "%s: unknown option \"%s\" left out (the options are --window, --record "
                     "FILE, --play FILE and --timedemo FILE)\n",
                     argv[0], argv[i]);
    }
    return options;
}

std::string ControlsPath(const std::string& programFolder, const std::string& configFolder) {
    // Chosen: Where Controls.ini is read. The program folder's wins: a copy carried on a stick
    // keeps its own keys, whatever another installed copy has set.
    for (const std::string& folder : {programFolder, configFolder}) {
        if (folder.empty()) continue;
        const std::string path = platform::JoinPath(folder, "Controls.ini");
        std::error_code error;
        // With the error code passed in, a path that cannot be examined counts as no file instead
        // of throwing.
        if (std::filesystem::is_regular_file(platform::FilePath(path), error)) return path;
    }
    return {};
}

// Returns the sound settings and, on the way, binds the keys for the whole program. With no path
// or an unreadable file it returns before BindKeys, so the bindings stay as they were.
SoundSettings LoadControls(const std::string& path) {
    if (path.empty()) return {};
    std::string text;
    try {
        if (const auto lines = platform::ReadLines(path))
            for (const std::string& line : *lines) text += line + "\n";
    } catch (const platform::RuntimeError& error) {
        std::fprintf(stderr, "%s; the original keys are used\n", error.Text().c_str());
        return {};
    }
    const Controls controls = ReadControls(text, path, platform::KeyFromName);
    // Problems in the file are only printed; whatever ReadControls did make of it is still bound.
    for (const std::string& problem : controls.problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    platform::BindKeys(controls.bindings);
    return controls.sound;
}

// The keys are bound while sounds_ is being built, because LoadControls runs as one of its
// arguments. Only a shared installation with a data folder passes on a Sounds folder there.
Additions::Additions(const Installation& installation, const std::string& dataFolder,
                     const std::string& configFolder)
    : installation_(installation), dataFolder_(dataFolder), configFolder_(configFolder),
      home_(installation.gameFolder, dataFolder, installation.shared),
      sounds_(installation.gameFolder,
              LoadControls(ControlsPath(installation.gameFolder, configFolder)),
              installation.shared && !dataFolder.empty() ? platform::JoinPath(dataFolder, "Sounds")
                                                         : "") {}

// The body runs before the members are destroyed, so pads_ can still let go, and does so before
// the platform closes the pads.
Additions::~Additions() {
    pads_.ReleaseAll();
    platform::ClosePads();
}

game::HookAnswer Additions::BeforeKeys() {
    using game::GameState;
    pads_.Frame(platform::ReadPads());
    // Play ends with no Esc of the game's and no other try asked for: the window was closed (or
    // the program told to end) since the last frame.
    if (demo_ && game::StateNow() == GameState::Play && game::StateWanted() == GameState::Ending &&
        !retryWanted_)
        demo_->Closed();
    // Asked after Closed(), so the demo already knows of a closed window when it decides about
    // this frame.
    const game::HookAnswer answer = demo_ ? demo_->BeforeKeys() : game::HookAnswer::GoOn;
    // This frame begins play (unless the demo ends the run): the sounds are there before the
    // monster comes on.
    if (answer != game::HookAnswer::EndRun && game::StateWanted() == GameState::Play &&
        game::StateNow() != GameState::Play && (!demo_ || demo_->Sounds()))
        sounds_.Begin();
    return answer;
}

game::HookAnswer Additions::AfterFrame() {
    using game::GameState;
    if (demo_) demo_->AfterFrame();
    // Must stand before the return below, which is taken on exactly the frames where play is over.
    if (game::StateNow() != GameState::Play && sounds_.Begun()) sounds_.End();
    const game::clsKeyboard* keyboard = game::Keyboard();
    if (game::StateNow() != GameState::Play || !game::FrmMainExists() || !keyboard)
        return game::HookAnswer::GoOn;
    game::frmMain& form = game::FrmMain();
    if (keyboard->KeyDown('M')) sounds_.ToggleMute();
    if (keyboard->KeyDown(vk::F12)) {
        const std::tm when = platform::LocalTime(std::time(nullptr));
        // Added: Notices. A shot that found no room is said on the screen too, where the player
        // looks.
        if (!shots_.Take(form.picMain.Image(), home_.WriteFolder(), when))
            notice_.Say("Screenshot not taken: the ones before it are still being written",
                        platform::Now() + std::chrono::seconds(2));
    }
    // Comes after the F12 step, so a refused shot can be announced in the same frame, and a shot
    // is taken before this frame's notice is drawn.
    if (const platform::Bitmap* shown = notice_.Over(form.picMain, platform::Now()))
        form.picMain.RefreshWith(*shown);
    const bool dead = form.mMan && form.mMan->mState == 2;
    // Called on each frame of play, not only when Return is down. Without a mMan, dead is false.
    if (retry_.AfterFrame(dead, keyboard->KeyDown(vk::Return))) {
        // Ended as Esc ends it; the program then starts the game again.
        retryWanted_ = true;
        return game::HookAnswer::EndRun;
    }
    return game::HookAnswer::GoOn;
}

void Additions::Event(game::GameEvent pEvent, double pX, double pY) {
    if (demo_ && !demo_->EventsSound()) return;
    sounds_.Play(pEvent, pX, pY);
}

// A demo may supply its own history to read, or leave the choice to the home; the write path never
// asks it.
std::string Additions::HistoryReadPath() {
    if (demo_)
        if (auto path = demo_->HistoryReadPath()) return *path;
    return home_.ReadPath();
}

std::string Additions::HistoryWritePath() {
    return home_.WritePath();
}

void Additions::BeforeHistoryWrite() {
    home_.MakeWriteFolder();
}

// The qualified call skips this class's override and gives the base class's path to compare with.
// The text returned starts with a comma because it continues the caller's sentence.
std::string Additions::UnsavedProgressAdvice(const std::string& pWritePath) {
    // Added: The progress home. Saved elsewhere than beside the program only when the home chose
    // another place: the message then names both.
    if (pWritePath == GameHooks::HistoryWritePath())
        return GameHooks::UnsavedProgressAdvice(pWritePath);
    return ", or, where it may not write there, in " + pWritePath + "; neither can be written.";
}

// Both possible Controls.ini paths are listed whether or not the files exist, and the home's two
// paths may be the same.
std::vector<std::string> Additions::OwnFiles() {
    std::vector<std::string> own = {home_.ReadPath(), home_.WritePath()};
    for (const std::string& folder : {installation_.gameFolder, configFolder_})
        if (!folder.empty()) own.push_back(platform::JoinPath(folder, "Controls.ini"));
    return own;
}

std::vector<std::string> Additions::MonsterFiles() {
    const std::vector<std::string> shipped = GameHooks::MonsterFiles();
    if (!installation_.shared || dataFolder_.empty()) return shipped;
    return JoinMonsterFiles(shipped,
                            game::MonsterFilesIn(platform::JoinPath(dataFolder_, "Monsters")));
}

std::uint64_t Additions::StartSeed(std::uint64_t pDrawn) {
    return demo_ ? demo_->StartSeed(pDrawn) : pDrawn;
}

void Additions::ScreenSize(std::int32_t& pWidth, std::int32_t& pHeight) {
    if (demo_) demo_->ScreenSize(pWidth, pHeight);
}

bool Additions::SavesProgress() {
    return !demo_ || demo_->SavesProgress();
}

// Reading clears the request, so one retry restarts the game once; a second call answers false.
bool Additions::TakeRetry() {
    const bool wanted = retryWanted_;
    retryWanted_ = false;
    return wanted;
}

} // namespace additions
