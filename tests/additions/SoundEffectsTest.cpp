// The sound effects without hearing them (OpenAL's null device): where a sound is placed, which
// sets are loaded and when, the settings, mute, and that sound leaves the fight as it was. The
// sound tests of tests/sound_effects hear them.
#include "additions/SoundEffects.h"
#include "additions/Additions.h"
#include "additions/demo/DemoPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/system/Clock.h"

#include "SoundFolder.h"
#include "SoundsInGame.h"
#include "shell/EventFight.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using game::GameEvent;
using testing_support::EventFight;

namespace fs = std::filesystem;

namespace {

TEST(PlaceOnScreen, PanFollowsThePlaceAndLoudnessTheDistanceFromTheMiddle) {
    const struct {
        double x;
        double pan, nearness;
    } cases[] = {
        {500, 0, 1},       // the middle
        {0, -100, 0.75},   // the left edge
        {1000, 100, 0.75}, // the right edge
        {250, -50, 0.875}, // half way to the left edge
        {-500, -100, 0.5}, // half a screen beyond it
        {2500, 100, 0},    // two screen widths from the middle
        {9000, 100, 0},    // farther still
    };
    for (const auto& c : cases) {
        const additions::SoundPlace place = additions::PlaceOnScreen(c.x, 1000);
        EXPECT_DOUBLE_EQ(place.pan, c.pan) << c.x;
        EXPECT_DOUBLE_EQ(place.nearness, c.nearness) << c.x;
    }
    // No field: the middle, full loudness.
    EXPECT_DOUBLE_EQ(additions::PlaceOnScreen(10, 0).pan, 0);
    EXPECT_DOUBLE_EQ(additions::PlaceOnScreen(10, 0).nearness, 1);
}

TEST(LayerVolume, MapsLoudnessOntoTheSoundLayersRange) {
    const std::pair<double, double> cases[] = {{0, -100},   {1, 100},   {0.5, 0},
                                               {0.25, -50}, {1.5, 100}, {-1, -100}};
    for (const auto& [share, volume] : cases)
        EXPECT_DOUBLE_EQ(additions::LayerVolume(share), volume) << share;
}

class SoundsInGame : public testing_support::SoundsInGameBase<> {
protected:
    void StartWithSounds() {
        Install();
        Start();
        Frame();
    }
    additions::SoundEffects& Sounds() { return added->Sounds(); }
};

TEST_F(SoundsInGame, NoSoundsFolderCreatesNoSoundObject) {
    StartWithSounds();
    Frames(3);
    EXPECT_TRUE(Sounds().Begun());
    EXPECT_EQ(Sounds().Sets(), 0);
    added->Event(GameEvent::Jump, 0, 0); // nothing to play, and nothing goes wrong
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SoundsInGame, EachFolderThatHoldsASoundIsASet) {
    const struct {
        const char* what;
        std::vector<std::string> files; // under Sounds/
        int sets;
    } cases[] = {
        {"an empty Sounds folder", {}, 0},
        {"a sound beside the event folders", {"1.wav"}, 0},
        {"one event", {"jump/1.wav"}, 1},
        {"an event and the wind", {"cut/1.wav", "wind/a.wav"}, 2},
        {"an unknown folder", {"Jump/1.wav", "hop/1.wav"}, 0},
        {"a sound in a sub-folder of an event's", {"land/soft/1.wav"}, 1},
    };
    for (const auto& c : cases) {
        session.EmptyFolder();
        WriteMessagePictures();
        EventFight::WriteMonsters(folder);
        fs::create_directories(folder / "Sounds");
        for (const std::string& file : c.files)
            testing_support::WriteTone(folder / "Sounds" / file, 440, 0.05, 0.5f);
        StartWithSounds();
        EXPECT_EQ(Sounds().Sets(), c.sets) << c.what;
        session.Stop();
    }
    // Every folder.
    testing_support::WriteSoundsFolder(folder);
    StartWithSounds();
    EXPECT_EQ(Sounds().Sets(), 11);
    for (int e = 0; e <= static_cast<int>(GameEvent::Death); ++e)
        EXPECT_NE(Sounds().SetOf(static_cast<GameEvent>(e)), nullptr) << e;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SoundsInGame, AnInstalledCopyPlaysThePlayersOwnSoundsInPlaceOfItsOwn) {
    // The game's jump, land and cut; the player's own jump, an empty land folder and a wind.
    for (const char* file : {"jump/1.wav", "land/1.wav", "cut/1.wav"})
        testing_support::WriteTone(folder / "Sounds" / file, 440, 0.05, 0.5f);
    const fs::path data = folder.parent_path() / (folder.filename().string() + "-player");
    for (const char* file : {"jump/mine.wav", "wind/mine.wav"})
        testing_support::WriteTone(data / "Sounds" / file, 440, 0.05, 0.5f);
    fs::create_directories(data / "Sounds" / "land");
    Install(data.string());
    Start();
    Frame();
    ASSERT_EQ(Sounds().Sets(), 4);
    const auto fileOf = [&](GameEvent event) {
        return fs::path(Sounds().SetOf(event)->Sound(1)->Filename());
    };
    EXPECT_EQ(fileOf(GameEvent::Jump), data / "Sounds" / "jump" / "mine.wav");
    EXPECT_EQ(fileOf(GameEvent::Land), folder / "Sounds" / "land" / "1.wav");
    EXPECT_EQ(fileOf(GameEvent::FleshCut), folder / "Sounds" / "cut" / "1.wav");
    // A folder of the player's with nothing but a hidden file holds no sound: the game's stay.
    fs::create_directories(data / "Sounds" / "cut");
    std::ofstream(data / "Sounds" / "cut" / ".directory") << "[Desktop Entry]\n";
    session.Stop();
    Start();
    Frame();
    ASSERT_NE(Sounds().SetOf(GameEvent::FleshCut), nullptr) << "the hidden file silenced cuts";
    EXPECT_EQ(fileOf(GameEvent::FleshCut), folder / "Sounds" / "cut" / "1.wav");
    EXPECT_TRUE(boxes.empty());
    // An unpacked copy reads only its own folder, whatever a data folder holds.
    session.Stop();
    Install();
    Start();
    Frame();
    EXPECT_EQ(Sounds().Sets(), 3);
    fs::remove_all(data);
}

TEST_F(SoundsInGame, SoundOffOrVolumeZeroLoadsNothing) {
    testing_support::WriteSoundsFolder(folder);
    const std::pair<const char*, int> cases[] = {
        {"Sound=Off\n", 0}, {"Volume=0\n", 0}, {"Volume=1\n", 11}, {"Sound=On\nVolume=100\n", 11}};
    for (const auto& [text, sets] : cases) {
        std::ofstream(folder / "Controls.ini") << text;
        StartWithSounds();
        EXPECT_EQ(Sounds().Sets(), sets) << text;
        session.Stop();
    }
}

TEST_F(SoundsInGame, WithoutASoundCardNothingIsLoadedAndNothingSaid) {
    testing_support::WriteSoundsFolder(folder);
    Install();
    testing::internal::CaptureStderr();
    Start();
    game::gAudioReady = false; // as BASS_Init answers where there is no device
    EventFight(session).Fight();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Sounds().Sets(), 0);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SoundsInGame, OnTheNullDeviceAFightPlaysWithoutAWord) {
    testing_support::WriteSoundsFolder(folder);
    Install();
    testing::internal::CaptureStderr();
    EventFight fight(session);
    fight.Play();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Sounds().Sets(), 11);
    EXPECT_EQ(Sounds().SetOf(GameEvent::Death)->Sound()->Filename(),
              (folder / "Sounds" / "death" / "1.wav").string()); // it did play
    EXPECT_EQ(said, "");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SoundsInGame, ASetPlaysItsSoundsAtRandomAndLeavesOutOnesThatDoNotLoad) {
    const fs::path jump = folder / "Sounds" / "jump";
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        testing_support::WriteTone(jump / name, 440, 0.05, 0.5f);
    std::ofstream(jump / "notes.txt") << "not a sound\n";
    // A folder of nothing but a broken sound is no set.
    fs::create_directories(folder / "Sounds" / "land");
    std::ofstream(folder / "Sounds" / "land" / "1.wav") << "RIFF and nothing more";
    StartWithSounds();

    // The broken files are named once, together, as play begins.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("In " + jump.string() + ", empty, damaged or no sound: notes.txt"),
              std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("In " + (folder / "Sounds" / "land").string() +
                            ", empty, damaged or no sound: 1.wav"),
              std::string::npos)
        << boxes[0];
    EXPECT_EQ(Sounds().Sets(), 1);
    EXPECT_EQ(Sounds().SetOf(GameEvent::Land), nullptr);

    std::set<std::string> played;
    for (int i = 0; i < 40; ++i) {
        added->Event(GameEvent::Jump, 0, 0);
        played.insert(
            fs::path(Sounds().SetOf(GameEvent::Jump)->Sound()->Filename()).filename().string());
    }
    EXPECT_EQ(played, (std::set<std::string>{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(boxes.size(), 1u); // playing brought no box back
}

// "07.wav": two digits, so that the folder lists the files in their numbers' order.
std::string Numbered(int i, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d%s", i, extension);
    return name;
}

TEST_F(SoundsInGame, FiftyEmptySoundsAreNamedInOneBox) {
    const fs::path jump = folder / "Sounds" / "jump";
    fs::create_directories(jump);
    for (int i = 1; i <= 50; ++i) std::ofstream(jump / Numbered(i, ".wav"));
    testing_support::WriteTone(folder / "Sounds" / "land" / "1.wav", 440, 0.05, 0.5f);
    testing::internal::CaptureStderr();
    StartWithSounds();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.size(), 1u);
    // The first sixteen were tried; the rest are past what a set holds.
    std::string tried, rest;
    for (int i = 1; i <= 50; ++i) {
        std::string& names = i <= additions::kMostSoundsInASet ? tried : rest;
        names += (names.empty() ? "" : ", ") + Numbered(i, ".wav");
    }
    EXPECT_EQ(boxes[0], "Some sounds are left out.\nIn " + jump.string() +
                            ", empty, damaged or no sound: " + tried + "\nIn " + jump.string() +
                            ", past the 16 sounds a set holds: " + rest);
    EXPECT_NE(said.find(boxes[0]), std::string::npos) << said;
    EXPECT_EQ(Sounds().SetOf(GameEvent::Jump), nullptr);
    EXPECT_NE(Sounds().SetOf(GameEvent::Land), nullptr);
}

// The mixer has 256 voices, and every sound loaded holds one: with thirty sounds to each event
// and the wind, the sounds past them all failed, the wind and the last events' among them.
TEST_F(SoundsInGame, ASetTakesAtMostItsNumberOfSoundsAndNamesTheRest) {
    const int each = 30;
    for (const auto& tone : testing_support::EventTones())
        for (int i = 1; i <= each; ++i)
            testing_support::WriteTone(folder / "Sounds" / tone.folder / Numbered(i, ".wav"),
                                       tone.hz, 0.02, 0.5f);
    StartWithSounds();
    ASSERT_EQ(Sounds().Sets(), 11);
    for (int e = 0; e <= static_cast<int>(GameEvent::Death); ++e) {
        const auto event = static_cast<GameEvent>(e);
        game::kelBassSounds* set = Sounds().SetOf(event);
        ASSERT_EQ(set->Count(), additions::kMostSoundsInASet) << e;
        for (int i = 1; i <= set->Count(); ++i)
            EXPECT_NE(set->Sound(i)->BassHandle(), 0u) << e << " " << i;
        added->Event(event, 0, 0);
        EXPECT_TRUE(set->Sound()->PlayingStream()) << e;
    }
    ASSERT_EQ(boxes.size(), 1u);
    const std::string lines = boxes[0] + "\n";
    // Each set's files past the sixteenth, and no other.
    for (const auto& tone : testing_support::EventTones()) {
        std::string names;
        for (int i = additions::kMostSoundsInASet + 1; i <= each; ++i)
            names += (names.empty() ? "" : ", ") + Numbered(i, ".wav");
        EXPECT_NE(lines.find("In " + (folder / "Sounds" / tone.folder).string() +
                             ", past the 16 sounds a set holds: " + names + "\n"),
                  std::string::npos)
            << tone.folder;
    }
    EXPECT_EQ(boxes[0].find("16.wav"), std::string::npos);
}

TEST(LeftOutSoundsText, NamesEachFileOnceByFolderAndReason) {
    using Report = game::kelBassSounds::LoadReport;
    Report jump;
    jump.failed = {{"/g/Sounds/jump/a.wav", platform::BASS_ERROR_FILEFORM},
                   {"/g/Sounds/jump/b.wav", platform::BASS_ERROR_FILEOPEN},
                   {"/g/Sounds/jump/soft/c.wav", platform::BASS_ERROR_FILEFORM}};
    Report wind;
    wind.failed = {{"/g/Sounds/wind/long.flac", platform::BASS_ERROR_MEM},
                   {"/g/Sounds/wind/x.ogg", platform::BASS_ERROR_NOCHAN}};
    wind.leftOut = {"/g/Sounds/wind/\x1B[2Jq.wav", "/g/Sounds/wind/r.wav"};
    EXPECT_EQ(additions::LeftOutSoundsText(
                  {{"/g/Sounds/jump", jump}, {"/g/Sounds/land", {}}, {"/g/Sounds/wind", wind}}),
              "Some sounds are left out.\n"
              "In /g/Sounds/jump, empty, damaged or no sound: a.wav, soft/c.wav\n"
              "In /g/Sounds/jump, cannot be opened: b.wav\n"
              "In /g/Sounds/wind, too long to hold: long.flac\n"
              "In /g/Sounds/wind, refused by the sound output (error 18): x.ogg\n"
              "In /g/Sounds/wind, past the 16 sounds a set holds: %1B[2Jq.wav, r.wav");
    EXPECT_EQ(additions::LeftOutSoundsText({{"/g/Sounds/land", {}}}), "");
}

// What a fight leaves behind: the swordsman, the monster, the roster and every particle.
std::string FightState() {
    std::ostringstream out;
    out.precision(17);
    const game::clsMan& man = *game::FrmMain().mMan;
    const game::clsMonster& monster = game::FrmMain().Monster(1);
    out << man.mX << ' ' << man.mY << ' ' << man.mState << ' ' << monster.mFileName << ' '
        << monster.mX << ' ' << monster.mY << ' ' << monster.mDirX << ' ' << monster.mHitTotal
        << ' ' << game::gMonstersLeft << '\n';
    for (int i = 1; i <= game::clsParticles::kCount; ++i) {
        const auto& p = game::FrmMain().mParticles->Slot(i);
        if (p.alive) out << i << ' ' << p.X << ' ' << p.Y << ' ' << p.SX << ' ' << p.SY << '\n';
    }
    return out.str();
}

TEST_F(SoundsInGame, SoundLeavesTheFightAsItWas) {
    Install();
    EventFight(session).Play();
    const std::string silent = FightState();
    session.Stop();

    testing_support::WriteSoundsFolder(folder);
    Install();
    EventFight(session).Play();
    ASSERT_EQ(Sounds().Sets(), 11);
    EXPECT_EQ(FightState(), silent);
}

TEST_F(SoundsInGame, MMutesAndUnmutesDuringPlay) {
    testing_support::WriteSoundsFolder(folder);
    StartWithSounds();
    game::kelBassSounds* jump = Sounds().SetOf(GameEvent::Jump);
    for (bool muted : {true, false, true}) {
        Press('M');
        Frame();
        Release('M');
        Frame();
        EXPECT_EQ(Sounds().Muted(), muted);
        Frames(3); // held or not, one press is one change
        EXPECT_EQ(Sounds().Muted(), muted);
    }
    // Muted, an event plays nothing.
    added->Event(GameEvent::Jump, 0, 0);
    EXPECT_EQ(jump->Sound(), nullptr);
    // The choice outlasts a new start of the game, as for another try.
    session.Stop();
    Start();
    Frame();
    EXPECT_TRUE(Sounds().Begun());
    EXPECT_TRUE(Sounds().Muted());
}

// A demo of 100 frames with no key held, recorded on a screen of this size.
additions::Demo KeylessDemo(int width, int height) {
    additions::Demo demo;
    demo.screenWidth = width;
    demo.screenHeight = height;
    demo.tries.resize(1);
    demo.tries[0].runs = {{100, {}}};
    return demo;
}

// A demo watched at the normal pace sounds as the game did; a timedemo, which runs the frames as
// fast as they go, is silent.
TEST_F(SoundsInGame, ATimedemoIsSilent) {
    testing_support::WriteSoundsFolder(folder);
    const additions::Demo demo = KeylessDemo(desktopWidth, desktopHeight);
    for (const auto pace :
         {additions::DemoPlayer::Pace::Normal, additions::DemoPlayer::Pace::Unpaced}) {
        const bool timedemo = pace == additions::DemoPlayer::Pace::Unpaced;
        {
            additions::DemoPlayer player(demo, pace);
            Install();
            added->SetDemo(&player);
            Start();
            Frames(3);
            EXPECT_EQ(Sounds().Begun(), !timedemo) << (timedemo ? "timedemo" : "playback");
            EXPECT_EQ(Sounds().Sets(), timedemo ? 0 : 11);
            session.Stop();
            game::InstallHooks(nullptr);
            added.reset();
        }
        platform::SetClock(&clock); // the timedemo's own clock went with it
    }
}

// Fast-forwarded with Tab, a playback's events would sound eight times too often: they are left
// out until Tab is let go.
TEST_F(SoundsInGame, AFastForwardedPlaybackLeavesTheEventsOut) {
    testing_support::WriteSoundsFolder(folder);
    const additions::Demo demo = KeylessDemo(desktopWidth, desktopHeight);
    additions::DemoPlayer player(demo, additions::DemoPlayer::Pace::Normal);
    Install();
    added->SetDemo(&player);
    Start();
    Frames(3);
    game::kelBassSounds* jump = Sounds().SetOf(GameEvent::Jump);
    ASSERT_NE(jump, nullptr);
    Press(9); // Tab
    Frame();
    added->Event(GameEvent::Jump, 0, 0);
    EXPECT_EQ(jump->Sound(), nullptr) << "an event sounded while fast-forwarded";
    Release(9);
    Frame();
    added->Event(GameEvent::Jump, 0, 0);
    EXPECT_NE(jump->Sound(), nullptr) << "the events stayed silent after Tab was let go";
    session.Stop();
    game::InstallHooks(nullptr);
    added.reset();
}

TEST_F(SoundsInGame, TheSoundsGoWhenTheGameEnds) {
    testing_support::WriteSoundsFolder(folder);
    StartWithSounds();
    ASSERT_EQ(Sounds().Sets(), 11);
    Press(27); // Esc
    Frame();
    Release(27);
    Frame();
    EXPECT_FALSE(game::IsFormLoaded("frmMain"));
    EXPECT_FALSE(Sounds().Begun());
    EXPECT_EQ(Sounds().Sets(), 0);
}

} // namespace
