// The monster survey on small pictures drawn here: one picture per problem it must report, and
// pictures that show what the swordsman can and cannot climb to.
#include "survey/MonsterSurvey.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/pictures/GifWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using game::ColourRole;
using game::MonsterSurvey;
using Cell = MonsterSurvey::Cell;
using Side = MonsterSurvey::Side;

// A picture drawn cell by cell with letters: '.' see-through, 'b' body, 'g' grip, 'f' flesh,
// 'x' grip and flesh, 'w' white, 'r' red, 'd' dark.
std::int32_t ColourOf(char c) {
    switch (c) {
    case 'b':
        return 0xD2C8C8; // RGB(200, 200, 210)
    case 'g':
        return 0x39BE94; // grass green RGB(148, 190, 57)
    case 'f':
        return 0x14DCE6; // RGB(230, 220, 20): flesh, too saturated for grip
    case 'x':
        return 0x46D2DC; // RGB(220, 210, 70): grip and flesh
    case 'w':
        return 0xFFFFFF;
    case 'r':
        return 0x0000FF; // RGB(255, 0, 0)
    case 'd':
        return 0x606060; // RGB(96, 96, 96), a cut hole
    default:
        return 0;
    }
}

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), cells_(height, std::string(width, '.')) {}
    explicit Canvas(std::vector<std::string> rows)
        : width_(static_cast<int>(rows[0].size())), height_(static_cast<int>(rows.size())),
          cells_(std::move(rows)) {}

    // Fills columns x0..x1 and rows y0..y1, both inclusive.
    Canvas& Fill(int x0, int y0, int x1, int y1, char c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cells_[y][x] = c;
        return *this;
    }
    Canvas& Set(int x, int y, char c) { return Fill(x, y, x, y, c); }

    std::vector<std::int32_t> Colours() const {
        std::vector<std::int32_t> colours;
        for (const std::string& row : cells_)
            for (const char c : row) colours.push_back(ColourOf(c));
        return colours;
    }
    MonsterSurvey Survey(const std::string& name = "01 Fixture 0-0-0.gif") const {
        return MonsterSurvey(name, width_, height_, Colours());
    }

private:
    int width_, height_;
    std::vector<std::string> cells_;
};

// A slab of body `height` rows high with a grip ladder up each end and three weak spots on top,
// 32 cells apart.
Canvas Slab(int height) {
    Canvas c(90, height + 2);
    c.Fill(0, 2, 89, height + 1, 'b').Fill(0, 2, 0, height + 1, 'g');
    c.Fill(89, 2, 89, height + 1, 'g');
    for (const int x : {10, 42, 74}) c.Fill(x, 0, x + 2, 1, 'w');
    return c;
}

// A monster with nothing wrong.
Canvas FitSlab() {
    return Slab(10);
}

// Every step of a route is a move the reach model allows, and its end strikes the weak spot.
void ExpectSoundRoute(const MonsterSurvey& survey, int spot, Side side) {
    const auto& route = survey.WeakSpots()[spot].routes[side == Side::Left ? 0 : 1];
    ASSERT_TRUE(route.found);
    ASSERT_FALSE(route.steps.empty());
    EXPECT_EQ(route.steps.front().kind, MonsterSurvey::MoveKind::Start);
    EXPECT_EQ(route.steps.front().cell.y, survey.Height() - 1) << "starts on the ground";
    for (std::size_t i = 0; i < route.steps.size(); ++i) {
        const Cell c = route.steps[i].cell;
        EXPECT_TRUE(survey.Usable(c)) << "step " << i << " at " << c.x << ", " << c.y;
        if (i == 0) continue;
        const Cell p = route.steps[i - 1].cell;
        if (route.steps[i].kind == MonsterSurvey::MoveKind::Fall) {
            EXPECT_EQ(std::abs(c.x - p.x), 1) << "step " << i;
            EXPECT_GE(c.y, p.y) << "step " << i;
        } else {
            EXPECT_EQ(std::max(std::abs(c.x - p.x), std::abs(c.y - p.y)), 1) << "step " << i;
        }
    }
    const Cell end = route.steps.back().cell;
    EXPECT_EQ(route.Stance(), end);
    EXPECT_EQ(route.stanceFooting,
              end.y + 1 >= survey.Height() || game::IsSolidRole(survey.RoleAt(end.x, end.y + 1)));
    EXPECT_GE(route.reach, 1);
    EXPECT_LE(route.reach, 3);
    EXPECT_EQ(survey.WeakSpotAt(end.x + route.reach * route.dx, end.y + route.reach * route.dy),
              spot);
}

