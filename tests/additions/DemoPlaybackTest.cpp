// Demos in the headless game: a fight recorded through the additions plays back to the very same
// frames (every field of the dump and the play field's pixels), for a monster of each movement
// family; another try after death comes back as a try of its own; the keyboard is ignored in
// playback but Esc; nothing is saved; and a demo the game cannot play is refused before it starts.
#include "ActingAsNobody.h"
#include "HeadlessGame.h"
#include "additions/Additions.h"
#include "additions/demo/DemoCommand.h"
#include "additions/demo/DemoGame.h"
#include "golden/GoldenRun.h"
#include "platform/window/KeyboardState.h"
#include "shell/Roster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using additions::Additions;
using additions::DemoPlayer;
using additions::DemoRecorder;
using testing_support::HeadlessGame;

namespace fs = std::filesystem;
namespace vk = platform::vk;

namespace {

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A monster of 30 x 12 cells: grey body, a top row to cling to, flesh, and one weak spot.
void WriteMonster(const fs::path& path) {
    testing_support::WritePicture(path.string(), 30, 12, [](int x, int y) {
        namespace c = testing_support::colours;
        if (y == 0) return c::Grass;
        if (x >= 13 && x < 17 && y >= 1 && y < 3) return c::White;
        if (x >= 4 && x < 10 && y >= 4 && y < 8) return c::Flesh;
        return c::Body;
    });
}

class DemoInGame : public HeadlessGame {
protected:
    // The test's own files, in the session's folder (which goes with it) beside the game's.
    fs::path elsewhere;
    fs::path demoPath;
    std::unique_ptr<Additions> added;

    void SetUp() override {
        desktopWidth = 640;
        desktopHeight = 480;
        profile = game::DisplayProfile::Desktop;
        HeadlessGame::SetUp();
        elsewhere = folder / "test-files";
        fs::create_directories(elsewhere);
        demoPath = elsewhere / "fight.dem";
    }
    void TearDown() override {
        HeadlessGame::TearDown();
        game::InstallHooks(nullptr);
        added.reset();
    }
    void Install(additions::DemoHooks* demo) {
        game::InstallHooks(nullptr);
        added = std::make_unique<Additions>(additions::Installation{folder.string(), false},
                                            (elsewhere / "data").string(), "");
        added->SetDemo(demo);
        game::InstallHooks(added.get());
    }

    // Runs the game as the program's loop does, another try after death included, until it
    // ends or the frames run out; a dump every 20 frames and of the last frame of play.
    std::vector<std::string> Run(std::uint64_t seed, int frames,
                                 const testing_support::KeyScript* script) {
        std::vector<std::string> dumps;
        session.Start(desktopWidth, desktopHeight, profile, seed);
        for (int frame = 0; frame < frames; ++frame) {
            if (script != nullptr)
                for (const auto& [key, down] : script->ChangesAt(frame))
                    down ? Press(key) : Release(key);
            const bool playing = game::gStateNow == 1;
            if (playing && (frame % 20 == 0 || game::gStateWanted == 2))
                dumps.push_back(testing_support::DumpLine(frame));
            Frame();
            if (game::gStateNow != 2) continue;
            if (!added->TakeRetry()) break;
            session.Stop();
            session.Start(desktopWidth, desktopHeight, profile, seed + 1);
        }
        return dumps;
    }

    // Records a run with the keys of the script and Esc at its end; answers the dumps.
    std::vector<std::string> Record(const char* keys, int frames, std::uint64_t seed = 11) {
        DemoRecorder recorder(demoPath.string(), "brontide_fullscreen");
        Install(&recorder);
        const testing_support::KeyScript script =
            testing_support::ParseKeyScript(std::string(keys) + " Esc@" + std::to_string(frames) +
                                            "-" + std::to_string(frames + 1));
        EXPECT_EQ(script.error, "");
        std::vector<std::string> dumps = Run(seed, frames + 5, &script);
        EXPECT_EQ(game::gStateNow, 2) << "Esc did not end the recording";
        EXPECT_EQ(recorder.Write(), "");
        session.Stop();
        return dumps;
    }

