// Where the game's files are: beside the program (an unpacked archive, a build) or, for a copy
// installed for all users, in <prefix>/share/games/brontide; and how a player's own monsters
// join the shipped ones.
#include "additions/Installation.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using additions::FindInstallation;
using additions::JoinMonsterFiles;

namespace fs = std::filesystem;

namespace {

// FindInstallation is handed only the program folder. Both folders hang from the same prefix, usr,
// so it has to get from usr/games to usr/share/games/brontide by itself.
TEST(FindInstallation, PicturesBesideTheProgramWinOverAnInstalledCopy) {
    testing_support::TempFolder root{"installation"};
    const fs::path games = root.Path() / "usr" / "games";
    const fs::path shared = root.Path() / "usr" / "share" / "games" / "brontide";
    struct Case {
        const char* what;
        bool besideProgram;
        bool inShare;
        fs::path folder;
        bool isShared;
    } cases[] = {
        {"neither: the program folder, whose missing pictures the game reports", false, false,
         games, false},
        {"only in share: the installed copy", false, true, shared, true},
        {"both: the program's own", true, true, games, false},
        {"only beside the program", true, false, games, false},
    };
    for (const Case& c : cases) {
        // The cases share one root, so the whole tree goes before each of them. Otherwise the
        // images folder the third case makes in share would still be there for the fourth, which
        // is meant to run without it.
        fs::remove_all(root.Path() / "usr");
        fs::create_directories(games);
        // An empty folder named images is enough to count as pictures; no file is put in it.
        if (c.besideProgram) fs::create_directories(games / "images");
        if (c.inShare) fs::create_directories(shared / "images");
        const additions::Installation found = FindInstallation(games.string());
        EXPECT_EQ(found.gameFolder, c.folder.string()) << c.what;
        EXPECT_EQ(found.shared, c.isShared) << c.what;
    }
}

// The order and the replacing go by the file's name without its folder: "sub/00 c.gif" comes
// before "01 a.gif", and the player's "01 Ogre.gif" pushes out the shipped one though their paths
// differ. The lists need not come sorted, as the player's 02, 00, 10 show, and the result keeps
// the full paths. The test makes none of these files.
TEST(JoinMonsterFiles, ThePlayersMonstersJoinTheShippedOnesInNameOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> shipped, players, joined;
    } cases[] = {
        {"no monsters of the player's: the shipped ones in name order, a sub-folder's too",
         {"/s/M/01 a.gif", "/s/M/02 b.gif", "/s/M/sub/00 c.gif"},
         {},
         {"/s/M/sub/00 c.gif", "/s/M/01 a.gif", "/s/M/02 b.gif"}},
        {"interleaved by name, case aside",
         {"/s/M/01 Ogre.gif", "/s/M/03 Wyrm.gif"},
         {"/h/M/02 imp.gif", "/h/M/00 Bat.gif", "/h/M/10 Last.gif"},
         {"/h/M/00 Bat.gif", "/s/M/01 Ogre.gif", "/h/M/02 imp.gif", "/s/M/03 Wyrm.gif",
          "/h/M/10 Last.gif"}},
        {"a player's file named as a shipped one takes its place",
         {"/s/M/01 Ogre.gif", "/s/M/02 Troll.gif"},
         {"/h/M/01 Ogre.gif"},
         {"/h/M/01 Ogre.gif", "/s/M/02 Troll.gif"}},
        {"only the player's", {}, {"/h/M/b.png", "/h/M/a.png"}, {"/h/M/a.png", "/h/M/b.png"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinMonsterFiles(c.shipped, c.players), c.joined) << c.what;
}

} // namespace
