// The two monster tools run as programs, as a monster maker runs them: monster-check on small
// pictures drawn here (one problem each, and one fit monster), and monster-preview on a shipped
// monster, whose GIF is read back frame by frame.
#include "TestPaths.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/pictures/GifWriter.h"
#include "platform/pictures/PictureLoader.h"
#include "survey/MonsterSurvey.h"
#include "tools/GifFrames.h"
#include "tools/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using BitmapPtr = platform::GdiPtr<platform::Bitmap>;

using testing_support::ProgramRun;

class MonsterTools : public testing_support::ProgramTest {
protected:
    // A monster drawn with letters ('.' see-through, 'b' body, 'g' grip, 'w' white), each
    // letter a block of `scale` cells, written as a GIF.
    std::string Draw(const std::string& name, const std::vector<std::string>& rows, int scale) {
        const int width = static_cast<int>(rows[0].size()) * scale;
        const int height = static_cast<int>(rows.size()) * scale;
        platform::Bitmap bitmap(width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const char c = rows[y / scale][x / scale];
                bitmap.ColourRow(y)[x] = c == 'b'   ? 0xC8C8D2u
                                         : c == 'g' ? 0x94BE39u
                                         : c == 'w' ? 0xFFFFFFu
                                                    : 0u;
            }
        const std::string path = (folder_ / name).string();
        platform::SaveGif(bitmap, path);
        return path;
    }

    // Ladders up both ends of a slab, three weak spots on top, far enough apart.
    std::vector<std::string> FitRows() const {
        return {"..w.....w.....w..", "gbbbbbbbbbbbbbbbg", "gbbbbbbbbbbbbbbbg"};
    }
};

TEST_F(MonsterTools, CheckPassesAFitMonsterAndWritesItsMap) {
    const std::string fit = Draw("01 Fit 0.gif", FitRows(), 5);
    const std::string map = (folder_ / "map.png").string();
    const ProgramRun run = Start(testing_support::kMonsterCheck, {"--map", map, fit});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Fit"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Weak spots     3"), std::string::npos) << run.out;
    const BitmapPtr picture(platform::LoadPicture(map));
    EXPECT_EQ(picture->width, 17 * 5 * 3);
    EXPECT_EQ(picture->height, 3 * 5 * 6);
    // Cell (1, 7) of the left ladder in the map's grip colour; (20, 7) in its body grey.
    EXPECT_EQ(picture->ColourRow(7 * 6 + 2)[1 * 3 + 1], 0x28BE3Cu);
    EXPECT_EQ(picture->ColourRow(7 * 6 + 2)[20 * 3 + 1], 0x969696u);
}

TEST_F(MonsterTools, CheckGivesOneLinePerProblemNamingTheFileAndStatusOne) {
    // Two weak spots only; the right ladder gone, so neither can be reached from the right.
    const std::string lopsided =
        Draw("02 Lopsided 0.gif", {"..w.....w....", "gbbbbbbbbbbbb", "gbbbbbbbbbbbb"}, 5);
    const std::string junk = (folder_ / "03 Junk 0.gif").string();
    std::ofstream(junk) << "not a picture";
    const std::string badName = Draw("04 Bad .gif", FitRows(), 5);
    const std::string fit = Draw("05 Fit 0.gif", FitRows(), 5);

    const ProgramRun run = Start(testing_support::kMonsterCheck, {lopsided, junk, badName, fit});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {lopsided, ": 2 weak spots"},
        {lopsided, ": weak spot 1 (at x 10-14, y 0-4) has no strike stance reachable from the "
                   "ground on the right: no cell with footing, or grip with strength left for a "
                   "full charge, from which a stroke reaches it"},
        {lopsided, ": weak spot 2 (at x 40-44, y 0-4) has no strike stance reachable from the "
                   "ground on the right"},
        {junk, ": the picture does not load: "},
        {badName, ": the game rejects the name: Movement portion"},
    };
    ASSERT_EQ(run.errLines.size(), expected.size()) << run.err;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(run.errLines[i].rfind(expected[i].first + expected[i].second, 0), 0u)
            << run.errLines[i];
}

TEST_F(MonsterTools, CheckRefusesAtOnceWhatWouldHoldItAndWritesNamesOut) {
    // A pipe named as a monster waited for a writer; a picture of 28 bytes stating 16384 x 16384
    // pixels took 31 s and 2.37 GB; an escape sequence in a name reached the terminal.
    const std::string pipe = (folder_ / "06 Pipe 0.gif").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = (folder_ / "07 Huge 0.gif").string();
    fs::copy_file(std::string(testing_support::kFixturesDir) + "/pictures/states-16384-square.gif",
                  huge);
    const std::string evil = Draw("08 \x1b]0;owned\x07"
                                  "Evil_\x9b"
                                  "2J 0.gif",
                                  FitRows(), 5);
    const std::string shown = (folder_ / "08 %1B]0;owned%07Evil_%9B2J 0.gif").string();

    // timeout: a tool that waits after all fails here (status 124) rather than hanging the run.
    const ProgramRun run =
        Start("timeout", {"60", testing_support::kMonsterCheck, pipe, huge, evil});
    EXPECT_EQ(run.status, 1) << run.err;
    ASSERT_EQ(run.errLines.size(), 2u) << run.err;
    EXPECT_EQ(run.errLines[0], pipe + ": the picture does not load: Cannot open picture '" + pipe +
                                   "': it is not a regular file");
    EXPECT_EQ(run.errLines[1].rfind(huge + ": the game refuses a picture this large: 16384 x "
                                           "16384 cells",
                                    0),
              0u)
        << run.errLines[1];
    EXPECT_NE(run.out.find(shown), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Name           %1B]0;owned%07Evil %9B2J"), std::string::npos)
        << run.out;
    for (const std::string* text : {&run.out, &run.err})
        EXPECT_EQ(text->find_first_of("\x1b\x07\x9b"), std::string::npos) << *text;
}

