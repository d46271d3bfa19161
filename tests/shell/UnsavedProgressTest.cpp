// A game folder the player may not write into (unpacked by another user, or onto a read-only
// disk): the game still ends, and says clearly, in the box and on stderr, that the progress
// was not saved, naming History.ini and the folder.
#include "ActingAsNobody.h"
#include "HeadlessGame.h"

#include "platform/window/MessageBox.h"
#include "shell/Roster.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace game;
using testing_support::ActingAsNobody;
using testing_support::HeadlessGame;

namespace {

class UnsavedProgress : public HeadlessGame {
protected:
    // A run with one monster beaten once more than History.ini says, ended with Esc; then the
    // folder is made read-only.
    void PlayThenLoseWriteAccess() {
        testing_support::WriteSolidPicture((folder / "Monsters" / "01 Ogre 0.gif").string(), 4, 4,
                                           platform::RGB(200, 200, 200));
        std::ofstream(folder / "History.ini", std::ios::binary) << "01 Ogre 0.gif,5\r\n";
        Start();
        Frames(2);
        gRoster[1].count = 6;
        Press(27);
        Frames(2);
        ASSERT_EQ(gStateNow, 2);
        std::filesystem::permissions(folder,
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }

    void TearDown() override {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        HeadlessGame::TearDown();
    }

    std::string HistoryFile() {
        std::ifstream in(folder / "History.ini", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The message names the file, the reason and the folder the game keeps its progress in.
    void ExpectTheMessage(const std::string& text) {
        EXPECT_NE(text.find("Your progress could not be saved."), std::string::npos) << text;
        EXPECT_NE(text.find("Cannot write '" + (folder / "History.ini").string() + "'"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Permission denied"), std::string::npos) << text;
        EXPECT_NE(text.find("keeps History.ini in its own folder, " + folder.string() + ","),
                  std::string::npos)
            << text;
    }
};

TEST_F(UnsavedProgress, AReadOnlyFolderAtExitIsABoxAndStderrAndStatusOne) {
    ASSERT_NO_FATAL_FAILURE(PlayThenLoseWriteAccess());
    int status = 0;
    std::string err;
    {
        ActingAsNobody nobody;
        if (nobody.Failed()) GTEST_SKIP() << "running as root, and cannot act as nobody here";
        testing::internal::CaptureStderr();
        // As main ends the program: ShutDown, and whatever it raises shown in a box.
        status = platform::RunGuarded([] { ShutDown(); });
        err = testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(status, 1);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectTheMessage(boxes[0]);
    EXPECT_NE(err.find("Quillfern: " + boxes[0]), std::string::npos) << err;
    EXPECT_FALSE(IsFormLoaded("frmMain"));
    EXPECT_FALSE(IsFormLoaded("kelForm"));
    EXPECT_EQ(HistoryFile(), "01 Ogre 0.gif,5\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "History.ini.new"));
}

TEST_F(UnsavedProgress, TheExitGuardsSaveSaysTheSame) {
    // SaveRoster is what the exit guard runs when the display goes away under the game: a
    // box, and then the game ends as the windowing library wants it to.
    ASSERT_NO_FATAL_FAILURE(PlayThenLoseWriteAccess());
    std::string err;
    {
        ActingAsNobody nobody;
        if (nobody.Failed()) GTEST_SKIP() << "running as root, and cannot act as nobody here";
        testing::internal::CaptureStderr();
        SaveRoster();
        err = testing::internal::GetCapturedStderr();
    }
    ASSERT_EQ(boxes.size(), 1u);
    ExpectTheMessage(boxes[0]);
    EXPECT_NE(err.find(boxes[0]), std::string::npos) << err;
    EXPECT_EQ(HistoryFile(), "01 Ogre 0.gif,5\r\n");
}

} // namespace
