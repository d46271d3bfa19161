/*
 * Builds small folder trees on disk, lets a clsFiles list them, and checks the order, the 1-based
 * positions, the errors and the random pick. A fixture gives each test its own folder, emptied
 * before the test and deleted after it. Files have to exist before Initialize lists the folder;
 * the results are then read through Count, Filename and FileNamePath. The random test also depends
 * on the shared generator, which it seeds itself.
 */
#include "data/clsFiles.h"

#include "platform/runtime/Random.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using game::clsFiles;

namespace {

class Listing : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs that go on at the same time out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() /
               ("listing-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was stopped before TearDown may have left files under the same name, and they
        // would show up in the listing.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void File(const std::string& relative) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the one-byte file is
        // complete before a test lists the folder.
        std::ofstream(path) << "x";
    }
    std::vector<std::string> Names(const clsFiles& files) {
        std::vector<std::string> names;
        for (int i = 1; i <= files.Count(); ++i) names.push_back(files.Filename(i));
        return names;
    }
    std::filesystem::path root;
};

// The root's own files come first, then those of S and T, then T/U one level deeper, whatever the
// order of creation. Names beginning with a dot are left out, and so is the file inside such a
// folder.
TEST_F(Listing, FilesByNameThenSubFoldersBreadthFirst) {
    File("b.gif");
    File("S/z.gif");
    File("a.gif");
    File("T/U/deep.gif");
    File("T/t.gif");
    File(".hidden.gif");
    File(".hiddenfolder/x.gif");
    clsFiles files;
    files.Initialize(root.string());
    EXPECT_EQ(Names(files),
              (std::vector<std::string>{"a.gif", "b.gif", "z.gif", "t.gif", "deep.gif"}));
    EXPECT_EQ(files.FileNamePath(3), (root / "S" / "z.gif").string());
    EXPECT_EQ(files.Path(), root.string());
}

TEST_F(Listing, NamesCompareWithoutCaseCharacterByCharacter) {
    // '0' is below '1', so "09 Y" precedes "10 X". "A.gif" precedes "a2.gif" because after the
    // equal first letter '.' (0x2E) is below '2' (0x32).
    for (const char* name : {"10 X.gif", "09 Y.gif", "b.gif", "A.gif", "a2.gif", "_u.gif"})
        File(name);
    clsFiles files;
    files.Initialize(root.string());
    // Upper-cased, '_' (0x5F) sorts after the letters.
    EXPECT_EQ(Names(files), (std::vector<std::string>{"09 Y.gif", "10 X.gif", "A.gif", "a2.gif",
                                                      "b.gif", "_u.gif"}));
}

TEST_F(Listing, TrailingSeparatorGivesTheSameListAndPathIsKept) {
    File("a.gif");
    File("S/b.gif");
    clsFiles plain, trailing;
    plain.Initialize(root.string());
    trailing.Initialize(root.string() + "/");
    EXPECT_EQ(Names(plain), Names(trailing));
    EXPECT_EQ(trailing.Path(), root.string() + "/");
}

TEST_F(Listing, MissingOrEmptyFolderHasNoFiles) {
    clsFiles files;
    files.Initialize((root / "nowhere").string());
    EXPECT_EQ(files.Count(), 0);
    // Reuses the object: a folder that exists but holds nothing also gives a count of 0, and a
    // random pick from it gives an empty text instead of an error.
    files.Initialize(root.string());
    EXPECT_EQ(files.Count(), 0);
    EXPECT_EQ(files.FileNamePathRandom(), "");
}

TEST_F(Listing, LinkedFolderLoopsAreNotFollowed) {
    File("a.gif");
    std::filesystem::create_directory_symlink(root, root / "loop");
    clsFiles files;
    files.Initialize(root.string());
    EXPECT_EQ(Names(files), (std::vector<std::string>{"a.gif"}));
}