TEST(MonsterSurvey, AFitMonsterHasNoProblemsAndSoundRoutesFromBothSides) {
    const MonsterSurvey survey = FitSlab().Survey("07 Red_Ogre 12-30-41.gif");
    EXPECT_TRUE(survey.Problems().empty()) << survey.Problems().front();
    EXPECT_EQ(survey.Name().name, "Red Ogre");
    EXPECT_EQ(survey.Width(), 90);
    EXPECT_EQ(survey.Height(), 12);
    EXPECT_EQ(survey.RoleCount(ColourRole::White), 18);
    EXPECT_EQ(survey.RoleCount(ColourRole::Grip), 20);
    EXPECT_EQ(survey.RoleCount(ColourRole::Body), 880);
    ASSERT_EQ(survey.WeakSpots().size(), 3u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(survey.WeakSpots()[s].separation, 30);
        ExpectSoundRoute(survey, s, Side::Left);
        ExpectSoundRoute(survey, s, Side::Right);
    }
    EXPECT_EQ(survey.WeakSpots()[0].nearest, 1);
    EXPECT_EQ(survey.WeakSpots()[2].nearest, 1);
}

// The problem for a weak spot with no strike stance from a side.
std::string NoStance(int spot, const std::string& where, const std::string& side) {
    return "weak spot " + std::to_string(spot) + " (at " + where +
           ") has no strike stance reachable from the ground on the " + side +
           ": no cell with footing, or grip with strength left for a full charge, from which a "
           "stroke reaches it";
}

struct ProblemCase {
    const char* what;
    std::string name;
    Canvas picture;
    std::vector<std::string> expected; // one problem line each, in order, after "<name>: "
};

TEST(MonsterSurvey, EachProblemIsOneLineNamingTheFile) {
    const ProblemCase cases[] = {
        {"a name with no token",
         ".gif",
         FitSlab(),
         {"the game rejects the name: Filename '.gif' retrieved from /Monsters folder makes no "
          "sense."}},
        {"an empty movement part",
         "5 Blob .gif",
         FitSlab(),
         {"the game rejects the name: Movement portion of Filename '5 Blob .gif' retrieved from "
          "/Monsters folder makes no sense."}},
        {"two weak spots",
         "02 Pair 0.gif",
         FitSlab().Fill(74, 0, 76, 1, '.'),
         {"2 weak spots (patches of pure white); a monster needs at least 3"}},
        {"no weak spot at all",
         "02 Blank 0.gif",
         Canvas(5, 3).Fill(0, 0, 4, 2, 'b'),
         {"0 weak spots (patches of pure white); a monster needs at least 3"}},
        {"two weak spots 25 cells apart",
         "03 Close 0.gif",
         FitSlab().Fill(74, 0, 76, 1, '.').Fill(69, 0, 71, 1, 'w'),
         {"weak spots 2 and 3 are 25 cells apart; they must be more than 25 apart"}},
        {"a grip ladder on the left only",
         "04 Lopsided 0.gif",
         FitSlab().Fill(89, 2, 89, 11, 'b'),
         {NoStance(1, "x 10-12, y 0-1", "right"), NoStance(2, "x 42-44, y 0-1", "right"),
          NoStance(3, "x 74-76, y 0-1", "right")}},
        {"red beside the top of both ladders",
         "05 Guarded 0.gif",
         FitSlab().Set(2, 1, 'r').Set(87, 1, 'r'),
         {NoStance(1, "x 10-12, y 0-1", "left"), NoStance(1, "x 10-12, y 0-1", "right"),
          NoStance(2, "x 42-44, y 0-1", "left"), NoStance(2, "x 42-44, y 0-1", "right"),
          NoStance(3, "x 74-76, y 0-1", "left"), NoStance(3, "x 74-76, y 0-1", "right")}},
        {"a hollow in a walking monster, after the weak spots' problems",
         "06 Hollow 1.gif",
         FitSlab().Fill(74, 0, 76, 1, '.').Fill(30, 8, 33, 9, '.'),
         {"2 weak spots (patches of pure white); a monster needs at least 3",
          "pocket at x 30-33, y 8-9 (8 cells): a hollow inside the body that the moving monster "
          "can push the swordsman into"}},
    };
    for (const ProblemCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MonsterSurvey survey = c.picture.Survey(c.name);
        std::vector<std::string> expected;
        for (const std::string& line : c.expected) expected.push_back(c.name + ": " + line);
        EXPECT_EQ(survey.Problems(), expected);
    }
}

