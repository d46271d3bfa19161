#include "additions/demo/DemoCommand.h"

#include "additions/demo/DemoGame.h"
#include "platform/runtime/PrintableText.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FolderListing.h"
#include "platform/system/RegularFile.h"
#include "platform/system/TextFile.h"
#include "platform/system/UserFolders.h"
#include "platform/window/Form.h"
#include "platform/window/Screen.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace additions {

namespace {

// Far beyond a day of play; a larger file is no demo, and is not read into memory.
constexpr std::uintmax_t kMaxDemoBytes = 64u << 20;

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(platform::FilePath(a), platform::FilePath(b), error)) return true;
    // Either may not exist yet: the two names then must not lead to the same place.
    const fs::path left = fs::weakly_canonical(fs::absolute(platform::FilePath(a), error), error);
    if (error) return false;
    const fs::path right = fs::weakly_canonical(fs::absolute(platform::FilePath(b), error), error);
    return !error && left == right;
}

// Why a demo cannot be recorded into path, or "" when it can. (A monster's picture is an
// existing file that is no demo.)
std::string CannotRecord(const std::string& path, Additions& added) {
    namespace fs = std::filesystem;
    // Mended: A recording that would be lost or would destroy a file is refused before the
    // game starts: an empty name, a name with no room for the temporary file the recording is
    // written through, a folder that cannot be written, any of the game's own files, and any
    // existing file that is not an earlier demo (a picture, History.ini by another name).
    if (path.empty()) return "the file name is empty";
    std::error_code error;
    if (fs::is_directory(platform::FilePath(path), error)) return "it is a folder";
    const fs::path parent = platform::FilePath(path).parent_path();
    const std::string folder = parent.empty() ? "." : platform::PathText(parent);
    if (!fs::is_directory(platform::FilePath(folder), error)) return "there is no folder " + folder;
    if (!platform::FolderWritable(folder)) return "the folder " + folder + " cannot be written";
    for (const std::string& own : added.OwnFiles())
        if (SameFile(path, own)) return "it is the game's own " + platform::BareName(own);
    if (fs::exists(fs::symlink_status(platform::FilePath(path), error))) {
        const platform::OpenedFile opened = platform::OpenRegularFile(path);
        if (!opened.file) return opened.why;
        // An earlier demo starts with the demo's first word and a space.
        char start[kDemoMagic.size() + 1] = {};
        const std::size_t got = std::fread(start, 1, sizeof start, opened.file.get());
        if (std::string_view(start, got) != std::string(kDemoMagic) + " ")
            return "it is not a demo, and a recording replaces only an earlier demo";
    }
    if (const std::string problem = platform::ReplaceProblem(path); !problem.empty())
        return problem;
    return "";
}

// Whether a field of this screen's size is larger than the desktop either way. No display: no
// (the game says so itself when it starts).
bool LargerThanDesktop(std::int32_t width, std::int32_t height) {
    try {
        platform::EnsureVideo();
    } catch (const platform::RuntimeError&) {
        return false;
    }
    return width > platform::ScreenWidthTwips() / platform::TwipsPerPixelX() ||
           height > platform::ScreenHeightTwips() / platform::TwipsPerPixelY();
}

} // namespace

DemoFile ReadDemoFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(platform::FilePath(path), error))
        return {std::nullopt, "there is no such file"};
    if (!std::filesystem::is_regular_file(platform::FilePath(path), error))
        return {std::nullopt, "it is not a file"};
    const platform::WholeFile whole = platform::ReadWholeFile(path, kMaxDemoBytes);
    if (whole.outcome == platform::WholeFile::Outcome::TooLarge)
        return {std::nullopt, "it is too large to be a demo"};
    if (whole.outcome != platform::WholeFile::Outcome::Read)
        return {std::nullopt, "it cannot be read"};
    DemoReading reading = ReadDemo(whole.bytes);
    if (!reading.demo)
        return {std::nullopt, "line " + std::to_string(reading.line) + ": " + reading.problem};
    return {std::move(reading.demo), ""};
}

int DemoCommand::Prepare(const Options& options, Additions& added, const std::string& program) {
    if (options.usageError) return 2;
    switch (options.demo) {
    case Options::DemoMode::None:
        return 0;
    case Options::DemoMode::Record:
        // Mended: A demo that could not be written was said only after the whole run was
        // played; a file that cannot be written is refused before the game starts.
        if (const std::string problem = CannotRecord(options.demoFile, added); !problem.empty()) {
            std::fprintf(stderr, "Cannot record the demo %s: %s\n",
                         platform::PrintableText(options.demoFile).c_str(), problem.c_str());
            return 2;
        }
        recorder_ = std::make_unique<DemoRecorder>(options.demoFile, program);
        added.SetDemo(recorder_.get());
        return 0;
    case Options::DemoMode::Play:
    case Options::DemoMode::Timedemo:
        break;
    }
    // Chosen: Demo refusals. A demo that cannot be played is refused before the game starts,
    // in one line on standard error (where the command was typed) and with status 2.
    const std::string refused =
        "Cannot play the demo " + platform::PrintableText(options.demoFile) + ": ";
    DemoFile file = ReadDemoFile(options.demoFile);
    if (!file.demo) {
        std::fprintf(stderr, "%s%s\n", refused.c_str(), file.problem.c_str());
        return 2;
    }
    // Added: Demos. A demo plays only with the very monsters it was recorded with, in the same
    // order: with any other the fight would go another way from its first frame.
    const std::string difference =
        MonsterDifference(file.demo->monsters, DemoMonstersOf(added.MonsterFiles()));
    if (!difference.empty()) {
        std::fprintf(stderr, "%s%s\n", refused.c_str(), difference.c_str());
        return 2;
    }
    // Added: A demo from a larger screen plays in a window, its field shrunk to fit the desktop,
    // rather than full screen with its edges cut off.
    if (!platform::Headless() && LargerThanDesktop(file.demo->screenWidth, file.demo->screenHeight))
        platform::SetWindowedPreference(true);
    timed_ = options.demo == Options::DemoMode::Timedemo;
    player_ = std::make_unique<DemoPlayer>(
        std::move(*file.demo), timed_ ? DemoPlayer::Pace::Unpaced : DemoPlayer::Pace::Normal);
    added.SetDemo(player_.get());
    return 0;
}

int DemoCommand::Finish(int status) {
    if (recorder_) {
        const std::string problem = recorder_->Write();
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            if (status == 0) status = 1;
        }
    }
    if (player_) {
        const DemoPlayer::Report report = player_->Finish();
        std::printf("%s\n", report.summary.c_str());
        if (timed_) std::printf("%s\n", report.timing.c_str());
        std::fflush(stdout);
        if (!report.astray.empty()) {
            std::fprintf(stderr, "%s\n", report.astray.c_str());
            if (status == 0) status = 1;
        }
    }
    return status;
}

} // namespace additions
