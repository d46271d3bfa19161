// The hooks the frame loop and the progress file call: before the frame reads the keys, after it
// has drawn everything, and where History.ini is read and written.
#include "HeadlessGame.h"

#include "platform/window/KeyboardState.h"
#include "shell/GameHooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace game;
using testing_support::HeadlessGame;

namespace {

// Notes what each call saw; may press a key before the frame reads the keys.
class RecordingHooks : public GameHooks {
public:
    std::vector<std::string> calls;
    std::uint8_t pressBeforeKeys = 0;
    std::vector<bool> keyWentDownInFrame; // the pressed key, as AfterFrame's frame saw it
    std::vector<std::int32_t> stateBefore, stateAfter;
    std::vector<std::vector<std::uint32_t>> fields; // the field's pixels as AfterFrame found them
    std::string readPath, writePath;

    void BeforeKeys() override {
        calls.push_back("BeforeKeys");
        stateBefore.push_back(gStateNow);
        if (pressBeforeKeys != 0) platform::KeyEvent(pressBeforeKeys, true);
    }
    void AfterFrame() override {
        calls.push_back("AfterFrame");
        stateAfter.push_back(gStateNow);
        keyWentDownInFrame.push_back(pressBeforeKeys != 0 && gKeyboard->KeyDown(pressBeforeKeys));
        if (FrmMainExists()) fields.push_back(FrmMain().picMain.Image().colour);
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

TEST(DefaultHooks, KeepHistoryBesideTheProgram) {
    InstallHooks(nullptr);
    platform::SetProgramFolder("/some/game");
    EXPECT_EQ(game::Hooks().HistoryReadPath(), "/some/game/History.ini");
    EXPECT_EQ(game::Hooks().HistoryWritePath(), "/some/game/History.ini");
    platform::SetProgramFolder("");
}

} // namespace