TEST(MonsterSurvey, SeparationIsTheSmallestChebyshevDistanceBetweenCells) {
    struct Case {
        int dx, dy, separation;
        bool problem;
    } cases[] = {{25, 0, 25, true},
                 {26, 0, 26, false},
                 {26, 26, 26, false},
                 {3, 25, 25, true},
                 {30, 2, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        // Two L-shaped weak spots whose nearest cells lie dx, dy apart, and a third far off.
        Canvas picture(120, 60);
        picture.Fill(0, 0, 3, 0, 'w').Fill(3, 0, 3, 3, 'w');
        picture.Fill(3 + c.dx, 3 + c.dy, 6 + c.dx, 3 + c.dy, 'w');
        picture.Set(119, 59, 'w');
        const MonsterSurvey survey = picture.Survey();
        ASSERT_EQ(survey.WeakSpots().size(), 3u);
        EXPECT_EQ(survey.WeakSpots()[0].separation, c.separation);
        EXPECT_EQ(survey.WeakSpots()[0].nearest, 1);
        const bool reported = std::any_of(
            survey.Problems().begin(), survey.Problems().end(),
            [](const std::string& line) { return line.find("apart") != std::string::npos; });
        EXPECT_EQ(reported, c.problem);
    }
}

// Whether weak spot 1 (of a picture drawn row by row) is reached from the left and right.
struct ReachCase {
    const char* what;
    std::vector<std::string> rows;
    bool left, right;
};

TEST(MonsterSurvey, ReachByClimbingBodyOrGrip) {
    const ReachCase cases[] = {
        {"steps of one cell are walked up",
         {"....w....", "...bbb...", "..bbbbb..", ".bbbbbbb.", "bbbbbbbbb"},
         true,
         true},
        {"a step two cells high is not",
         {"....w....", "....b....", "...bbb...", "..bbbbb..", "..bbbbb.."},
         false,
         false},
        {"a grip ladder on one side only",
         {".w.....", ".b.....", ".bbbbbg", ".bbbbbg", ".bbbbbg", ".bbbbbg"},
         false,
         true},
        {"dark cells are open: he walks through them",
         {"........", "dddd....", "dddd.w.b", "dddd.bbb"},
         true,
         false},
        {"red beside the only way up",
         {"....w....", "...bbb...", "..bbbbb..", ".bbbbbbbr", "bbbbbbbbb"},
         true,
         false},
        {"the sword reaches three cells, through body",
         {"bbbbbb", "bbbbbb", "bbbbbb", "bbwbbb"},
         true,
         false},
        {"the sword reaches diagonally, from the top of a short ladder",
         {"...w.", ".....", "b....", "bg...", "bg..."},
         false,
         true},
        {"he strikes three cells upward from the ground",
         {"gw.........", "g..........", "g..........", "b.........."},
         true,
         true},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MonsterSurvey survey = Canvas(c.rows).Survey();
        ASSERT_GE(survey.WeakSpots().size(), 1u);
        EXPECT_EQ(survey.Reachable(0, Side::Left), c.left);
        EXPECT_EQ(survey.Reachable(0, Side::Right), c.right);
        if (c.left) ExpectSoundRoute(survey, 0, Side::Left);
        if (c.right) ExpectSoundRoute(survey, 0, Side::Right);
    }
}

TEST(MonsterSurvey, AFallEndsOnTheFirstFootingOrClingCellBelow) {
    // A grip ladder up to a ledge; the weak spot sits low on the far side of a gap, so the only
    // way there is over the ledge and down the gap.
    const MonsterSurvey survey = Canvas({"gbbbb......", "g..........", "g..........", "g.......bbb",
                                         "g.......bwb", "gbbbbbbbbbb"})
                                     .Survey();
    ASSERT_EQ(survey.WeakSpots().size(), 1u);
    ExpectSoundRoute(survey, 0, Side::Left);
    const auto& steps = survey.WeakSpots()[0].routes[0].steps;
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const auto& step) {
        return step.kind == MonsterSurvey::MoveKind::Fall;
    }));
}

