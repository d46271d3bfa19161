// The additions reach the game only through its hooks: what they need to know they ask with the
// hooks' queries, what they change they answer. No file of theirs names one of the game's globals.
#include "TempFolder.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The game's globals the additions once read or wrote directly.
const std::regex
    kGameGlobal(R"(\b(gStateNow|gStateWanted|gRoster|gKeyboard|gMonstersLeft|gViewX|gScreenWidth|)"
                R"(gScreenHeight|gPixelWidth|gFieldWidth|gAudioReady)\b)");

// Every line of the sources under a folder that names one of them, as "file:line: text".
std::vector<std::string> LinesNamingGlobals(const fs::path& folder) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, kGameGlobal))
                found.push_back(
                    fs::relative(entry.path(), folder.parent_path().parent_path()).string() + ":" +
                    std::to_string(number) + ": " + line);
    }
    return found;
}

TEST(GameGlobals, NoAdditionNamesOne) {
    const fs::path additions = fs::path(testing_support::kSourceDir) / "src" / "additions";
    ASSERT_TRUE(fs::is_directory(additions)) << additions;
    const std::vector<std::string> found = LinesNamingGlobals(additions);
    std::string listed;
    for (const std::string& line : found) listed += "\n  " + line;
    EXPECT_TRUE(found.empty()) << "ask the hooks' queries instead:" << listed;
}

// The check itself finds a global however it is written, and only a whole name.
TEST(GameGlobals, TheCheckFindsEachWayOfNamingOne) {
    const testing_support::TempFolder root("game-globals");
    const fs::path folder = root.Path() / "src" / "additions";
    fs::create_directories(folder / "demo");
    std::ofstream(folder / "Clean.cpp") << "int gStateNowish = game::StateNow();\n// gRosterX\n";
    std::ofstream(folder / "demo" / "Reads.cpp") << "int a;\nif (game::gStateNow == 1) {}\n";
    std::ofstream(folder / "Writes.h") << "game::gStateWanted = 2;\n";
    std::ofstream(folder / "Notes.txt") << "gAudioReady\n"; // not a source file
    std::vector<std::string> found = LinesNamingGlobals(folder);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "src/additions/Writes.h:1: game::gStateWanted = 2;",
                         "src/additions/demo/Reads.cpp:2: if (game::gStateNow == 1) {}",
                     }));
}

} // namespace
