// Recorded runs of the whole game: each case starts the game headless on a frozen program folder,
// plays a key script frame by frame and writes a dump every few frames (the loop's state, the
// camera, the swordsman, the monster, the roster, the particles and a hash of the play field's
// pixels). The dump must match the file recorded under fixtures/golden/; a run started with
// --rewrite-golden (or GOLDEN_REWRITE=1) writes the files anew when a change is meant.
#include "GoldenRun.h"
#include "TestPaths.h"

#include "HeadlessGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace game;
using testing_support::HeadlessGame;

namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    const char* name;
    const char* monsters; // files of the frozen Monsters folder, ';' between them; "" for none
    const char* history;  // History.ini as it stands before the run; nullptr for none
    std::uint64_t seed;
    int desktopWidth, desktopHeight;
    const char* script; // KEY@FROM-TO holds a key over frames [FROM, TO); KEY@N taps it at N
    int frames;
    int every; // a dump every this many frames
};

// One line a run. The synthetic monsters are written by the test: "Slab", a long low white slab,
// all weak spot; "Ember", a block of burning red. The others are frozen copies of the game's own.
const GoldenCase kCases[] = {
    {"free_view_without_monsters", "", nullptr, 7, 1024, 768,
     "Right@10-200 Up@150-260 Left@300-420 Down@380-520", 600, 20},
    {"mossback_walk_jump_and_climb", "01 Mossback 0.gif", nullptr, 11, 1024, 768,
     "Right@0-760 Space@180-190 X@600-1150 Up@640-900 Right@880-1000 Z@1000-1080 Down@1075-1085 "
     "Left@1150-1250 Space@1160-1170",
     1400, 25},
    {"stone_ogre_walks_and_fights", "01 Mossback 0.gif;02 Stone_Ogre 5-10-20.gif",
     "01 Mossback 0.gif,1\r\n", 23, 1024, 768,
     "Right@20-500 C@330-340 X@300-1100 Up@340-800 Right@800-900 Z@850-930 Right@925-935 F@950 "
     "F@960 Z@1000-1080 Down@1075-1085 Left@1100-1200 Space@1150-1160",
     1500, 25},
    {"sky_ray_floats_at_full_screen", "03 Sky_Ray 40-41-42.gif", nullptr, 5, 1920, 1080,
     "Right@30-1300 Space@700-710 X@700-1500 Up@900-1400 Z@1300-1370 Up@1365-1375", 1600, 25},
    {"slab_beaten_then_the_next_monster", "Slab;01 Mossback 0.gif", nullptr, 3, 1024, 768,
     "Right@0-650 F@660 F@670 F@680 Z@690-770 Down@768-775 Right@900-1100", 1400, 25},
    {"ember_burns_the_swordsman", "Ember", nullptr, 9, 1024, 768,
     "Right@0-700 Space@600-610 Right@900-1000", 1100, 25},
};

bool RewriteRequested() {
    const char* value = std::getenv("GOLDEN_REWRITE");
    return testing_support::gRewriteGolden || (value != nullptr && std::string(value) == "1");
}

fs::path GoldenFolder() {
    return fs::path(testing_support::kFixturesDir) / "golden";
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

class GoldenRun : public HeadlessGame, public testing::WithParamInterface<GoldenCase> {
protected:
    void PrepareFolder(const GoldenCase& run) {
        // The frozen pictures replace the fixture's one-colour stand-ins.
        for (const auto& entry : fs::directory_iterator(GoldenFolder() / "program" / "images"))
            fs::copy_file(entry.path(), folder / "images" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        for (const std::string& monster : Split(run.monsters, ';')) {
            if (monster == "Slab")
                testing_support::WriteSolidPicture((folder / "Monsters" / "00 Slab 0.gif").string(),
                                                   80, 1, platform::RGB(255, 255, 255));
            else if (monster == "Ember")
                testing_support::WriteSolidPicture(
                    (folder / "Monsters" / "00 Ember 0.gif").string(), 30, 12,
                    platform::RGB(255, 0, 0));
            else
                fs::copy_file(GoldenFolder() / "program" / "Monsters" / monster,
                              folder / "Monsters" / monster);
        }
        if (run.history != nullptr) std::ofstream(folder / "History.ini") << run.history;
    }
};

TEST_P(GoldenRun, MatchesItsRecording) {
    const GoldenCase& run = GetParam();
    desktopWidth = run.desktopWidth;
    desktopHeight = run.desktopHeight;
    profile = run.desktopWidth == 1024 && run.desktopHeight == 768 ? DisplayProfile::Fixed1024x768
                                                                   : DisplayProfile::Desktop;
    PrepareFolder(run);
    const testing_support::KeyScript script = testing_support::ParseKeyScript(run.script);
    ASSERT_TRUE(script.error.empty()) << script.error;

    Start();
    platform::Randomize(run.seed);
    std::string dump;
    for (int frame = 0; frame < run.frames; ++frame) {
        for (const auto& [key, down] : script.ChangesAt(frame)) down ? Press(key) : Release(key);
        Frame();
        if ((frame + 1) % run.every == 0) dump += testing_support::DumpLine(frame + 1) + "\n";
    }

    const fs::path recorded = GoldenFolder() / (std::string(run.name) + ".txt");
    if (RewriteRequested()) {
        std::ofstream(recorded, std::ios::binary) << dump;
        std::printf("rewrote %s\n", recorded.string().c_str());
        return;
    }
    std::ifstream in(recorded, std::ios::binary);
    ASSERT_TRUE(in) << "no recording " << recorded
                    << "; run golden_tests --rewrite-golden to make one";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == dump) return;
    // Keep the run's own dump beside the build for a closer look.
    const fs::path actual = fs::current_path() / (std::string(run.name) + ".actual.txt");
    std::ofstream(actual, std::ios::binary) << dump;
    ADD_FAILURE() << testing_support::FirstDifference(expected.str(), dump)
                  << "\nwhole run written to " << actual;
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