TEST(MonsterSurvey, RouteFromAnyUsableCell) {
    const MonsterSurvey survey = FitSlab().Survey();
    const MonsterSurvey::Route route = survey.RouteFrom({50, 1}, 0); // on top, right of spot 2
    ASSERT_TRUE(route.found);
    EXPECT_EQ(route.steps.front().cell, (Cell{50, 1}));
    EXPECT_EQ(survey.WeakSpotAt(route.steps.back().cell.x + route.reach * route.dx,
                                route.steps.back().cell.y + route.reach * route.dy),
              0);
    EXPECT_FALSE(survey.RouteFrom({50, 5}, 0).found) << "inside the body";
    EXPECT_FALSE(survey.RouteFrom({50, -1}, 0).found) << "in the air";
    EXPECT_FALSE(survey.RouteFrom({50, 1}, 7).found) << "no such weak spot";
}

TEST(MonsterSurvey, NoSqueezingDiagonallyBetweenTwoSolidCells) {
    // Two pockets in grip touching at a corner; the weak spot is in reach from the lower one only.
    const MonsterSurvey survey =
        Canvas({"gggggg", "g.gggg", "gg.gwg", "gggggg", "gggggg"}).Survey();
    ASSERT_EQ(survey.WeakSpots().size(), 1u);
    EXPECT_TRUE(survey.RouteFrom({2, 2}, 0).found);
    EXPECT_FALSE(survey.RouteFrom({1, 1}, 0).found);
}

// A grip ladder (column 1) from top to bottom beside a chimney (column 2) up a body pillar
// (columns 3-4) with the weak spot under it, `below` rows above the ground: the cells that
// strike it are beside the ladder (through it), in the chimney or round the white, all where he
// hangs; the top of the pillar is 30 rows higher.
Canvas Chimney(int below) {
    Canvas c(6, 31 + below);
    c.Fill(1, 0, 1, 30 + below, 'g').Fill(3, 0, 4, 29, 'b').Set(3, 30, 'w');
    return c;
}

