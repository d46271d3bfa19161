/*
 * Runs ReplaceFile against real files in a temporary folder and checks the disk afterwards. A
 * successful call must change the named file and no neighbour. A failing call must throw a
 * RuntimeError naming the path and the reason, with the old content and the folder listing as they
 * were. The fixture gives each test an empty folder and a path in it, and turns the thrown error
 * into a string so that one comparison covers both outcomes.
 */
#include "platform/system/TextFile.h"

#include "ResourceLimit.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using platform::ReplaceFile;

namespace {

class ReplaceFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test programs that run at the same time
        // out of each other's folders.
        folder = fs::temp_directory_path() /
                 ("replace-file-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "History.ini").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    static void Write(const fs::path& file, const std::string& content) {
        // Binary mode keeps "\r\n" as written. The stream is a temporary, so the file is flushed
        // and closed before the next statement reads it.
        std::ofstream(file, std::ios::binary) << content;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted to compare equal to a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The error ReplaceFile throws, or "" when it threw none.
    std::string Failure(const std::string& content) const {
        try {
            ReplaceFile(path, content);
        } catch (const platform::RuntimeError& error) {
            return error.Text();
        }
        return "";
    }

    fs::path folder;
    std::string path;
};

TEST_F(ReplaceFileTest, LeavesOtherFilesOfAnyNameAlone) {
    // A file and a link with the name a fixed temporary name would have had: neither is written
    // through, and no temporary file is left.
    Write(path, "old\r\n");
    Write(folder / "History.ini.new", "someone else's\r\n");
    Write(folder / "target", "kept\r\n");
    fs::create_symlink(folder / "target", folder / "History.ini.new-link");
    ReplaceFile(path, "a.gif,1\r\n");
    EXPECT_EQ(Read(path), "a.gif,1\r\n");
    EXPECT_EQ(Read(folder / "History.ini.new"), "someone else's\r\n");
    EXPECT_EQ(Read(folder / "target"), "kept\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"History.ini", "History.ini.new",
                                                 "History.ini.new-link", "target"}));
}

TEST_F(ReplaceFileTest, AFailureKeepsTheOldFileAndLeavesNothingBeside) {
    struct Case {
        const char* name;
        std::function<void()> arrange; // runs after the old file is written
        bool fullDisk;
        std::string reason;
    } cases[] = {
        {"disk full while writing", [] {}, true, "File too large"},
        {"the file is a folder",
         [&] {
             // remove() would still delete an empty folder, so one is put inside to make the path
             // impossible to clear that way.
             fs::remove(path);
             fs::create_directories(fs::path(path) / "inside");
         },
         false, "cannot replace it"},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not once per case, so the loop resets the folder itself.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(path, "a.gif,5\r\n");
        c.arrange();
        const std::vector<std::string> before = Names();
        std::string failure;
        if (c.fullDisk) {
            // 64 bytes against a file size limit of 4 stand in for a full disk. The limit object
            // lives only for this block, ahead of the checks.
            const testing_support::ResourceLimit full(RLIMIT_FSIZE, 4);
            failure = Failure(std::string(64, 'x'));
        } else {
            failure = Failure("a.gif,6\r\n");
        }
        EXPECT_NE(failure.find(path), std::string::npos) << c.name << ": " << failure;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << c.name << ": " << failure;
        EXPECT_EQ(Names(), before) << c.name;
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(Read(path), "a.gif,5\r\n") << c.name;
        }
    }
}

TEST_F(ReplaceFileTest, NoFileCanBeMadeBesideIt) {
    // A name that is itself allowed, but leaves no room for a longer one beside it.
    path = (folder / std::string(250, 'h')).string();
    Write(path, "a.gif,5\r\n");
    // Common Linux file systems allow 255 bytes in a name, so 250 leave room for 5 more.
    const std::string failure = Failure("a.gif,6\r\n");
    EXPECT_NE(failure.find(path), std::string::npos) << failure;
    EXPECT_NE(failure.find("File name too long"), std::string::npos) << failure;
    EXPECT_EQ(Read(path), "a.gif,5\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{std::string(250, 'h')});
}

} // namespace
