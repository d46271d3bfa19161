// Where History.ini lives: beside the program while the player may write there, else read from
// the data folder when it holds one (the program's own otherwise) and written to the data folder.
// The suite runs as root, who may write anywhere: the read-only cases act as the user nobody.
#include "additions/ProgressHome.h"

#include "ActingAsNobody.h"
#include "TempFolder.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using additions::ProgressHome;
using testing_support::ActingAsNobody;

namespace fs = std::filesystem;

namespace {

class ProgressHomeTest : public testing::Test {
protected:
    testing_support::TempFolder base{"progress-home"};
    const fs::path program = base.Path() / "game";
    // Under a home anyone may write in, so that nobody may make it.
    const fs::path home = base.Path() / "home";
    const fs::path data = home / ".local" / "share" / "brontide";

    void SetUp() override {
        fs::create_directories(program);
        fs::create_directories(home);
        fs::permissions(home, fs::perms(0777));
    }

    void ProgramFolderMode(fs::perms mode) { fs::permissions(program, mode); }
    void DataHistory() {
        fs::create_directories(data);
        std::ofstream(data / "History.ini") << "01 Ogre 0.gif,3\r\n";
    }
    ProgressHome Home() const { return ProgressHome(program.string(), data.string()); }
    static std::string History(const fs::path& folder) { return (folder / "History.ini").string(); }
};

TEST_F(ProgressHomeTest, AWritableProgramFolderKeepsEverythingBesideIt) {
    for (const bool dataHasHistory : {false, true}) {
        if (dataHasHistory) DataHistory();
        const ProgressHome home = Home();
        EXPECT_EQ(home.ReadPath(), History(program)) << dataHasHistory;
        EXPECT_EQ(home.WritePath(), History(program)) << dataHasHistory;
        EXPECT_EQ(home.WriteFolder(), program.string()) << dataHasHistory;
        EXPECT_EQ(fs::exists(data), dataHasHistory) << "the data folder is never made here";
    }
}

TEST_F(ProgressHomeTest, AReadOnlyProgramFolderReadsTheDataFoldersHistoryWhenThereIsOne) {
    ProgramFolderMode(fs::perms(0555));
    for (const bool dataHasHistory : {false, true}) {
        if (dataHasHistory) DataHistory();
        ActingAsNobody nobody;
        if (nobody.Failed()) GTEST_SKIP() << "running as root, and cannot act as nobody here";
        EXPECT_EQ(Home().ReadPath(), History(dataHasHistory ? data : program)) << dataHasHistory;
    }
}

TEST_F(ProgressHomeTest, AReadOnlyProgramFolderWritesToTheDataFolderAndMakesIt) {
    ProgramFolderMode(fs::perms(0555));
    ActingAsNobody nobody;
    if (nobody.Failed()) GTEST_SKIP() << "running as root, and cannot act as nobody here";
    const ProgressHome home = Home();
    EXPECT_EQ(home.WriteFolder(), data.string());
    EXPECT_FALSE(fs::exists(data)); // asking where is no save
    EXPECT_EQ(home.WritePath(), History(data));
    EXPECT_FALSE(fs::exists(data)); // made only when the progress is written
    home.MakeWriteFolder();
    EXPECT_TRUE(fs::is_directory(data));
    // It is written there as the player.
    std::ofstream(History(data)) << "saved";
    EXPECT_TRUE(fs::exists(History(data)));
}

TEST_F(ProgressHomeTest, EverySaveTakesTheProgramFolderAsItIsThen) {
    ProgramFolderMode(fs::perms(0555));
    {
        ActingAsNobody nobody;
        if (nobody.Failed()) GTEST_SKIP() << "running as root, and cannot act as nobody here";
        EXPECT_EQ(Home().WritePath(), History(data));
    }
    ProgramFolderMode(fs::perms(0777));
    ActingAsNobody nobody;
    EXPECT_EQ(Home().WritePath(), History(program));
}

TEST_F(ProgressHomeTest, AnInstalledCopyKeepsProgressInTheDataFolderThoughItCouldWriteHere) {
    // The program folder is writable (a copy unpacked by hand, or root), and holds a History.ini
    // of its own, which an installed copy never reads.
    std::ofstream(History(program)) << "01 Ogre 0.gif,9\r\n";
    const ProgressHome home(program.string(), data.string(), true);
    EXPECT_EQ(home.ReadPath(), History(data)); // missing yet: a first run
    EXPECT_EQ(home.WriteFolder(), data.string());
    EXPECT_EQ(home.WritePath(), History(data));
    EXPECT_FALSE(fs::exists(data)); // made only when the progress is written
    home.MakeWriteFolder();
    EXPECT_TRUE(fs::is_directory(data));
    // Without a data folder (no home at all) it can only try beside the program.
    const ProgressHome homeless(program.string(), "", true);
    EXPECT_EQ(homeless.ReadPath(), History(program));
    EXPECT_EQ(homeless.WritePath(), History(program));
}

TEST_F(ProgressHomeTest, ADataFolderThatCannotBeMadeFailsTheSaveWithItsCause) {
    // A file where the data folder's parent should be: the save once said only "No such file
    // or directory" when it tried to write into the folder that was never made.
    std::ofstream(home / ".local") << "a file, not a folder";
    const ProgressHome installed(program.string(), data.string(), true);
    EXPECT_EQ(installed.WritePath(), History(data));
    try {
        installed.MakeWriteFolder();
        ADD_FAILURE() << "no error";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.Text(),
                  "Cannot write '" + History(data) + "': cannot make its folder: Not a directory");
    }
    // Where it is read from and where screenshots go are still told without making anything.
    EXPECT_EQ(installed.ReadPath(), History(data));
    EXPECT_EQ(installed.WriteFolder(), data.string());
}

TEST_F(ProgressHomeTest, WithoutADataFolderEverythingStaysBesideTheProgram) {
    ProgramFolderMode(fs::perms(0555));
    ActingAsNobody nobody;
    if (nobody.Failed()) GTEST_SKIP() << "running as root, and cannot act as nobody here";
    const ProgressHome home(program.string(), "");
    EXPECT_EQ(home.ReadPath(), History(program));
    EXPECT_EQ(home.WritePath(), History(program));
    EXPECT_EQ(home.WriteFolder(), program.string());
}

} // namespace
