/*
 * Checks how the monster roster is built from the Monsters folder and History.ini, how it picks
 * the next monster, and how it is written back. Most tests lay out files, call LoadRoster, and
 * then compare the shared globals gRoster, gMonstersLeft and gNameShownUntil, or the bytes
 * SaveRoster leaves in History.ini. Files have to be in place before the load, and counts change
 * in memory until a save. Failed saves are provoked with a file size limit or a missing folder,
 * and some tests play the whole path from Start to ShutDown.
 */
#include "HeadlessGame.h"
#include "ResourceLimit.h"

#include "platform/system/TextFile.h"
#include "shell/Roster.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

using namespace game;
using testing_support::HeadlessGame;

namespace {

// Each line must hold one comma with a name before it and a count after it, neither of them blank.
// The count itself is read leniently: text without a number gives 0, and a number too large is
// held at the 32-bit maximum.
TEST(HistoryLine, LenientReading) {
    struct Case {
        const char* line;
        bool kept;
        const char* name;
        std::int32_t count;
    } cases[] = {
        {"abc.gif,2", true, "abc.gif", 2},
        {"  abc.gif  ,  3  ", true, "abc.gif", 3},
        {"a.gif,2.5", true, "a.gif", 2},
        {"a.gif,3.5", true, "a.gif", 4},
        {"a.gif,7abc", true, "a.gif", 7},
        {"a.gif,abc", true, "a.gif", 0},
        {"a.gif,-1", true, "a.gif", -1},
        {"a.gif,&H10", true, "a.gif", 16},
        {"a.gif,99999999999", true, "a.gif", std::numeric_limits<std::int32_t>::max()},
        {"a.gif,1,2", false, "", 0},
        {",3", false, "", 0},
        {"   ,3", false, "", 0},
        {"a.gif,", false, "", 0},
        {"a.gif,   ", false, "", 0},
        {"no comma", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        HistoryRecord record;
        ASSERT_EQ(ParseHistoryLine(c.line, record), c.kept) << '"' << c.line << '"';
        // For a refused line only the return value matters; the record is not looked at.
        if (!c.kept) continue;
        EXPECT_EQ(record.name, c.name) << c.line;
        EXPECT_EQ(record.count, c.count) << c.line;
    }
}

TEST(HistoryLine, LineEndsOfEitherKindReadAlike) {
    const auto crlf = platform::SplitLines("a,1\r\nb,2\r\n");
    const auto lf = platform::SplitLines("a,1\nb,2\n");
    // A lone carriage return ends a line as well. A line end at the very end of the text adds no
    // empty line, while an empty line in the middle is kept, as the last check shows.
    const auto mixed = platform::SplitLines("a,1\rb,2");
    const std::vector<std::string> want{"a,1", "b,2"};
    EXPECT_EQ(crlf, want);
    EXPECT_EQ(lf, want);
    EXPECT_EQ(mixed, want);
    EXPECT_EQ(platform::SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
}

class Roster : public HeadlessGame {
protected:
    // A name may contain a sub-folder, such as Sub/deep.gif, which is created on the way.
    void Monsters(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const auto path = folder / "Monsters" / name;
            std::filesystem::create_directories(path.parent_path());
            testing_support::WriteSolidPicture(path.string(), 4, 4, platform::RGB(200, 200, 200));
        }
    }
    void History(const std::string& content) {
        // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end
        // of the statement, so the file is complete before a load reads it.
        std::ofstream(folder / "History.ini", std::ios::binary) << content;
    }
    std::string HistoryFile() {
        std::ifstream in(folder / "History.ini", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::pair<std::string, std::int32_t>> Entries() {
        std::vector<std::pair<std::string, std::int32_t>> out;
        // Monsters are numbered from 1 in gRoster, so element 0 is skipped.
        for (std::size_t i = 1; i < gRoster.size(); ++i)
            out.emplace_back(gRoster[i].name, gRoster[i].count);
        return out;
    }
};

TEST_F(Roster, MatchesTheFolderWithTheProgressFile) {
    Monsters({"abc.gif", "b.gif", "New.gif", "Sub/deep.gif"});
    History("ABC.GIF,2\r\nstale.gif,4\r\nb.gif,1\r\nb.gif,0\r\nbroken line\r\n");
    LoadRoster();
    using E = std::vector<std::pair<std::string, std::int32_t>>;
    // Case does not matter; the last line for a monster wins; a file of a sub-folder comes
    // after every file of the folder itself; a new file counts 0; the line of a monster that
    // is not there now is kept after the others, and a broken line is dropped.
    EXPECT_EQ(Entries(), (E{{"abc.gif", 2}, {"b.gif", 0}, {"New.gif", 0}, {"deep.gif", 0}}));
    EXPECT_EQ(gMonstersLeft, 3);
    EXPECT_EQ(RosterCount(), 4);
    // An end time a day in the past means that no name is on show after a load.
    EXPECT_EQ(gNameShownUntil, clock.Now() - std::chrono::hours(24));
    SaveRoster();
    // The saved name has the spelling of the folder, abc.gif, not the ABC.GIF that the old
    // progress line held.
    EXPECT_EQ(HistoryFile(), "abc.gif,2\r\nb.gif,0\r\nNew.gif,0\r\ndeep.gif,0\r\nstale.gif,4\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "History.ini.new"));
}

TEST_F(Roster, FolderOrderIsByNameWhateverTheCase) {
    // Names equal but for case (Linux keeps both) follow by their bytes: upper case first.
    Monsters({"10 X.gif", "09 Y.gif", "b.gif", "B.gif", "a.gif", "A.gif", ".hidden.gif"});
    LoadRoster();
    using E = std::vector<std::pair<std::string, std::int32_t>>;
    EXPECT_EQ(Entries(), (E{{"09 Y.gif", 0},
                            {"10 X.gif", 0},
                            {"A.gif", 0},
                            {"a.gif", 0},
                            {"B.gif", 0},
                            {"b.gif", 0}}));
}

TEST_F(Roster, OnlyPicturesEnterTheRosterAndTheProgressFile) {
    Monsters({"a.gif", "B.PNG", "c.Jpeg", "d.BMP", "e.jpg"});
    // What Windows and people leave in a picture folder, pictures' look-alikes included.
    for (const char* stray : {"notes.txt", "Thumbs.db", "desktop.ini", "f.gif.txt", "README", "g."})
        std::ofstream(folder / "Monsters" / stray) << "not a picture";
    // The line for notes.txt is well formed, so it survives the save like that of any absent
    // monster, although the file itself never enters the roster.
    History("notes.txt,0\r\na.gif,1\r\n");
    LoadRoster();
    using E = std::vector<std::pair<std::string, std::int32_t>>;
    EXPECT_EQ(Entries(),
              (E{{"a.gif", 1}, {"B.PNG", 0}, {"c.Jpeg", 0}, {"d.BMP", 0}, {"e.jpg", 0}}));
    EXPECT_EQ(gMonstersLeft, 4);
    SaveRoster();
    EXPECT_EQ(HistoryFile(),
              "a.gif,1\r\nB.PNG,0\r\nc.Jpeg,0\r\nd.BMP,0\r\ne.jpg,0\r\nnotes.txt,0\r\n");
}

TEST_F(Roster, AMonsterMovedAwayForAWhileKeepsItsCount) {
    Monsters({"01 Ogre 0.gif", "02 Ray 40.gif", "03 Troll 0.gif"});
    History("01 Ogre 0.gif,3\r\n02 Ray 40.gif,1\r\n03 Troll 0.gif,2\r\n");
    const auto away = [&](const char* name) {
        // The file goes beside the Monsters folder, not into a sub-folder of it, where the load
        // would still find it.
        std::filesystem::rename(folder / "Monsters" / name, folder / name);
    };
    const auto back = [&](const char* name) {
        std::filesystem::rename(folder / name, folder / "Monsters" / name);
    };
    // Two of them away, the game played and left: their lines stay, in their order, behind the
    // present monster's, however often the progress is saved meanwhile.
    away("01 Ogre 0.gif");
    away("02 Ray 40.gif");
    // The second round loads what the first one saved, so lines that got lost or doubled on the
    // way would show. The troll's count rises from 2 to 4.
    for (int start = 0; start < 2; ++start) {
        LoadRoster();
        MonsterDefeated("03 Troll 0.gif");
        SaveRoster();
    }
    EXPECT_EQ(HistoryFile(), "03 Troll 0.gif,4\r\n01 Ogre 0.gif,3\r\n02 Ray 40.gif,1\r\n");
    back("02 Ray 40.gif");
    back("01 Ogre 0.gif");
    LoadRoster();
    using E = std::vector<std::pair<std::string, std::int32_t>>;
    // Back in the folder, the monsters take their places by name again, and each finds the count
    // its kept line carried.
    EXPECT_EQ(Entries(), (E{{"01 Ogre 0.gif", 3}, {"02 Ray 40.gif", 1}, {"03 Troll 0.gif", 4}}));
    SaveRoster();
    EXPECT_EQ(HistoryFile(), "01 Ogre 0.gif,3\r\n02 Ray 40.gif,1\r\n03 Troll 0.gif,4\r\n");
}

TEST_F(Roster, AFileNameWithAControlCharacterIsNoMonster) {
    // On Linux a name may hold a line feed: written raw, this one split its line in two and
    // its second half set the real Mossback's count to 0.
    const std::string evil = "99 Evil 0.gif\n01 Mossback 0-0-1.gif";
    Monsters({"01 Mossback 0-0-1.gif", "02 Tab\tBeast 0.gif"});
    testing_support::WriteSolidPicture((folder / "Monsters" / evil).string(), 4, 4,
                                       platform::RGB(200, 200, 200));
    // The count has to be above 0 here, or a reset by the split name could not be noticed.
    History("01 Mossback 0-0-1.gif,3\r\n");
    testing::internal::CaptureStderr();
    LoadRoster();
    LoadRoster(); // another start of the same run: said once
    const std::string said = testing::internal::GetCapturedStderr();
    using E = std::vector<std::pair<std::string, std::int32_t>>;
    EXPECT_EQ(Entries(), (E{{"01 Mossback 0-0-1.gif", 3}}));
    EXPECT_EQ(gMonstersLeft, 0);
    SaveRoster();
    EXPECT_EQ(HistoryFile(), "01 Mossback 0-0-1.gif,3\r\n");
    // Loading the saved file again proves that nothing written can be misread as another monster's
    // line.
    LoadRoster();
    EXPECT_EQ(Entries(), (E{{"01 Mossback 0-0-1.gif", 3}}));
    // Each named once, its control characters written out rather than sent to the terminal.
    const std::string monsters = (folder / "Monsters").string() + "/";
    // The messages come in name order, the tab as %09 and the line feed as %0A.
    EXPECT_EQ(said, "Left out of the monsters: '" + monsters +
                        "02 Tab%09Beast 0.gif': a monster's file name may not hold a control "
                        "character\nLeft out of the monsters: '" +
                        monsters +
                        "99 Evil 0.gif%0A01 Mossback 0-0-1.gif': a monster's file name may not "
                        "hold a control character\n");
}

TEST_F(Roster, ADamagedPictureStillStopsTheGameWithTheLoadersMessage) {
    std::ofstream(folder / "Monsters" / "01 Broken 0.gif") << "not a picture at all";
    Start();
    // Loading the roster does not open the picture. The error comes from the frames that put the
    // monster into play, which is why they alone are inside the try block.
    ASSERT_EQ(RosterCount(), 1); // a picture by its name: it is taken in
    try {
        Frames(2);
        ADD_FAILURE() << "a damaged monster picture was played";
    } catch (const platform::RuntimeError& error) {
        EXPECT_NE(error.Text().find("01 Broken 0.gif"), std::string::npos) << error.Text();
        EXPECT_NE(error.Text().find("is not a picture"), std::string::npos) << error.Text();
    }
}

TEST_F(Roster, AnEmptyRosterLeavesTheProgressFileAlone) {
    // With no monster found, a save must not touch the file: writing an empty roster would wipe
    // out the player's progress.
    struct Case {
        const char* what;
        bool monstersFolder;
        const char* stray; // a file that is not a picture, or nullptr
    } cases[] = {{"no Monsters folder", false, nullptr},
                 {"empty Monsters folder", true, nullptr},
                 {"only a stray file", true, "Thumbs.db"}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder / "Monsters");
        if (c.monstersFolder) std::filesystem::create_directories(folder / "Monsters");
        if (c.stray != nullptr) std::ofstream(folder / "Monsters" / c.stray) << "x";
        History("01 Ogre 0.gif,3\r\n02 Ray 40.gif,1\r\n");
        LoadRoster();
        ASSERT_EQ(RosterCount(), 0) << c.what;
        SaveRoster();
        // Having nothing to save is not a failure, so no error comes back and no box is shown.
        EXPECT_EQ(TrySaveRoster(), std::nullopt) << c.what;
        EXPECT_EQ(HistoryFile(), "01 Ogre 0.gif,3\r\n02 Ray 40.gif,1\r\n") << c.what;
        EXPECT_TRUE(boxes.empty()) << c.what;
    }
    // The whole way out, as after a start with the folder gone and Esc.
    Start();
    Frames(2);
    // 27 is the key code of Esc.
    Press(27);
    Frames(2);
    ShutDown();
    EXPECT_EQ(HistoryFile(), "01 Ogre 0.gif,3\r\n02 Ray 40.gif,1\r\n");
}

TEST_F(Roster, APictureInASubFolderIsLoadedFromThere) {
    Monsters({"Sub/01 Deep 0.gif"});
    std::filesystem::create_directories(folder / "Monsters" / "Other");
    Start();
    Frames(2);
    ASSERT_EQ(RosterCount(), 1);
    EXPECT_EQ(gRoster[1].name, "01 Deep 0.gif");
    // The roster holds the bare file name, so the folder has to be found again through
    // MonsterPath. The width of 4 shows that the picture was really read from there.
    EXPECT_EQ(MonsterPath("01 Deep 0.gif"),
              (folder / "Monsters" / "Sub" / "01 Deep 0.gif").string());
    EXPECT_EQ(FrmMain().Monster(1).mFileName, "01 Deep 0.gif");
    EXPECT_EQ(FrmMain().Monster(1).mWidth, 4);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Roster, NegativeCountsCountAsDefeated) {
    Monsters({"a.gif", "b.gif"});
    History("a.gif,-3\n");
    LoadRoster();
    // Only a count of exactly 0 leaves a monster to be fought, so -3 takes a.gif out and b.gif is
    // the one left.
    EXPECT_EQ(gMonstersLeft, 1);
    EXPECT_EQ(NextMonster(), "b.gif");
}

TEST_F(Roster, FirstRunAndEmptyFolder) {
    struct Case {
        const char* what;
        bool monstersFolder;
        bool history;
    } cases[] = {{"no History.ini", true, false},
                 {"empty Monsters folder", true, true},
                 {"no Monsters folder", false, true}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder / "Monsters");
        std::filesystem::remove(folder / "History.ini");
        if (c.monstersFolder) std::filesystem::create_directories(folder / "Monsters");
        // Progress for an absent monster adds nothing to the roster or to the number left.
        if (c.history) History("gone.gif,3\r\n");
        LoadRoster();
        EXPECT_EQ(RosterCount(), 0) << c.what;
        EXPECT_EQ(gMonstersLeft, 0) << c.what;
        // An empty name is the answer when there is nobody to fight.
        EXPECT_EQ(NextMonster(), "") << c.what;
    }
    Monsters({"a.gif"});
    std::filesystem::remove(folder / "History.ini");
    LoadRoster();
    EXPECT_EQ(gMonstersLeft, 1);
    EXPECT_EQ(NextMonster(), "a.gif");
}

TEST_F(Roster, NextMonsterIsTheFirstUndefeatedAndShowsItsNameForFiveSeconds) {
    Monsters({"a.gif", "b.gif", "c.gif"});
    History("a.gif,1\r\n");
    LoadRoster();
    EXPECT_EQ(NextMonster(), "b.gif");
    // The choice itself starts the five seconds, counted from the clock's present time.
    EXPECT_EQ(gNameShownUntil, clock.Now() + std::chrono::seconds(5));
    // The name is matched whatever its case. This first win takes b.gif off the number left, from
    // 2 to 1; a name that is not in the roster changes nothing.
    MonsterDefeated("B.GIF");
    EXPECT_EQ(gRoster[2].count, 1);
    EXPECT_EQ(gMonstersLeft, 1);
    EXPECT_EQ(NextMonster(), "c.gif");
    MonsterDefeated("nobody.gif");
    EXPECT_EQ(gMonstersLeft, 1);
}

TEST_F(Roster, FailedSaveKeepsTheOldProgressAndSaysWhy) {
    // Names long enough that the save is larger than the message about it: the disk is full
    // after 500 bytes, so the message still reaches stderr whole and the save cannot be written.
    const std::string a = std::string(200, 'a') + ".gif", b = std::string(200, 'b') + ".gif",
                      c = std::string(200, 'c') + ".gif";
    Monsters({a.c_str(), b.c_str(), c.c_str()});
    const std::string old = a + ",5\r\n" + b + ",0\r\n" + c + ",0\r\n";
    History(old);
    LoadRoster();
    // The count in memory now differs from the file, so finding the old text afterwards proves
    // that the failed save left it untouched.
    gRoster[1].count = 6;
    testing::internal::CaptureStderr();
    {
        // The limit holds for the whole process, so it is kept to this block and is over before
        // the results are read.
        const testing_support::ResourceLimit full(RLIMIT_FSIZE, 500);
        SaveRoster();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(HistoryFile(), old);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find((folder / "History.ini").string()), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("File too large"), std::string::npos) << boxes[0];
    EXPECT_NE(err.find(boxes[0]), std::string::npos) << err;
    // Nothing half-written is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind("History.ini.", 0), std::string::npos)
            << entry.path();
}

TEST_F(Roster, SaveIntoAFolderThatIsGoneIsReportedNotFatal) {
    Monsters({"a.gif"});
    LoadRoster();
    // The roster is loaded from the real folder first; only the save is sent to one that does not
    // exist.
    platform::SetProgramFolder((folder / "missing").string());
    testing::internal::CaptureStderr();
    SaveRoster();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("missing"), std::string::npos) << boxes[0];
    // The program folder is shared state outside the fixture, so it is set back before the test
    // ends.
    platform::SetProgramFolder(folder.string());
}

TEST_F(Roster, ASaveThatFailsAtExitIsAnErrorAfterTheTeardown) {
    Monsters({"a.gif"});
    History("a.gif,5\r\n");
    Start();
    Frames(2);
    try {
        // The progress line needs 9 bytes, so 4 are too few. The limit ends when the exception
        // leaves the block, before the checks in the handler.
        const testing_support::ResourceLimit full(RLIMIT_FSIZE, 4); // the disk is full
        ShutDown();
        ADD_FAILURE() << "a failed save at exit ended like a good one";
    } catch (const platform::RuntimeError& error) {
        EXPECT_NE(error.Text().find((folder / "History.ini").string()), std::string::npos)
            << error.Text();
    }
    // The box is main's to show, once the forms are gone; the old progress stays.
    EXPECT_TRUE(boxes.empty());
    // The forms are unloaded even though the save failed: the error is thrown after the teardown
    // and does not cut it short.
    EXPECT_FALSE(IsFormLoaded("kelForm"));
    EXPECT_EQ(HistoryFile(), "a.gif,5\r\n");
}

TEST_F(Roster, BeatingTheLastMonsterShowsTheSuccessPicture) {
    Monsters({"a.gif"});
    Start();
    Frames(2);
    ASSERT_EQ(gMonstersLeft, 1);
    // The win is reported directly, without a fight; the next frame puts up the success picture.
    MonsterDefeated("a.gif");
    EXPECT_EQ(gMonstersLeft, 0);
    Frame();
    EXPECT_EQ(Pixel(100, 100), testing_support::MessageColours::Success);
    // Esc writes the count on the way out.
    Press(27);
    Frames(2);
    ShutDown();
    // The file did not exist before, so the count can only come from the save made by ShutDown.
    EXPECT_EQ(HistoryFile(), "a.gif,1\r\n");
}

} // namespace