TEST_F(Listing, PositionsOutsideTheListRaiseTheIndexError) {
    for (const char* name : {"1.gif", "2.gif", "3.gif", "4.gif", "5.gif"}) File(name);
    clsFiles files;
    files.Initialize(root.string());
    struct Case {
        int index;
        const char* text;
    } cases[] = {{0, "Index '0' is either below 1 or larger than 5"},
                 {6, "Index '6' is either below 1 or larger than 5"},
                 {-1, "Index '-1' is either below 1 or larger than 5"}};
    for (const Case& c : cases) {
        for (const bool bare : {true, false}) {
            try {
                bare ? files.Filename(c.index) : files.FileNamePath(c.index);
                ADD_FAILURE() << c.index;
            } catch (const platform::RuntimeError& error) {
                EXPECT_EQ(error.Number(), 0x80040001u);
                EXPECT_EQ(error.Text(), c.text);
            }
        }
    }
    EXPECT_EQ(files.Filename(5), "5.gif");
}

TEST_F(Listing, ACountSetPastTheListRaisesTheIndexErrorBeyondTheLastFile) {
    for (const char* name : {"1.gif", "2.gif", "3.gif"}) File(name);
    clsFiles files;
    files.Initialize(root.string());
    files.SetCount(10);
    EXPECT_EQ(files.Count(), 10); // setting it only overwrites the number
    EXPECT_EQ(files.Filename(3), "3.gif");
    // 4 and 10 are within the count of 10 but past the three files, 11 is past both; the message
    // names the real list size, 3.
    for (const int index : {4, 10, 11}) {
        for (const bool bare : {true, false}) {
            try {
                bare ? files.Filename(index) : files.FileNamePath(index);
                ADD_FAILURE() << index;
            } catch (const platform::RuntimeError& error) {
                EXPECT_EQ(error.Number(), 0x80040001u);
                EXPECT_EQ(error.Text(), "Index '" + std::to_string(index) +
                                            "' is either below 1 or larger than 3");
            }
        }
    }
    // A count set below the list still bounds the positions, as the original's did.
    files.SetCount(2);
    EXPECT_EQ(files.Filename(2), "2.gif");
    EXPECT_THROW(files.Filename(3), platform::RuntimeError);
    files.SetCount(-5);
    EXPECT_THROW(files.FileNamePath(1), platform::RuntimeError);
    // Nothing listed at all.
    clsFiles empty;
    empty.SetCount(1);
    EXPECT_THROW(empty.FileNamePath(1), platform::RuntimeError);
    // The count is 1 over a list without entries, and sorting must still return without an error.
    empty.BubbleSort();
}

TEST_F(Listing, BubbleSortOrdersByFullPathCaseSensitively) {
    for (const char* name : {"b.gif", "C.gif", "a.gif", "S/A.gif"}) File(name);
    clsFiles files;
    files.Initialize(root.string());
    // After the common root the paths compare byte by byte: 'C' (0x43), 'S' (0x53), 'a' (0x61),
    // 'b' (0x62), so S/A.gif becomes second and b.gif fourth.
    files.BubbleSort();
    std::vector<std::string> paths;
    for (int i = 1; i <= files.Count(); ++i) paths.push_back(files.FileNamePath(i));
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    EXPECT_EQ(files.Filename(1), "C.gif"); // capitals sort before small letters
    EXPECT_EQ(files.Filename(4), "b.gif");
}

TEST_F(Listing, RandomPickFollowsTheGeneratorOverEveryFile) {
    File("a.gif");
    File("b.gif");
    File("c.gif");
    clsFiles files;
    files.Initialize(root.string());
    // The pick is file Int(Rnd * count) + 1: replay the generator to know each one, so a pick
    // stuck on one file, or one off by one, fails.
    platform::Randomize(2024);
    std::vector<std::string> expected;
    for (int i = 0; i < 60; ++i)
        expected.push_back(
            files.FileNamePath(static_cast<int>(std::floor(platform::Rnd() * 3)) + 1));
    // The same seed restarts the same sequence. Each pick must use exactly one number, or later
    // picks drift from the expected ones. A draw of 0.5, for instance, gives floor(1.5) + 1 = file
    // 2.
    platform::Randomize(2024);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        const std::string pick = files.FileNamePathRandom();
        EXPECT_EQ(pick, expected[static_cast<std::size_t>(i)]) << "pick " << i;
        seen.insert(pick);
    }
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
