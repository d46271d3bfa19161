// The additions as the program uses them: its command line, where Controls.ini is read from, and
// the hooks filled into the running game (F12, another try, the progress home's saves).
#include "additions/Additions.h"

#include "ActingAsNobody.h"
#include "HeadlessGame.h"
#include "TempFolder.h"
#include "platform/gdi/Gdi.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/window/KeyBindings.h"
#include "platform/window/KeyboardState.h"
#include "shell/Roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using additions::Additions;
using testing_support::ActingAsNobody;
using testing_support::HeadlessGame;
using testing_support::TempFolder;

namespace fs = std::filesystem;
namespace vk = platform::vk;

namespace {

// Reads the bytes untranslated, so the CR LF line ends of History.ini can be compared exactly. A
// file that cannot be opened gives an empty string, so a match with non-empty text also shows that
// the file is there.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first argument is the program's name and is not reported. Names match by exact case, so
// "--Window" is unknown, as is an empty argument, while a repeated "--window" changes nothing.
// Unknown arguments are kept in the order given and do not stop the ones after them: "--fullscreen
// --window x" still asks for the window.
TEST(ParseOptions, WindowIsTheOneOptionAndTheRestIsReported) {
    struct Case {
        std::vector<const char*> argv;
        bool windowed;
        std::vector<std::string> unknown;
    } cases[] = {
        {{"brontide"}, false, {}},
        {{"brontide", "--window"}, true, {}},
        {{"brontide", "--window", "--window"}, true, {}},
        {{"brontide", "--fullscreen", "--window", "x"}, true, {"--fullscreen", "x"}},
        {{"brontide", "--Window"}, false, {"--Window"}},
        {{"brontide", ""}, false, {""}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const additions::Options options =
            additions::ParseOptions(static_cast<int>(c.argv.size()), c.argv.data());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(options.windowed, c.windowed) << c.argv.size();
        EXPECT_EQ(options.unknown, c.unknown) << c.argv.size();
        for (const std::string& unknown : c.unknown)
            EXPECT_NE(err.find("brontide: unknown option \"" + unknown + "\" left out"),
                      std::string::npos)
                << err;
        // With nothing unknown the parser must print nothing at all; the search above would not
        // notice a stray message.
        if (c.unknown.empty()) {
            EXPECT_EQ(err, "");
        }
    }
}

TEST(ControlsPath, TheProgramFoldersFileWinsOverTheConfigurationFolders) {
    TempFolder base("controls-path");
    const fs::path program = base.Path() / "game", config = base.Path() / "config";
    struct Case {
        const char* what;
        bool inProgram, inConfig;
        std::string programFolder;
        std::string path;
    } cases[] = {
        {"both", true, true, program.string(), (program / "Controls.ini").string()},
        {"the program folder's only", true, false, program.string(),
         (program / "Controls.ini").string()},
        {"the configuration folder's only", false, true, program.string(),
         (config / "Controls.ini").string()},
        {"neither", false, false, program.string(), ""},
        {"no program folder", true, true, "", (config / "Controls.ini").string()},
    };
    for (const Case& c : cases) {
        // Both folders are emptied before each case. Otherwise the program folder's file from the
        // case before would still win in "the configuration folder's only".
        fs::remove_all(program);
        fs::remove_all(config);
        fs::create_directories(program);
        fs::create_directories(config);
        // The unnamed stream is destroyed at the end of its statement, which closes the file
        // before ControlsPath looks for it.
        if (c.inProgram) std::ofstream(program / "Controls.ini") << "Jump=W\n";
        if (c.inConfig) std::ofstream(config / "Controls.ini") << "Jump=W\n";
        EXPECT_EQ(additions::ControlsPath(c.programFolder, config.string()), c.path) << c.what;
    }
    // A folder of that name is no file.
    fs::remove_all(program);
    fs::remove_all(config);
    // Controls.ini itself becomes a folder here, and the configuration folder is gone, so a test
    // for mere existence would answer this path instead of "".
    fs::create_directories(program / "Controls.ini");
    EXPECT_EQ(additions::ControlsPath(program.string(), config.string()), "");
    EXPECT_EQ(additions::ControlsPath("", ""), "");
}

// The game with the additions installed, its program folder the session's.
class AdditionsInGame : public HeadlessGame {
protected:
    // Declared before data, whose initialiser uses its path: members are initialised in order of
    // declaration. The brontide folder inside it is not created here; the tests that put files
    // there create it.
    TempFolder elsewhere{"additions-data"};
    std::string data = (elsewhere.Path() / "brontide").string();
    // The game is handed a bare pointer to this object, so the hooks must be taken out before it
    // is replaced or destroyed.
    std::unique_ptr<Additions> added;

    void SetUp() override {
        HeadlessGame::SetUp();
        Install();
    }
    void TearDown() override {
        // One test leaves this folder at 0555. Write permission comes back here, where it is also
        // reached after a skip or a failed assertion, since entries cannot be removed from a
        // folder its user may not write.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        HeadlessGame::TearDown();
        // Must come before added.reset(), or the game would be left with a pointer to a destroyed
        // object.
        game::InstallHooks(nullptr);
        added.reset();
        // Bindings belong to the platform, not to the fixture; without this the keys of one test's
        // Controls.ini would still hold in the next test.
        platform::BindKeys({});
    }
    // May be called again within a test, after changing data or writing a Controls.ini, to have
    // the additions built afresh. The hooks are cleared first because assigning to added destroys
    // the object they point to.
    void Install(bool shared = false) {
        game::InstallHooks(nullptr);
        added =
            std::make_unique<Additions>(additions::Installation{folder.string(), shared}, data, "");
        game::InstallHooks(added.get());
    }
    // One monster, beaten five times so far.
    void OneMonster() {
        testing_support::WriteSolidPicture((folder / "Monsters" / "01 Ogre 0.gif").string(), 4, 4,
                                           platform::RGB(200, 200, 200));
        std::ofstream(folder / "History.ini", std::ios::binary) << "01 Ogre 0.gif,5\r\n";
    }
};

TEST_F(AdditionsInGame, F12KeepsTheFieldAsItWasShown) {
    Start();
    Frames(3);
    Press(vk::F12);
    Frame();
    // A copy, since the field goes on changing with the next frame while the shot must match this
    // one.
    const std::vector<std::uint32_t> shown = session.Field().colour;
    const int width = session.Field().width, height = session.Field().height;
    Frame(); // held: no second shot
    // Flushed before the list is read, so that a shot still being written is counted too.
    added->Shots().Flush();
    ASSERT_EQ(added->Shots().Written().size(), 1u);
    const std::string path = added->Shots().Written()[0];
    EXPECT_EQ(fs::path(path).parent_path(), folder / "Screenshots");
    EXPECT_EQ(fs::path(path).filename().string().rfind("brontide-", 0), 0u) << path;
    auto* read = static_cast<platform::Bitmap*>(platform::LoadPicture(path));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width, width);
    EXPECT_EQ(read->height, height);
    // Compared inside EXPECT_TRUE so that a mismatch prints the message and not every pixel.
    EXPECT_TRUE(read->colour == shown) << "the picture is not the field of F12's frame";
    platform::DeleteObject(read);

    // A shot is taken when the key goes down, so the game has to see it up for a frame before a
    // second press counts.
    Release(vk::F12);
    Frame();
    Press(vk::F12);
    Frame();
    added->Shots().Flush();
    EXPECT_EQ(added->Shots().Written().size(), 2u);
}

TEST_F(AdditionsInGame, EnterAfterTheDeathFrameAsksForAnotherTry) {
    Start();
    Frames(3);
    Press(vk::Return); // alive: nothing
    Frame();
    Release(vk::Return);
    Frame();
    ASSERT_EQ(game::gStateWanted, 1);
    EXPECT_FALSE(added->TakeRetry());

    // He dies and Enter goes down before the same frame runs. Holding the key through the next
    // frame must not ask either: only a fresh press after the death frame does.
    game::FrmMain().mMan->Die(1);
    Press(vk::Return); // in the frame he dies in: the death picture has not been seen yet
    Frame();
    Frame();
    EXPECT_EQ(game::gStateWanted, 1);
    EXPECT_FALSE(added->TakeRetry());

    Release(vk::Return);
    Frame();
    Press(vk::Return);
    Frame();
    EXPECT_EQ(game::gStateWanted, 2);
    EXPECT_TRUE(added->TakeRetry());
    EXPECT_FALSE(added->TakeRetry()); // asking clears it
    Frame();
    EXPECT_FALSE(game::IsFormLoaded("frmMain")); // the game ended as Esc ends it
}

TEST_F(AdditionsInGame, AWritableProgramFolderKeepsTheProgressBesideTheProgram) {
    fs::create_directories(data);
    std::ofstream(fs::path(data) / "History.ini", std::ios::binary) << "01 Ogre 0.gif,7\r\n";
    OneMonster();
    Start();
    Frames(2);
    EXPECT_EQ(game::gRoster[1].count, 5); // the program folder's, not the data folder's
    game::gRoster[1].count = 6;
    // TrySaveRoster answers an error or nothing, so an empty optional means the save went through.
    EXPECT_FALSE(game::TrySaveRoster().has_value());
    EXPECT_EQ(Contents(folder / "History.ini"), "01 Ogre 0.gif,6\r\n");
    EXPECT_EQ(Contents(fs::path(data) / "History.ini"), "01 Ogre 0.gif,7\r\n");
}

TEST_F(AdditionsInGame, AnInstalledCopyPlaysThePlayersMonstersAmongItsOwnAndSavesToTheirFolder) {
    // Replaces the additions that SetUp installed with those of a shared installation, before the
    // game starts and reads its roster.
    Install(true);
    OneMonster(); // shipped, with a History.ini beside it that an installed copy does not read
    const fs::path own = fs::path(data) / "Monsters";
    fs::create_directories(own);
    // The names sort on either side of the shipped "01 Ogre 0.gif", so the expected order shows
    // the two folders merged by name and not listed one after the other.
    for (const char* name : {"00 Bat 0.gif", "02 Troll 0.gif"})
        testing_support::WriteSolidPicture((own / name).string(), 4, 4,
                                           platform::RGB(200, 200, 200));
    std::ofstream(fs::path(data) / "History.ini", std::ios::binary) << "02 Troll 0.gif,2\r\n";
    Start();
    Frames(2);
    std::vector<std::string> names;
    for (std::size_t e = 1; e < game::gRoster.size(); ++e)
        names.push_back(game::gRoster[e].name + "," + std::to_string(game::gRoster[e].count));
    EXPECT_EQ(names,
              (std::vector<std::string>{"00 Bat 0.gif,0", "01 Ogre 0.gif,0", "02 Troll 0.gif,2"}));
    EXPECT_EQ(game::gRoster[1].path, (own / "00 Bat 0.gif").string());
    // The roster is counted from 1, so entry 3 is the Troll. The save below writes every monster
    // in roster order, those with a count of 0 included.
    game::gRoster[3].count = 3;
    EXPECT_FALSE(game::TrySaveRoster().has_value());
    EXPECT_EQ(Contents(fs::path(data) / "History.ini"),
              "00 Bat 0.gif,0\r\n01 Ogre 0.gif,0\r\n02 Troll 0.gif,3\r\n");
    EXPECT_EQ(Contents(folder / "History.ini"), "01 Ogre 0.gif,5\r\n");
}

TEST_F(AdditionsInGame, ASaveThatFailsInBothPlacesNamesTheDataFolder) {
    // The data folder lies inside the program folder, so that neither can be written once that
    // is read-only.
    data = (folder / "data" / "brontide").string();
    // SetUp installed the additions with the former data folder, so they are built again with the
    // new one.
    Install();
    OneMonster();
    Start();
    Frames(2);
    game::gRoster[1].count = 6;
    fs::permissions(folder, fs::perms(0555));
    std::optional<platform::RuntimeError> error;
    {
        // Permissions do not hold root back, so the save is tried as another user. The block ends
        // that before the checks below read the files.
        ActingAsNobody nobody;
        if (nobody.Failed()) GTEST_SKIP() << "running as root, and cannot act as nobody here";
        error = game::TrySaveRoster();
    }
    ASSERT_TRUE(error.has_value());
    const std::string text = error->Text();
    const std::string written = (fs::path(data) / "History.ini").string();
    EXPECT_NE(text.find("Your progress could not be saved.\nCannot write '" + written + "'"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("The game keeps History.ini in its own folder, " + folder.string() +
                        ", or, where it may not write there, in " + written +
                        "; neither can be written."),
              std::string::npos)
        << text;
    // The failed save must leave the earlier progress whole, with the old count of 5 and not the 6
    // in memory.
    EXPECT_EQ(Contents(folder / "History.ini"), "01 Ogre 0.gif,5\r\n");
}

TEST_F(AdditionsInGame, AControlsFileBesideTheProgramBindsTheKeys) {
    std::ofstream(folder / "Controls.ini") << "Jump=W\nSword=Spcae\n";
    testing::internal::CaptureStderr();
    Install();
    const std::string err = testing::internal::GetCapturedStderr();
    // TableKeysOf goes from a key on the keyboard to the keys the game itself asks about. W now
    // stands for Space, the game's own jump key, while the real Space key stands for nothing: a
    // line replaces an action's keys and does not add to them.
    const std::vector<std::uint8_t> w = platform::TableKeysOf(platform::KeyFromName("W"));
    EXPECT_NE(std::find(w.begin(), w.end(), vk::Space), w.end());
    EXPECT_TRUE(platform::TableKeysOf(platform::KeyFromName("Space")).empty());
    // The faulty line is reported, naming the file, and its action keeps its key.
    EXPECT_NE(err.find((folder / "Controls.ini").string() + ":2:"), std::string::npos) << err;
    EXPECT_EQ(platform::TableKeysOf(platform::KeyFromName("Z")), std::vector<std::uint8_t>{'Z'});
}

} // namespace