TEST_F(MonsterTools, CheckTimingPlaysTheRoutesWithAPersonsTiming) {
    const std::string fit = Draw("01 Fit 0.gif", FitRows(), 5);
    const ProgramRun run = Start(testing_support::kMonsterCheck, {"--timing", fit});
    EXPECT_EQ(run.status, 0) << run.err;
    // The ladders forgive a person's slips: every climb of every route gets there.
    for (const char* side : {"left", "right"}) {
        const std::size_t row = run.out.find(std::string("  Difficulty     ") + side);
        ASSERT_NE(row, std::string::npos) << run.out;
        const std::string line = run.out.substr(row, run.out.find('\n', row) - row);
        EXPECT_NE(line.find(", timing 20/20"), std::string::npos) << line;
    }

    // Without the game's pictures there is no game to play it in: said, naming the file.
    const ProgramRun lost = Start(testing_support::kMonsterCheck,
                                  {"--timing", "--images", (folder_ / "nowhere").string(), fit});
    EXPECT_EQ(lost.status, 1);
    ASSERT_FALSE(lost.errLines.empty()) << lost.out;
    EXPECT_EQ(lost.errLines[0].rfind(fit + ": cannot copy the game's images from '", 0), 0u)
        << lost.err;
    EXPECT_NE(lost.out.find("timing not measured"), std::string::npos) << lost.out;
}

TEST_F(MonsterTools, CheckShowsStancesDifficultyAndPockets) {
    // The fit slab, one row deeper, with a hollow in its foot, closed by the ground.
    const std::vector<std::string> rows = {"..w.....w.....w..", "gbbbbbbbbbbbbbbbg",
                                           "gbbbbbbbbbbbbbbbg", "gbbbbbb.bbbbbbbbg"};
    for (const auto& [name, moves] :
         {std::pair{"06 Hollow 1.gif", true}, std::pair{"07 Hollow 0.gif", false}}) {
        SCOPED_TRACE(name);
        const std::string file = Draw(name, rows, 5);
        const ProgramRun run = Start(testing_support::kMonsterCheck, {file});
        for (const char* line :
             {// Up the left ladder, onto its top, along and up onto the white to strike down;
              // from the right over the other two weak spots.
              "     1  x 10-14, y 0-4           25  2, 26 cells        yes, 30 moves, stands, "
              "0 overhangs   yes, 102 moves, stands, 0 overhangs\n",
              "  Difficulty     left 29.5: hanging 26.5 s, 0 jumps, 12 strokes, 0 overhangs, "
              "nearest red none, timing not measured\n",
              "  Difficulty     right 29.5: hanging 26.5 s, 0 jumps, 12 strokes, 0 overhangs, "
              "nearest red none, timing not measured\n",
              "                 x 35-39, y 15-19, 25 cells\n"})
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
        const std::string problem = file + ": pocket at x 35-39, y 15-19 (25 cells): a hollow "
                                           "inside the body that the moving monster can push "
                                           "the swordsman into";
        if (moves) {
            EXPECT_NE(run.out.find("  Pockets        1\n"), std::string::npos) << run.out;
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.errLines, std::vector<std::string>{problem});
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("Pockets        1 (the monster stands still: it cannot push "
                                   "him into them)"),
                      std::string::npos)
                << run.out;
        }
    }
}

