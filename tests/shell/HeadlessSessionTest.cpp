// The headless session itself, for what the tools, the soak and the fixtures lean on: a folder of
// its own that goes with it, and a game that can be quit and started again in it.
#include "HeadlessGame.h"
#include "TestPaths.h"

#include "platform/system/ProgramFolder.h"
#include "platform/window/KeyboardState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A session in a folder with the shipped pictures and one small grey monster.
void FillFolder(const game::HeadlessSession& session) {
    fs::copy(fs::path(testing_support::kContentDir) / "images", session.Folder() / "images",
             fs::copy_options::recursive);
    testing_support::WriteSolidPicture((session.Folder() / "Monsters" / "01 Ogre 0.gif").string(),
                                       4, 4, platform::RGB(200, 200, 200));
}

TEST(HeadlessSession, TheFolderIsItsOwnAndGoesWithIt) {
    fs::path folder;
    {
        game::HeadlessSession session("session-test");
        folder = session.Folder();
        EXPECT_EQ(platform::ProgramFolder(), folder.string());
        EXPECT_TRUE(fs::is_directory(folder / "images"));
        EXPECT_TRUE(fs::is_directory(folder / "Monsters"));
        FillFolder(session);
        std::ofstream(folder / "History.ini") << "01 Ogre 0.gif,1\r\n";
        session.EmptyFolder();
        EXPECT_TRUE(fs::is_empty(folder / "images"));
        EXPECT_TRUE(fs::is_empty(folder / "Monsters"));
        EXPECT_FALSE(fs::exists(folder / "History.ini"));
        FillFolder(session);
        session.Start(1024, 768);
        session.Frames(2);
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_NE(platform::ProgramFolder(), folder.string());
}

TEST(HeadlessSession, QuitAndStartAgainAsAPlayerDoes) {
    game::HeadlessSession session("session-test");
    FillFolder(session);
    session.Start(1024, 768, game::DisplayProfile::Fixed1024x768);
    session.Frames(2);
    ASSERT_EQ(game::gMonstersLeft, 1);
    game::gRoster[1].count = 1; // beaten in this run
    session.Press(platform::vk::Right);
    session.Frames(100);
    ASSERT_NE(game::gCameraX, 0);
    session.Release(platform::vk::Right);
    session.Press(platform::vk::Escape);
    session.Frames(2);
    ASSERT_EQ(game::gStateNow, 2);
    game::ShutDown();
    EXPECT_EQ(ReadFile(session.Folder() / "History.ini"), "01 Ogre 0.gif,1\r\n");

    // The next start reads what the last one wrote, with the view at rest and no key held.
    const platform::TimePoint quitAt = session.Clock().Now();
    session.Stop();
    session.Start(1024, 768, game::DisplayProfile::Fixed1024x768);
    EXPECT_EQ(game::gMonstersLeft, 0);
    EXPECT_EQ(game::gCameraX, 0);
    EXPECT_EQ(game::gCameraVelX, 0);
    std::uint8_t keys[256];
    platform::GetKeyboardState(keys);
    EXPECT_EQ(keys[platform::vk::Escape], 0);
    session.Frames(2);
    EXPECT_EQ(game::gStateNow, 1);
    EXPECT_GT(session.Clock().Now(), quitAt);
    EXPECT_TRUE(session.MessageBoxes().empty());
}

} // namespace
