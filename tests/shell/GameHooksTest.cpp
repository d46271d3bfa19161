// The hooks the frame loop and the progress file call: before the frame reads the keys, after it
// has drawn everything, and where History.ini is read and written; what the hooks answer, and
// what they may ask of the game.
#include "HeadlessGame.h"

#include "platform/window/KeyboardState.h"
#include "shell/Roster.h"
#include "world/GameHooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace game;
using testing_support::HeadlessGame;

namespace {

// Notes what each call saw; may press a key before the frame reads the keys, and answer that
// the run ends.
class RecordingHooks : public GameHooks {
public:
    std::vector<std::string> calls;
    HookAnswer beforeKeysAnswer = HookAnswer::GoOn, afterFrameAnswer = HookAnswer::GoOn;
    std::string advice; // the unsaved-progress advice; the default's when empty
    std::vector<std::string> advisedOn;
    std::uint8_t pressBeforeKeys = 0;
    std::vector<bool> keyWentDownInFrame; // the pressed key, as AfterFrame's frame saw it
    std::vector<std::int32_t> stateBefore, stateAfter;
    std::vector<std::vector<std::uint32_t>> fields; // the field's pixels as AfterFrame found them
    std::string readPath, writePath;

    HookAnswer BeforeKeys() override {
        calls.push_back("BeforeKeys");
        stateBefore.push_back(gStateNow);
        if (pressBeforeKeys != 0) platform::KeyEvent(pressBeforeKeys, true);
        return beforeKeysAnswer;
    }
    HookAnswer AfterFrame() override {
        calls.push_back("AfterFrame");
        stateAfter.push_back(gStateNow);
        keyWentDownInFrame.push_back(pressBeforeKeys != 0 && gKeyboard->KeyDown(pressBeforeKeys));
        if (FrmMainExists()) fields.push_back(FrmMain().picMain.Image().colour);
        return afterFrameAnswer;
    }
    std::string UnsavedProgressAdvice(const std::string& pWritePath) override {
        advisedOn.push_back(pWritePath);
        return advice.empty() ? GameHooks::UnsavedProgressAdvice(pWritePath) : advice;
    }
    std::string HistoryReadPath() override {
        return readPath.empty() ? GameHooks::HistoryReadPath() : readPath;
    }
    std::string HistoryWritePath() override {
        return writePath.empty() ? GameHooks::HistoryWritePath() : writePath;
    }
};

class FrameHooks : public HeadlessGame {
protected:
    RecordingHooks hooks;
    void SetUp() override {
        HeadlessGame::SetUp();
        InstallHooks(&hooks);
    }
    void TearDown() override {
        HeadlessGame::TearDown();
        InstallHooks(nullptr);
    }
    std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(FrameHooks, EveryFrameCallsBeforeKeysThenAfterFrame) {
    Start();
    EXPECT_TRUE(hooks.calls.empty()); // start-up is no frame
    Frames(3);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"BeforeKeys", "AfterFrame", "BeforeKeys",
                                                     "AfterFrame", "BeforeKeys", "AfterFrame"}));
    // The first frame switches to play between the two.
    EXPECT_EQ(hooks.stateBefore.front(), 0);
    EXPECT_EQ(hooks.stateAfter.front(), 1);
}

TEST_F(FrameHooks, AKeyPressedBeforeTheKeysIsSeenInTheSameFrame) {
    Start();
    Frames(2);
    hooks.pressBeforeKeys = 'F';
    Frame();
    ASSERT_FALSE(hooks.keyWentDownInFrame.empty());
    EXPECT_TRUE(hooks.keyWentDownInFrame.back());
    EXPECT_TRUE(gKeyboard->KeyHold('F'));
}

TEST_F(FrameHooks, AfterFrameFindsTheFieldAsTheFrameDrewIt) {
    Start();
    Frame();
    // The swordsman moves across the free view: every frame draws the field anew.
    FrmMain().mMan->mState = 2;
    int changed = 0;
    for (int i = 0; i < 10; ++i) {
        FrmMain().mMan->mX += 3;
        const std::size_t before = hooks.fields.size();
        Frame();
        ASSERT_EQ(hooks.fields.size(), before + 1);
        ASSERT_TRUE(hooks.fields.back() == session.Field().colour) << "frame " << i;
        if (hooks.fields.back() != hooks.fields[before - 1]) ++changed;
    }
    EXPECT_GT(changed, 0); // the frames differ, so seeing the last one is no accident
}

TEST_F(FrameHooks, HistoryIsReadAndWrittenWhereTheHooksSay) {
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    testing_support::WriteSolidPicture((folder / "Monsters" / "01 Ogre 0.gif").string(), 4, 4,
                                       platform::RGB(200, 200, 200));
    std::ofstream(folder / "History.ini", std::ios::binary) << "01 Ogre 0.gif,1\r\n";
    std::ofstream(elsewhere / "Read.ini", std::ios::binary) << "01 Ogre 0.gif,7\r\n";
    hooks.readPath = (elsewhere / "Read.ini").string();
    hooks.writePath = (elsewhere / "Written.ini").string();
    Start();
    ASSERT_EQ(RosterCount(), 1);
    EXPECT_EQ(gRoster[1].count, 7);
    gRoster[1].count = 8;
    EXPECT_FALSE(TrySaveRoster().has_value());
    EXPECT_EQ(Read(elsewhere / "Written.ini"), "01 Ogre 0.gif,8\r\n");
    EXPECT_EQ(Read(folder / "History.ini"), "01 Ogre 0.gif,1\r\n");
    EXPECT_EQ(Read(elsewhere / "Read.ini"), "01 Ogre 0.gif,7\r\n");
}