TEST_F(MonsterTools, CheckMapMarksTheStances) {
    // The fit slab under a row of open air, so that the stances on top of the weak spots lie
    // inside the picture.
    std::vector<std::string> rows = FitRows();
    rows.insert(rows.begin(), std::string(rows[0].size(), '.'));
    const std::string fit = Draw("01 Fit 0.gif", rows, 5);
    const std::string map = (folder_ / "map.png").string();
    const ProgramRun run = Start(testing_support::kMonsterCheck, {"--map", map, fit});
    ASSERT_EQ(run.status, 0) << run.err;
    const BitmapPtr picture(platform::LoadPicture(map));
    const game::MonsterSurvey survey = game::MonsterSurvey::FromFile(fit);
    const std::uint32_t cyan = 0x00DCFFu;
    for (const auto& spot : survey.WeakSpots())
        for (const auto& route : spot.routes) {
            ASSERT_TRUE(route.found);
            const game::MonsterSurvey::Cell stance = route.Stance();
            SCOPED_TRACE(std::to_string(stance.x) + ", " + std::to_string(stance.y));
            ASSERT_TRUE(stance.x >= 0 && stance.y >= 0 && stance.x < survey.Width() &&
                        stance.y < survey.Height());
            // All 3 x 6 pixels of the cell, and not the cells beside it.
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(picture->ColourRow(stance.y * 6 + y)[stance.x * 3 + x], cyan);
        }
    // The left ladder's cell (1, 12), far from any stance, keeps its grip colour.
    EXPECT_EQ(picture->ColourRow(12 * 6 + 2)[1 * 3 + 1], 0x28BE3Cu);
    // The top-left corner, see-through in the picture, carries the difficulty: text on a
    // dark-blue label.
    const std::uint32_t blue = 0x141E8Cu;
    EXPECT_EQ(picture->ColourRow(1)[1], blue);
    EXPECT_EQ(picture->ColourRow(18)[2], blue);
    int text = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 5; x < 150; ++x) text += picture->ColourRow(y)[x] != blue ? 1 : 0;
    EXPECT_GT(text, 100) << "letters on the label";
}

TEST_F(MonsterTools, CheckAndPreviewExplainThemselves) {
    for (const char* program : {testing_support::kMonsterCheck, testing_support::kMonsterPreview}) {
        SCOPED_TRACE(program);
        const ProgramRun help = Start(program, {"--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("usage:"), std::string::npos);
        const ProgramRun none = Start(program, {});
        EXPECT_EQ(none.status, 2);
        EXPECT_NE(none.err.find("usage:"), std::string::npos);
    }
}

TEST_F(MonsterTools, PreviewRefusesAPictureThatDoesNotLoad) {
    const std::string junk = (folder_ / "03 Junk 0.gif").string();
    std::ofstream(junk) << "not a picture";
    const ProgramRun run =
        Start(testing_support::kMonsterPreview, {junk, "-o", (folder_ / "out.gif").string()});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.errLines.size(), 1u) << run.err;
    EXPECT_EQ(run.errLines[0].rfind(junk + ": the picture does not load: ", 0), 0u);
    EXPECT_FALSE(fs::exists(folder_ / "out.gif"));
}

// The centre of the pixels that have one of the monster's own colours, and how many there are.
struct Spread {
    double x = 0, y = 0;
    long count = 0;
};

Spread MonsterPixels(const platform::Bitmap& frame, const std::set<std::uint32_t>& colours) {
    Spread spread;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (colours.count(frame.ColourRow(y)[x]) != 0) {
                spread.x += x;
                spread.y += y;
                ++spread.count;
            }
    if (spread.count > 0) {
        spread.x /= static_cast<double>(spread.count);
        spread.y /= static_cast<double>(spread.count);
    }
    return spread;
}

TEST_F(MonsterTools, PreviewOfAShippedMonsterMovesFrameByFrame) {
    std::vector<fs::path> shipped;
    for (const auto& entry :
         fs::directory_iterator(fs::path(testing_support::kContentDir) / "Monsters"))
        shipped.push_back(entry.path());
    ASSERT_FALSE(shipped.empty());
    const fs::path monster = *std::min_element(shipped.begin(), shipped.end());
    const std::string out = (folder_ / "preview.gif").string();
    const int seconds = 2, step = 10;
    const ProgramRun run = Start(testing_support::kMonsterPreview,
                                 {monster.string(), "-o", out, "--seconds", std::to_string(seconds),
                                  "--step", std::to_string(step), "--images",
                                  (fs::path(testing_support::kContentDir) / "images").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("code 3 of 3"), std::string::npos) << "a progress line: " << run.err;

    const testing_support::GifFrames gif =
        testing_support::WalkGif(testing_support::ReadBytes(out));
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(3 * seconds * 50 / step));
    EXPECT_EQ(gif.delays, std::vector<int>(gif.frames.size(), 2 * step)) << "20 ms a game frame";

    const BitmapPtr picture(platform::LoadPicture(monster.string()));
    std::set<std::uint32_t> colours(picture->colour.begin(), picture->colour.end());
    colours.erase(0); // see-through
    std::vector<Spread> spreads;
    for (std::size_t f = 0; f < gif.frames.size(); ++f) {
        const BitmapPtr frame(platform::LoadPictureFromMemory(gif.Frame(f), "frame"));
        spreads.push_back(MonsterPixels(*frame, colours));
    }
    // It rises out of the ground: ever more of it shows, and where it shows moves.
    EXPECT_GT(spreads.back().count, spreads.front().count + 100);
    int moves = 0;
    for (std::size_t f = 1; f < spreads.size(); ++f)
        if (spreads[f].count > 0 && spreads[f - 1].count > 0 &&
            std::hypot(spreads[f].x - spreads[f - 1].x, spreads[f].y - spreads[f - 1].y) >= 0.5)
            ++moves;
    EXPECT_GE(moves, 3) << "the monster's pixels stand still";
}

} // namespace