    // Plays the recorded demo back with a seed and keys of the test's own, which must not count.
    std::vector<std::string> PlayBack(int frames, DemoPlayer::Report& report,
                                      const char* ignored = "") {
        const additions::DemoFile file = additions::ReadDemoFile(demoPath.string());
        EXPECT_TRUE(file.demo) << file.problem;
        if (!file.demo) return {};
        DemoPlayer player(*file.demo, DemoPlayer::Pace::Normal);
        Install(&player);
        const testing_support::KeyScript script = testing_support::ParseKeyScript(ignored);
        EXPECT_EQ(script.error, "");
        std::vector<std::string> dumps = Run(999, frames + 50, &script);
        session.Stop();
        report = player.Finish();
        return dumps;
    }
};

// A fight: up to the monster and back, jumps, clinging and climbing, a charged stroke, F.
constexpr const char* kFight =
    "Right@0-420 Space@120-130 X@200-700 Up@220-500 Right@380-460 Z@470-560 Down@555-565 "
    "F@600 F@610 Left@620-760 Space@650-660 C@700-710 Z@720-800 Up@795-805";

struct Family {
    const char* name;
    const char* file;
};

class DemoOfEachFamily : public DemoInGame, public testing::WithParamInterface<Family> {};

TEST_P(DemoOfEachFamily, PlaysBackToTheSameFieldsAndPixels) {
    WriteMonster(folder / "Monsters" / GetParam().file);
    const std::vector<std::string> recorded = Record(kFight, 900);
    // The keyboard held down in playback moves nothing.
    DemoPlayer::Report report;
    const std::vector<std::string> played =
        PlayBack(900, report, "Left@100-300 Space@150-160 Z@300-400 X@500-800");
    ASSERT_EQ(played.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(played[i], recorded[i])
            << testing_support::FirstDifference(recorded[i], played[i]);
    EXPECT_EQ(report.astray, "");
    EXPECT_NE(report.summary.find("Demo played: 902 of 902 frames, 1 of 1 try;"), std::string::npos)
        << report.summary;
    // The fight did move the swordsman and the monster, in the recording as in playback.
    EXPECT_NE(recorded.front().substr(recorded.front().find("| man")),
              recorded.back().substr(recorded.back().find("| man")));
}

INSTANTIATE_TEST_SUITE_P(Families, DemoOfEachFamily,
                         testing::Values(Family{"Still", "01 Stone 0.gif"},
                                         Family{"Walking", "01 Walker 5.gif"},
                                         Family{"Hopping", "01 Hopper 15-15-15.gif"},
                                         Family{"Leaping", "01 Leaper 25.gif"},
                                         Family{"Swaying", "01 Swayer 30-31-30.gif"},
                                         Family{"Floating", "01 Floater 40-41-42.gif"}),
                         [](const testing::TestParamInfo<Family>& info) {
                             return std::string(info.param.name);
                         });

// A death on red, Enter for another try, a second start with its own seed, and the end with Esc:
// the demo holds two tries and plays both back. History.ini is read for each (the first monster
// beaten once, so the red one comes first) and written by neither playback nor recording here.
TEST_F(DemoInGame, AnotherTryIsATryOfItsOwn) {
    WriteMonster(folder / "Monsters" / "01 Beaten 0.gif");
    testing_support::WriteSolidPicture((folder / "Monsters" / "02 Ember 0.gif").string(), 30, 12,
                                       testing_support::colours::Red);
    const std::string history = "01 Beaten 0.gif,1\r\n";
    std::ofstream(folder / "History.ini", std::ios::binary) << history;
    const std::vector<std::string> recorded =
        Record("Right@0-700 Space@600-610 Enter@760-770 Left@800-900", 1000);
    const additions::DemoFile file = additions::ReadDemoFile(demoPath.string());
    ASSERT_TRUE(file.demo) << file.problem;
    ASSERT_EQ(file.demo->tries.size(), 2u) << Contents(demoPath);
    EXPECT_EQ(file.demo->tries[0].seed, 11u);
    EXPECT_EQ(file.demo->tries[1].seed, 12u);
    EXPECT_EQ(file.demo->tries[0].history, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(file.demo->tries[0].outcome.manState, 2) << "no death on red";

    // Progress elsewhere now: playback reads the demo's counts, not the player's.
    std::ofstream(folder / "History.ini", std::ios::binary) << "01 Beaten 0.gif,0\r\n";
    DemoPlayer::Report report;
    const std::vector<std::string> played = PlayBack(1000, report);
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(report.astray, "");
    EXPECT_NE(report.summary.find("2 of 2 tries; monsters left: 1; defeats: 0"), std::string::npos)
        << report.summary;
    EXPECT_EQ(Contents(folder / "History.ini"), "01 Beaten 0.gif,0\r\n");
}

// The viewer ends a playback at once, well before the demo's end, with Esc or by closing the
// window; it stopped, it did not go another way.
TEST_F(DemoInGame, PlaybackWritesNoProgressAndTheViewerEndsIt) {
    WriteMonster(folder / "Monsters" / "01 Stone 0.gif");
    Record("Right@0-300", 400);
    const additions::DemoFile file = additions::ReadDemoFile(demoPath.string());
    ASSERT_TRUE(file.demo) << file.problem;
    const struct {
        const char* how;
        std::function<void()> end;
        const char* summary;
    } cases[] = {
        {"Esc", [this] { Press(vk::Escape); },
         "Demo played: 102 of 402 frames, 1 of 1 try, stopped by Esc"},
        {"the window closed", [] { game::FrmMain().Unload(); }, // as its close button does
         "Demo played: 102 of 402 frames, 1 of 1 try, stopped by closing the game"},
    };
    for (const auto& c : cases) {
        DemoPlayer player(*file.demo, DemoPlayer::Pace::Normal);
        Install(&player);
        Start();
        Frames(100);
        EXPECT_EQ(game::TrySaveRoster(), std::nullopt);
        EXPECT_FALSE(fs::exists(folder / "History.ini")) << "playback saved the progress";
        c.end();
        Frames(2);
        EXPECT_EQ(game::gStateNow, 2) << c.how;
        session.Stop();
        Release(vk::Escape);
        const DemoPlayer::Report report = player.Finish();
        EXPECT_EQ(report.astray, "") << c.how;
        EXPECT_NE(report.summary.find(c.summary), std::string::npos)
            << c.how << ": " << report.summary;
    }
}

// Screenshot and Mute belong to whoever runs the program: the demo leaves them out, and its
// playback takes them from the viewer's keyboard, where the rest of it is ignored.
TEST_F(DemoInGame, ScreenshotAndMuteAreTheViewers) {
    WriteMonster(folder / "Monsters" / "01 Stone 0.gif");
    Record("Right@0-300 F12@50-52 M@60-62", 400);
    added->Shots().Flush();
    EXPECT_EQ(added->Shots().Written().size(), 1u) << "the recorder's own screenshot";
    const std::string demo = Contents(demoPath);
    EXPECT_EQ(demo.find("F12"), std::string::npos) << demo;
    EXPECT_EQ(demo.find(" M"), std::string::npos) << demo;

    DemoPlayer::Report report;
    PlayBack(400, report, "F12@200-202 Left@150-250");
    EXPECT_EQ(report.astray, "") << "the viewer's keys changed the playback";
    added->Shots().Flush();
    ASSERT_EQ(added->Shots().Written().size(), 1u) << "the viewer's F12 alone takes a shot";
}

// Tab held fast-forwards a playback: the game's clock runs eight times as fast (its frames come
// eight times as often) while the frames themselves, and so the run, stay the recording's.
TEST_F(DemoInGame, TabFastForwardsThePlaybackToTheSameEnd) {
    WriteMonster(folder / "Monsters" / "01 Stone 0.gif");
    Record("Right@0-300 Space@100-110", 400);
    const additions::DemoFile file = additions::ReadDemoFile(demoPath.string());
    ASSERT_TRUE(file.demo) << file.problem;
    DemoPlayer player(*file.demo, DemoPlayer::Pace::Normal);
    Install(&player);
    const auto frameTime = [this] {
        const std::uint32_t before = platform::timeGetTime();
        Frame();
        return platform::timeGetTime() - before;
    };
    Start();
    Frames(50);
    EXPECT_EQ(frameTime(), 20u);
    Press(vk::Tab);
    Frame();
    EXPECT_TRUE(player.FastForward());
    EXPECT_EQ(frameTime(), 20u * DemoPlayer::kFastForward);
    Frames(200);
    Release(vk::Tab);
    Frame();
    EXPECT_FALSE(player.FastForward());
    EXPECT_EQ(frameTime(), 20u);
    for (int frame = 0; frame < 500 && game::gStateNow != 2; ++frame) Frame();
    session.Stop();
    const DemoPlayer::Report report = player.Finish();
    EXPECT_EQ(report.astray, "") << "fast-forward changed the run";
    EXPECT_NE(report.summary.find("Demo played: 402 of 402 frames"), std::string::npos)
        << report.summary;
}

// A playback whose game goes another way than the recording's is reported with the first
// difference at the try's end: here the demo's outcome is not the one its keys lead to.
TEST_F(DemoInGame, APlaybackThatGoesAnotherWayIsReported) {
    WriteMonster(folder / "Monsters" / "01 Stone 0.gif");
    Record("Right@0-300", 400);
    std::string text = Contents(demoPath);
    const std::size_t outcome = text.find("\noutcome ") + 1;
    ASSERT_NE(outcome, 0u) << text;
    // "outcome LEFT STATE X Y HITS": the swordsman recorded elsewhere.
    std::size_t x = outcome;
    for (int word = 0; word < 3; ++word) x = text.find(' ', x) + 1;
    text.replace(x, text.find(' ', x) - x, "-12345.5");
    std::ofstream(demoPath, std::ios::binary) << text;
    DemoPlayer::Report report;
    PlayBack(400, report);
    EXPECT_EQ(report.astray.rfind("The playback went another way than the recording: try 1 "
                                  "ended with the swordsman at ",
                                  0),
              0u)
        << report.astray;
    EXPECT_NE(report.astray.find(", recorded -12345.5, "), std::string::npos) << report.astray;
}

// The playback's own History.ini goes in the temporary folder: when TMPDIR names a folder that
// is not there, or one that cannot be written, the report says that, not that the game went
// another way than the recording; and the game ends at once.
TEST_F(DemoInGame, ATemporaryFolderThatFailsThePlaybackIsNamed) {
    WriteMonster(folder / "Monsters" / "01 Stone 0.gif");
    Record("Right@0-100", 120);
    const fs::path readOnly = elsewhere / "read-only-tmp";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms(0555));
    const struct {
        fs::path tmpdir;
        std::string says;  // how the report begins
        const char* cause; // and the system's word for what failed
    } cases[] = {
        {elsewhere / "no-such-tmp", "The playback could not go on: there is no temporary folder",
         "(TMPDIR): No such file or directory."},
        {readOnly,
         "The playback could not go on: its History.ini could not be written in the "
         "temporary folder: Cannot write '" +
             readOnly.string() + "/brontide-demo-",
         "Permission denied."},
    };
    // TMPDIR as the test found it, whatever becomes of the case.
    struct TmpdirBack {
        const char* outer = std::getenv("TMPDIR");
        std::string saved = outer != nullptr ? outer : "";
        ~TmpdirBack() {
            outer != nullptr ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
        }
    } back;
    for (const auto& c : cases) {
        ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
        DemoPlayer::Report report;
        std::vector<std::string> dumps;
        {
            // Root writes anywhere: the read-only folder is tried as nobody.
            testing_support::ActingAsNobody nobody;
            if (nobody.Failed()) GTEST_SKIP() << "running as root, and cannot act as nobody here";
            dumps = PlayBack(120, report);
        }
        EXPECT_EQ(report.astray.rfind(c.says, 0), 0u) << report.astray;
        EXPECT_NE(report.astray.find(c.cause), std::string::npos) << report.astray;
        EXPECT_LE(dumps.size(), 1u) << "the game played on";
        EXPECT_NE(report.summary.find("Demo played: 0 of 122 frames"), std::string::npos)
            << report.summary;
    }
    fs::permissions(readOnly, fs::perms(0755));
}

// The program's checks before the first frame: each refusal says why, with status 2.
TEST_F(DemoInGame, ADemoTheGameCannotPlayIsRefusedBeforeItStarts) {
    WriteMonster(folder / "Monsters" / "01 Stone 0.gif");
    WriteMonster(folder / "Monsters" / "02 Walker 5.gif");
    Record("Right@0-50", 60);
    const std::string good = Contents(demoPath);
    const fs::path other = elsewhere / "other.dem";
    struct Case {
        const char* what;
        std::string demo;                   // the demo's text, or "" for no file
        std::function<void()> changeFolder; // what becomes of the Monsters folder
        std::string message;
    } cases[] = {
        {"no file", "", [] {},
         "Cannot play the demo " + other.string() + ": there is no such file"},
        {"another version", "brontide-demo 7\n" + good.substr(good.find('\n') + 1), [] {},
         "Cannot play the demo " + other.string() +
             ": line 1: a demo of version 7; this program plays demos of version 1"},
        {"cut short", good.substr(0, good.rfind("outcome")), [] {},
         "Cannot play the demo " + other.string() + ": line "},
        {"a monster missing", good, [this] { fs::remove(folder / "Monsters" / "02 Walker 5.gif"); },
         "Cannot play the demo " + other.string() +
             ": its monster 2, \"02 Walker 5.gif\", is not in the Monsters folder"},
        {"another picture", good,
         [this] {
             testing_support::WriteSolidPicture((folder / "Monsters" / "01 Stone 0.gif").string(),
                                                3, 3, testing_support::colours::Body);
         },
         "Cannot play the demo " + other.string() +
             ": its monster 1, \"01 Stone 0.gif\", is another picture in the Monsters folder"},
        {"a monster more", good,
         [this] { WriteMonster(folder / "Monsters" / "03 Newcomer 0.gif"); },
         "Cannot play the demo " + other.string() +
             ": the Monsters folder has a monster the demo does not have: \"03 Newcomer 0.gif\""},
    };
    for (const Case& c : cases) {
        const fs::path saved = elsewhere / "saved";
        fs::remove_all(saved);
        fs::copy(folder / "Monsters", saved);
        fs::remove(other);
        if (!c.demo.empty()) std::ofstream(other, std::ios::binary) << c.demo;
        c.changeFolder();
        additions::Options options;
        options.demo = additions::Options::DemoMode::Play;
        options.demoFile = other.string();
        Install(nullptr);
        additions::DemoCommand command;
        testing::internal::CaptureStderr();
        const int status = command.Prepare(options, *added, "brontide_fullscreen");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << c.what;
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.what << ": " << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what << ": one line: " << err;
        fs::remove_all(folder / "Monsters");
        fs::copy(saved, folder / "Monsters");
    }
    // The good demo itself is taken.
    std::ofstream(other, std::ios::binary) << good;
    additions::Options options;
    options.demo = additions::Options::DemoMode::Play;
    options.demoFile = other.string();
    Install(nullptr);
    additions::DemoCommand command;
    EXPECT_EQ(command.Prepare(options, *added, "brontide_fullscreen"), 0);
}

// A recording that could not be written at the end is refused before the game starts, rather
// than after the whole run has been played.
// A demo names the monsters the roster plays, by their contents, before the game starts: a file
// whose name holds a control character is none, in a demo as in the roster, and a pipe is not
// even listed (it would hold that start for ever).
TEST_F(DemoInGame, ADemoLeavesOutWhatTheRosterLeavesOut) {
    WriteMonster(folder / "Monsters" / "01 Stone 0.gif");
    WriteMonster(folder / "Monsters" / "03 Line\nFeed 0.gif");
    ASSERT_EQ(::mkfifo((folder / "Monsters" / "02 Pipe 0.gif").c_str(), 0600), 0);
    Install(nullptr);
    testing::internal::CaptureStderr();
    game::LoadRoster();
    testing::internal::GetCapturedStderr();
    const std::vector<additions::DemoMonster> monsters =
        additions::DemoMonstersOf(added->MonsterFiles());
    ASSERT_EQ(monsters.size(), 1u);
    EXPECT_EQ(monsters[0].name, "01 Stone 0.gif");
    ASSERT_EQ(game::RosterCount(), 1);
    EXPECT_EQ(game::gRoster[1].name, monsters[0].name);
}

TEST_F(DemoInGame, ARecordingThatCannotBeWrittenIsRefusedBeforeItStarts) {
    const fs::path readOnly = elsewhere / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms(0555));
    const struct {
        const char* what;
        fs::path file;
        std::string problem; // "" when it is taken
    } cases[] = {
        {"a folder", elsewhere, "it is a folder"},
        {"in a folder that is not there", elsewhere / "none" / "run.dem",
         "there is no folder " + (elsewhere / "none").string()},
        {"in a read-only folder", readOnly / "run.dem",
         "the folder " + readOnly.string() + " cannot be written"},
        {"a new file in a folder that can be written", elsewhere / "run.dem", ""},
        // Mended: a recording that would destroy a file or be lost at the end.
        {"no name at all", "", "the file name is empty"},
        {"a name with no room for the temporary it is written through",
         elsewhere / std::string(250, 'd'), "File name too long"},
        {"the progress file", folder / "History.ini", "it is the game's own History.ini"},
        {"the progress file by a link", elsewhere / "link.dem", "it is the game's own History.ini"},
        {"the progress file by another way there", elsewhere / ".." / "History.ini",
         "it is the game's own History.ini"},
        {"the key settings, not there yet", folder / "Controls.ini",
         "it is the game's own Controls.ini"},
        {"a monster's picture", folder / "Monsters" / "01 Stone 0.gif",
         "it is not a demo, and a recording replaces only an earlier demo"},
        {"any other file", elsewhere / "notes.txt",
         "it is not a demo, and a recording replaces only an earlier demo"},
        {"a pipe", elsewhere / "pipe.dem", "it is not a regular file"},
        {"an earlier demo", elsewhere / "earlier.dem", ""},
    };
    const std::string progress = "01 Stone 0.gif,3\r\n";
    std::ofstream(folder / "History.ini", std::ios::binary) << progress;
    fs::permissions(folder / "History.ini", fs::perms(0444)); // read-only, as a player may keep it
    fs::create_symlink(folder / "History.ini", elsewhere / "link.dem");
    WriteMonster(folder / "Monsters" / "01 Stone 0.gif");
    const std::string picture = Contents(folder / "Monsters" / "01 Stone 0.gif");
    std::ofstream(elsewhere / "notes.txt") << "my notes";
    ASSERT_EQ(::mkfifo((elsewhere / "pipe.dem").c_str(), 0600), 0);
    std::ofstream(elsewhere / "earlier.dem") << "brontide-demo 1\nprogram brontide_fullscreen\n";
    for (const auto& c : cases) {
        additions::Options options;
        options.demo = additions::Options::DemoMode::Record;
        options.demoFile = c.file.string();
        Install(nullptr);
        additions::DemoCommand command;
        testing::internal::CaptureStderr();
        int status = 0;
        {
            // Root writes anywhere: the read-only folder is tried as nobody.
            std::optional<testing_support::ActingAsNobody> nobody;
            if (c.file.parent_path() == readOnly) nobody.emplace();
            if (nobody && nobody->Failed()) {
                nobody.reset();
                testing::internal::GetCapturedStderr();
                GTEST_SKIP() << "running as root, and cannot act as nobody here";
            }
            status = command.Prepare(options, *added, "brontide_fullscreen");
        }
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.problem.empty()) {
            EXPECT_EQ(status, 0) << c.what << ": " << err;
            EXPECT_EQ(err, "") << c.what;
            continue;
        }
        EXPECT_EQ(status, 2) << c.what;
        EXPECT_EQ(err, "Cannot record the demo " + c.file.string() + ": " + c.problem + "\n")
            << c.what;
    }
    fs::permissions(readOnly, fs::perms(0755));
    // Nothing refused was touched, and no temporary file was left beside any of them.
    EXPECT_EQ(Contents(folder / "History.ini"), progress);
    EXPECT_EQ(Contents(folder / "Monsters" / "01 Stone 0.gif"), picture);
    EXPECT_EQ(Contents(elsewhere / "notes.txt"), "my notes");
    EXPECT_FALSE(fs::exists(folder / "Controls.ini"));
    for (const fs::path& dir : {folder, elsewhere})
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos)
                << entry.path();
}

