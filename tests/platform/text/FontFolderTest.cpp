// Fonts that travel with the game: a folder's fonts, named through its fonts.conf (the one the
// release ships), answer before the system's; what the folder cannot answer, the system does.
#include "TestPaths.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontMatch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kFixedPitch = 1;
const fs::path kLiberation = "/usr/share/fonts/truetype/liberation2";

LOGFONTA Describe(const char* face, int weight, std::uint8_t pitch = 0) {
    LOGFONTA logFont;
    logFont.lfHeight = -20;
    logFont.lfWeight = weight;
    logFont.lfPitchAndFamily = pitch;
    std::strncpy(logFont.lfFaceName, face, sizeof logFont.lfFaceName - 1);
    return logFont;
}

class FontFolder : public testing::Test {
protected:
    const fs::path folder =
        fs::temp_directory_path() / ("font-folder-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The release's aliases and the two Liberation Sans faces the game draws with; no
    // fixed-pitch face.
    void ReleaseFonts() {
        if (!fs::exists(kLiberation / "LiberationSans-Bold.ttf"))
            GTEST_SKIP() << "fonts-liberation2 is not installed";
        fs::copy_file(fs::path(testing_support::kSourceDir) / "packaging/fonts/fonts.conf",
                      folder / "fonts.conf");
        for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
            fs::copy_file(kLiberation / file, folder / file);
    }
    bool InFolder(const FontMatch& match) const {
        return fs::path(match.face->File()).parent_path() == folder;
    }
};

TEST_F(FontFolder, TheFoldersFacesAnswerTheNamesTheGameAsksFor) {
    ReleaseFonts();
    if (IsSkipped()) return;
    FontMatcher matcher(folder.string());
    struct Case {
        const char* name;
        int weight;
        const char* file;
    } cases[] = {
        {"Arial", FW_BOLD, "LiberationSans-Bold.ttf"},              // the play screen's texts
        {"MS Sans Serif", FW_NORMAL, "LiberationSans-Regular.ttf"}, // the form's own font
        {"", FW_NORMAL, "LiberationSans-Regular.ttf"},              // no name: the sans face
        {"No Such Face", FW_BOLD, "LiberationSans-Bold.ttf"}, // the folder's, not the system's
    };
    for (const Case& c : cases) {
        const FontMatch match = matcher.Match(Describe(c.name, c.weight));
        ASSERT_NE(match.face, nullptr) << c.name;
        EXPECT_EQ(fs::path(match.face->File()), folder / c.file) << c.name;
        EXPECT_FALSE(match.embolden) << c.name;
    }
}

TEST_F(FontFolder, AFixedPitchRequestTheFolderCannotAnswerGoesToTheSystem) {
    ReleaseFonts();
    if (IsSkipped()) return;
    FontMatcher matcher(folder.string());
    for (const LOGFONTA& logFont :
         {Describe("Courier New", FW_NORMAL), Describe("Arial", FW_NORMAL, kFixedPitch)}) {
        const FontMatch match = matcher.Match(logFont);
        ASSERT_NE(match.face, nullptr) << logFont.lfFaceName;
        EXPECT_TRUE(match.face->IsFixedPitch()) << logFont.lfFaceName;
        EXPECT_FALSE(InFolder(match)) << match.face->File();
    }
}

TEST_F(FontFolder, AFolderWithoutFontsLeavesEverythingToTheSystem) {
    // Missing, empty, and aliases with no face to name: the system's sans face each time.
    ReleaseFonts();
    if (IsSkipped()) return;
    fs::remove(folder / "LiberationSans-Regular.ttf");
    fs::remove(folder / "LiberationSans-Bold.ttf");
    std::ofstream(folder / "broken.ttf") << "not a font";
    for (const std::string& where :
         {std::string(), (folder / "missing").string(), folder.string()}) {
        FontMatcher matcher(where);
        const FontMatch match = matcher.Match(Describe("Arial", FW_BOLD));
        ASSERT_NE(match.face, nullptr) << where;
        EXPECT_FALSE(InFolder(match)) << where;
        EXPECT_FALSE(match.face->FamilyName().empty()) << where;
    }
}

} // namespace