// "End this run", answered before the keys or after the frame, ends the run as Esc does: the
// play form goes and the loop's state is 2.
TEST_F(FrameHooks, AnAnswerToEndTheRunEndsItAsEscDoes) {
    struct Case {
        const char* name;
        HookAnswer beforeKeys, afterFrame;
        std::int32_t wantedAfterThatFrame; // gStateWanted once the answering frame has run
        std::int32_t nowAfterThatFrame;    // gStateNow then
    };
    const Case cases[] = {
        {"before the keys", HookAnswer::EndRun, HookAnswer::GoOn, 2, 2},
        {"after the frame", HookAnswer::GoOn, HookAnswer::EndRun, 2, 1},
        {"neither", HookAnswer::GoOn, HookAnswer::GoOn, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Frames(3);
        ASSERT_EQ(gStateNow, 1);
        hooks.beforeKeysAnswer = c.beforeKeys;
        hooks.afterFrameAnswer = c.afterFrame;
        Frame();
        EXPECT_EQ(gStateWanted, c.wantedAfterThatFrame);
        EXPECT_EQ(gStateNow, c.nowAfterThatFrame);
        EXPECT_EQ(IsFormLoaded("frmMain"), c.nowAfterThatFrame == 1);
        hooks.beforeKeysAnswer = hooks.afterFrameAnswer = HookAnswer::GoOn;
        Frame();
        EXPECT_EQ(gStateNow, c.wantedAfterThatFrame);
        EXPECT_EQ(IsFormLoaded("frmMain"), c.wantedAfterThatFrame == 1);
        session.Stop();
    }
}

// The message of a save that failed ends with the hooks' advice, given the path it was tried at.
TEST_F(FrameHooks, TheUnsavedProgressAdviceComesFromTheHooks) {
    testing_support::WriteSolidPicture((folder / "Monsters" / "01 Ogre 0.gif").string(), 4, 4,
                                       platform::RGB(200, 200, 200));
    // A write that fails whoever runs the test: the folder it goes in is a file.
    std::ofstream(folder / "file") << "not a folder";
    hooks.writePath = (folder / "file" / "History.ini").string();
    struct Case {
        std::string advice, expectedEnd;
    };
    const Case cases[] = {
        {" -- the hooks' own advice.", " -- the hooks' own advice."},
        {"", ", and must be able to write there; move the game's folder to a place of your own "
             "to keep your progress."},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedEnd);
        hooks.advice = c.advice;
        hooks.advisedOn.clear();
        const auto error = TrySaveRoster();
        ASSERT_TRUE(error.has_value());
        const std::string text = error->Text();
        const std::string expected =
            "\nThe game keeps History.ini in its own folder, " + folder.string() + c.expectedEnd;
        ASSERT_GE(text.size(), expected.size()) << text;
        EXPECT_EQ(text.substr(text.size() - expected.size()), expected) << text;
        EXPECT_EQ(hooks.advisedOn, std::vector<std::string>{hooks.writePath});
    }
}

// What the hooks may ask of the game follows the game's own state.
TEST_F(FrameHooks, TheQueriesAnswerWhatTheGameHolds) {
    testing_support::WriteSolidPicture((folder / "Monsters" / "01 Ogre 0.gif").string(), 4, 4,
                                       platform::RGB(200, 200, 200));
    testing_support::WriteSolidPicture((folder / "Monsters" / "02 Bat 0.gif").string(), 4, 4,
                                       platform::RGB(200, 200, 200));
    std::ofstream(folder / "History.ini", std::ios::binary) << "02 Bat 0.gif,3\r\n";
    Start();
    EXPECT_EQ(StateNow(), GameState::Starting);
    EXPECT_EQ(StateWanted(), GameState::Play);
    EXPECT_EQ(RosterFiles(),
              (std::vector<std::string>{(folder / "Monsters" / "01 Ogre 0.gif").string(),
                                        (folder / "Monsters" / "02 Bat 0.gif").string()}));
    EXPECT_EQ(RosterCounts(), (std::vector<std::int32_t>{0, 3}));
    Frames(2);
    EXPECT_EQ(StateNow(), GameState::Play);
    EXPECT_EQ(MonstersLeft(), gMonstersLeft);
    EXPECT_EQ(MonstersLeft(), 1);
    ASSERT_NE(Keyboard(), nullptr);
    EXPECT_EQ(Keyboard(), gKeyboard.get());
    EXPECT_EQ(ScreenWidth(), gScreenWidth);
    EXPECT_EQ(ScreenHeight(), gScreenHeight);
    EXPECT_EQ(FieldWidth(), gFieldWidth);
    // A cell is gPixelWidth screen pixels wide, counted from the camera's view.
    EXPECT_DOUBLE_EQ(FieldX(10) - FieldX(0), 10 * gPixelWidth);
    EXPECT_DOUBLE_EQ(FieldX(0), gViewX);
    Press(27);
    Frames(2);
    EXPECT_EQ(StateNow(), GameState::Ending);
    EXPECT_EQ(static_cast<std::int32_t>(StateNow()), gStateNow);
}

TEST(DefaultHooks, KeepHistoryBesideTheProgram) {
    InstallHooks(nullptr);
    platform::SetProgramFolder("/some/game");
    EXPECT_EQ(game::Hooks().HistoryReadPath(), "/some/game/History.ini");
    EXPECT_EQ(game::Hooks().HistoryWritePath(), "/some/game/History.ini");
    platform::SetProgramFolder("");
}

} // namespace