TEST(DemoOptions, EachDemoOptionTakesItsFile) {
    using Mode = additions::Options::DemoMode;
    struct Case {
        std::vector<const char*> argv;
        Mode mode;
        std::string file;
        bool usageError;
        std::string err;
    } cases[] = {
        {{"brontide"}, Mode::None, "", false, ""},
        {{"brontide", "--record", "a.dem"}, Mode::Record, "a.dem", false, ""},
        // An option where the file belongs is no file: "--record --play run.dem" once
        // recorded into a file named "--play".
        {{"brontide", "--window", "--play", "--window"},
         Mode::None,
         "",
         true,
         "brontide: --play needs a demo file: --play FILE\n"},
        {{"brontide", "--record", "--play", "run.dem"},
         Mode::Play,
         "run.dem",
         true,
         "brontide: --record needs a demo file: --record FILE\n"},
        {{"brontide", "--play", "./--window"}, Mode::Play, "./--window", false, ""},
        {{"brontide", "--timedemo", "t.dem", "--window"}, Mode::Timedemo, "t.dem", false, ""},
        {{"brontide", "--play"},
         Mode::None,
         "",
         true,
         "brontide: --play needs a demo file: --play FILE\n"},
        {{"brontide", "--record", "a.dem", "--play", "b.dem"},
         Mode::Play,
         "b.dem",
         true,
         "brontide: one of --record, --play and --timedemo at a time\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const additions::Options options =
            additions::ParseOptions(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.argv.size();
        EXPECT_EQ(options.demo, c.mode) << c.argv.size();
        EXPECT_EQ(options.demoFile, c.file) << c.argv.size();
        EXPECT_EQ(options.usageError, c.usageError) << c.argv.size();
    }
}

} // namespace