TEST(MonsterSurvey, ARouteEndsOnAStanceWithFootingOrGripLeftForAFullCharge) {
    struct Case {
        const char* what;
        Canvas picture;
        bool found, footing;
    };
    const Case cases[] = {
        // 17 rows of climbing (289 frames) leave grip for a full charge: he strikes hanging,
        // three cells through the ladder.
        {"a short climb", Chimney(20), true, false},
        // 29 rows (493 frames) do not, though the model could hang on for far longer.
        {"a long climb", Chimney(32), false, false},
        {"a long climb to a shelf under the weak spot", Chimney(32).Set(3, 32, 'b'), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MonsterSurvey survey = c.picture.Survey();
        ASSERT_EQ(survey.WeakSpots().size(), 1u);
        EXPECT_EQ(survey.Reachable(0, Side::Left), c.found);
        const std::string problem =
            survey.FileName() + ": " + NoStance(1, "x 3-3, y 30-30", "left");
        EXPECT_EQ(std::count(survey.Problems().begin(), survey.Problems().end(), problem),
                  c.found ? 0 : 1);
        if (!c.found) continue;
        ExpectSoundRoute(survey, 0, Side::Left);
        EXPECT_EQ(survey.WeakSpots()[0].routes[0].stanceFooting, c.footing);
    }
}

struct PocketCase {
    const char* what;
    std::string name;
    std::vector<std::string> rows;
    std::vector<MonsterSurvey::Pocket> pockets;
    bool problems;
};

TEST(MonsterSurvey, PocketsAreHollowsClosedOffFromTheOpenSpaceRoundTheBody) {
    const std::string problem = ": a hollow inside the body that the moving monster can push the "
                                "swordsman into";
    const PocketCase cases[] = {
        {"a hollow in a walking monster",
         "01 Fixture 1-0-0.gif",
         {"bbbbbb", "b...bb", "b..bbb", "bbbbbb"},
         {{{1, 1}, {3, 2}, 5}},
         true},
        {"the same hollow in a monster that stands still",
         "01 Fixture 0-0-0.gif",
         {"bbbbbb", "b...bb", "b..bbb", "bbbbbb"},
         {{{1, 1}, {3, 2}, 5}},
         false},
        {"dark eyes drawn in the body, and a hopping monster",
         "01 Fixture 0-10-0.gif",
         {"bbbbbbb", "bdbbbdb", "bbbbbbb"},
         {{{1, 1}, {1, 1}, 1}, {{5, 1}, {5, 1}, 1}},
         true},
        {"a hollow open only downwards, onto the ground",
         "01 Fixture 2.gif",
         {"bbbbb", "bb.bb", "b...b"},
         {{{1, 1}, {3, 2}, 4}},
         true},
        {"a hollow touching the open space only at a corner",
         "01 Fixture 2.gif",
         {"..bbb", ".b..b", "bb..b", "bbbbb"},
         {{{2, 1}, {3, 2}, 4}},
         true},
        {"a notch open to the side", "01 Fixture 2.gif", {"bbbbb", "...bb", "bbbbb"}, {}, true},
        {"an eye high in a tall body, where it never closes round him",
         "01 Fixture 2.gif",
         {"bbbbb", "bdbbb", "bbbbb", "bbbbb", "bbbbb", "bbbbb", "bbbbb", "bbbbb"},
         {},
         true},
        {"a hollow reaching down to four rows above the bottom row",
         "01 Fixture 2.gif",
         {"bbbbb", "bdbbb", "bdbbb", "bbbbb", "bbbbb", "bbbbb", "bbbbb"},
         {{{1, 1}, {1, 2}, 2}},
         true},
        {"a floater's underside: no ground closes it",
         "01 Fixture 40-40-40.gif",
         {"bbbbb", "bb.bb", "b...b"},
         {},
         true},
        {"a notch open at the top", "01 Fixture 2.gif", {"bb.bb", "b..bb", "bbbbb"}, {}, true},
    };
    for (const PocketCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MonsterSurvey survey = Canvas(c.rows).Survey(c.name);
        ASSERT_EQ(survey.Pockets().size(), c.pockets.size());
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.pockets.size(); ++i) {
            const MonsterSurvey::Pocket &got = survey.Pockets()[i], &want = c.pockets[i];
            EXPECT_EQ(got.topLeft, want.topLeft) << i;
            EXPECT_EQ(got.bottomRight, want.bottomRight) << i;
            EXPECT_EQ(got.cells, want.cells) << i;
            if (c.problems)
                expected.push_back(
                    c.name + ": pocket at x " + std::to_string(want.topLeft.x) + "-" +
                    std::to_string(want.bottomRight.x) + ", y " + std::to_string(want.topLeft.y) +
                    "-" + std::to_string(want.bottomRight.y) + " (" + std::to_string(want.cells) +
                    (want.cells == 1 ? " cell)" : " cells)") + problem);
        }
        std::vector<std::string> reported;
        std::copy_if(
            survey.Problems().begin(), survey.Problems().end(), std::back_inserter(reported),
            [](const std::string& line) { return line.find(": pocket at") != std::string::npos; });
        EXPECT_EQ(reported, expected);
    }
}

TEST(MonsterSurvey, ARouteRoundABulgeRecordsAnOverhang) {
    // Grip on top of a slab, overhanging it by two cells on the left; the right face is straight.
    const MonsterSurvey survey = Canvas({".......w..", "..ggggggg.", "....ggggg.", "....ggggg.",
                                         "....ggggg.", "....ggggg.", "....ggggg."})
                                     .Survey();
    ASSERT_EQ(survey.WeakSpots().size(), 1u);
    ExpectSoundRoute(survey, 0, Side::Left);
    ExpectSoundRoute(survey, 0, Side::Right);
    // Under the bulge at its outer end, he climbs out and round it.
    EXPECT_EQ(survey.WeakSpots()[0].routes[0].overhangs, std::vector<Cell>{(Cell{2, 2})});
    EXPECT_EQ(survey.WeakSpots()[0].routes[1].overhangs, std::vector<Cell>{});
    EXPECT_EQ(survey.DifficultyPartsOf(Side::Left).overhangs, 1);
    EXPECT_EQ(survey.DifficultyPartsOf(Side::Right).overhangs, 0);
}

TEST(MonsterSurvey, DifficultyGrowsWithHangingJumpsAndCloseRed) {
    // Each route from the left climbs the ladder outside column 0 from the ground to row 2 (9
    // cells up, 17 frames each) and steps onto the top; the routes to weak spots 2 and 3 cross
    // the ones before, hanging on the near side and the far side of each (3 crossings); each ends
    // standing on its weak spot, a cell up its near side (17 frames hanging); 3 routes, 4 strokes
    // a weak spot.
    const int crossings = 3 * 2 * 17, ontoTheWhite = 3 * 17;
    const MonsterSurvey::DifficultyParts base = Slab(10).Survey().DifficultyPartsOf(Side::Left);
    EXPECT_EQ(base.hangFrames, 3 * 9 * 17 + crossings + ontoTheWhite);
    EXPECT_EQ(base.strokes, 12);
    EXPECT_EQ(base.overhangs, 0);
    EXPECT_DOUBLE_EQ(base.Figure(), (3 * 9 * 17 + crossings + ontoTheWhite) / 50.0 + 3);
    struct Case {
        const char* what;
        Canvas picture;
        int hangFrames, jumps, nearestRed;
        double more; // than the base figure
    };
    const Case cases[] = {
        {"a ladder 10 rows higher", Slab(20), 3 * 19 * 17 + crossings + ontoTheWhite, 0, -1,
         3 * 10 * 17 / 50.0},
        // The ladder's top cell is body: from hanging he leaps onto the top, with no grip there.
        {"a leap onto the top", Slab(10).Set(0, 2, 'b'), base.hangFrames, 3, -1, 9},
        // Red inside the body, under the top the routes walk along (row 1).
        {"red 7 rows under the top", Slab(10).Set(30, 8, 'r'), base.hangFrames, 0, 7, 0},
        {"red 4 rows under the top", Slab(10).Set(30, 5, 'r'), base.hangFrames, 0, 4, 4},
        {"red 2 rows under the top", Slab(10).Set(30, 3, 'r'), base.hangFrames, 0, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MonsterSurvey survey = c.picture.Survey();
        const MonsterSurvey::DifficultyParts& parts = survey.DifficultyPartsOf(Side::Left);
        EXPECT_EQ(parts.unreached, 0);
        EXPECT_EQ(parts.hangFrames, c.hangFrames);
        EXPECT_EQ(parts.jumps, c.jumps);
        EXPECT_EQ(parts.nearestRed, c.nearestRed);
        EXPECT_DOUBLE_EQ(survey.Difficulty(Side::Left), base.Figure() + c.more);
    }

    // A side from which a weak spot cannot be reached has no finite figure; the timing share
    // counts once it is measured.
    const MonsterSurvey lopsided = Slab(10).Fill(89, 2, 89, 11, 'b').Survey();
    EXPECT_EQ(lopsided.DifficultyPartsOf(Side::Right).unreached, 3);
    EXPECT_TRUE(std::isinf(lopsided.Difficulty(Side::Right)));
    EXPECT_EQ(base.timingReached, -1);
    MonsterSurvey timed = Slab(10).Survey();
    const double right = timed.Difficulty(Side::Right);
    const struct {
        int reached;
        double more;
    } timings[] = {
        {20, 0}, {15, MonsterSurvey::kTimingWeight / 4}, {0, MonsterSurvey::kTimingWeight}};
    for (const auto& timing : timings) {
        timed.SetTiming(Side::Left, timing.reached, 20);
        EXPECT_DOUBLE_EQ(timed.Difficulty(Side::Left), base.Figure() + timing.more)
            << timing.reached;
        EXPECT_DOUBLE_EQ(timed.Difficulty(Side::Right), right) << "the other side";
    }
}

// A grip ladder up each side of a tall slab, with shelves every `every` rows to stand on.
Canvas LadderedSlab(int size, int every) {
    Canvas picture(size, size);
    picture.Fill(5, 2, size - 6, size - 1, 'b').Fill(5, 2, 5, size - 1, 'g');
    picture.Fill(size - 6, 2, size - 6, size - 1, 'g');
    for (int y = size - every; y > 2; y -= every)
        picture.Fill(2, y, 4, y, 'g').Fill(size - 5, y, size - 3, y, 'g');
    for (const int x : {size / 10, size / 2, size - size / 10}) picture.Fill(x, 0, x + 2, 1, 'w');
    return picture;
}

TEST(MonsterSurvey, GripStrengthLastsForAboutSixtyRowsOfClimbing) {
    // Hanging drains grip strength and only footing refills it: a bare ladder 200 rows high
    // cannot be climbed in one go, the same ladder with shelves every 50 rows can.
    const MonsterSurvey bare = LadderedSlab(200, 1000).Survey();
    EXPECT_FALSE(bare.Reachable(1, Side::Left));
    EXPECT_FALSE(bare.Reachable(1, Side::Right));
    const MonsterSurvey shelved = LadderedSlab(200, 50).Survey();
    EXPECT_TRUE(shelved.Problems().empty());
    EXPECT_TRUE(shelved.Reachable(1, Side::Left));
    EXPECT_TRUE(shelved.Reachable(1, Side::Right));
}

TEST(MonsterSurvey, AThousandByAThousandPictureIsSurveyed) {
    // A slab with laddered sides and three weak spots, a million cells, done in moments.
    const Canvas picture = LadderedSlab(1000, 50);
    const MonsterSurvey survey = picture.Survey();
    EXPECT_TRUE(survey.Problems().empty());
    EXPECT_TRUE(survey.Reachable(1, Side::Left));
    EXPECT_TRUE(survey.Reachable(1, Side::Right));
}

class MonsterSurveyFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("survey-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(MonsterSurveyFile, ReadsThePictureAndTheNameOfAFile) {
    platform::Bitmap bitmap(90, 12, false);
    const std::vector<std::int32_t> colours = FitSlab().Colours();
    for (std::size_t i = 0; i < colours.size(); ++i)
        bitmap.colour[i] = platform::ToPixel(static_cast<platform::COLORREF>(colours[i]));
    const std::string path = (folder_ / "05 Kite 40.gif").string();
    platform::SaveGif(bitmap, path);
    const MonsterSurvey survey = MonsterSurvey::FromFile(path);
    EXPECT_EQ(survey.FileName(), path);
    EXPECT_TRUE(survey.Problems().empty());
    EXPECT_EQ(survey.Name().id, "05");
    EXPECT_TRUE(survey.Floating());
    EXPECT_FALSE(survey.DropsIn());
    EXPECT_EQ(survey.WeakSpots().size(), 3u);
}

TEST_F(MonsterSurveyFile, APictureThatDoesNotLoadIsOneProblemNamingTheFile) {
    const std::string path = (folder_ / "06 Junk 0.gif").string();
    std::ofstream(path) << "not a picture";
    const MonsterSurvey survey = MonsterSurvey::FromFile(path);
    EXPECT_FALSE(survey.PictureOk());
    EXPECT_TRUE(survey.NameOk());
    ASSERT_EQ(survey.Problems().size(), 1u);
    EXPECT_EQ(survey.Problems()[0].rfind(path + ": the picture does not load: ", 0), 0u)
        << survey.Problems()[0];
}

TEST_F(MonsterSurveyFile, APictureTooLargeForTheGameIsOneProblem) {
    // 3800 x 3800 cells enlarge 3 x 6 to 260 million screen pixels: the game refuses the body map.
    platform::Bitmap bitmap(3800, 3800, false);
    std::fill(bitmap.colour.begin(), bitmap.colour.end(), 0xC8C8D2u);
    const std::string path = (folder_ / "07 Giant 0.gif").string();
    platform::SaveGif(bitmap, path);
    const MonsterSurvey survey = MonsterSurvey::FromFile(path);
    EXPECT_FALSE(survey.PictureOk());
    EXPECT_EQ(survey.Problems(),
              std::vector<std::string>{path + ": the game refuses a picture this large: 3800 x "
                                              "3800 cells make a body map of more than 256 "
                                              "million screen pixels"});
}

TEST(MonsterSurvey, MoveCodesSayWhatTheyDo) {
    EXPECT_EQ(MonsterSurvey::MoveCodeMeaning(0), "stands still");
    EXPECT_EQ(MonsterSurvey::MoveCodeMeaning(5), "walks, 5 cells a second, now and then turning");
    EXPECT_EQ(MonsterSurvey::MoveCodeMeaning(10), "hops after 5.0 s on the ground");
    EXPECT_EQ(MonsterSurvey::MoveCodeMeaning(19), "hops after 1.4 s on the ground");
    EXPECT_EQ(MonsterSurvey::MoveCodeMeaning(25),
              "walks 6 cells a second and leaps after 4.0 s on the ground");
    EXPECT_EQ(MonsterSurvey::MoveCodeMeaning(42), "hovers, rising and drifting");
    EXPECT_EQ(MonsterSurvey::MoveCodeMeaning(-3), "stands still");
    EXPECT_EQ(MonsterSurvey::MoveCodeMeaning(50), "stands still");
}

} // namespace
