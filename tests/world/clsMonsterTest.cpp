#include "HeadlessGame.h"
#include "TestPaths.h"

#include "platform/runtime/RuntimeError.h"
#include "shell/Roster.h"
#include "world/clsMonster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <sys/resource.h>

using namespace game;
using platform::COLORREF;
using platform::RGB;
using testing_support::HeadlessGame;

namespace {

constexpr COLORREF kBody = testing_support::colours::Body;
constexpr COLORREF kGrass = testing_support::colours::Grass;
constexpr COLORREF kWhite = testing_support::colours::White;

class Monster : public HeadlessGame {
protected:
    // A monster picture of the given size, solid body colour unless a cell function says else.
    void AddMonster(const std::string& name, int width, int height,
                    const std::function<COLORREF(int, int)>& colour = nullptr) {
        testing_support::WritePicture((folder / "Monsters" / name).string(), width, height,
                                      colour ? colour : [](int, int) { return kBody; });
    }
    void StartWith(const std::string& name, int width, int height,
                   const std::function<COLORREF(int, int)>& colour = nullptr) {
        AddMonster(name, width, height, colour);
        Start();
        Frame();
    }
    // The sprite layer's refusal of a body map too large, as the monster comes on.
    void ExpectVideoMemoryErrorAtTheNextFrame() {
        try {
            Frame();
            FAIL() << "no error";
        } catch (const platform::RuntimeError& error) {
            EXPECT_EQ(error.Number(), 0x80040002u);
            EXPECT_EQ(error.Text().rfind("I'm sorry, your Video card does not have enough RAM", 0),
                      0u);
        }
    }
    clsMonster& M() { return FrmMain().Monster(1); }
    clsMan& Man() { return *FrmMain().mMan; }

    // Puts the monster on the ground, moving, with no speed.
    void Land(double x = 200) {
        M().mState = 2;
        M().mX = x;
        M().mY = 1 - M().mHeight;
        M().mSX = M().mSY = 0;
        M().mMoveCounter = M().mMoveCounter2 = 0;
    }
    void Moves(int n) {
        for (int i = 0; i < n; ++i) M().Move();
    }
};

TEST_F(Monster, ColourProbeAndPaint) {
    // Cells: black, dark grey, white, grass, body.
    const COLORREF cells[] = {RGB(0, 0, 0), RGB(100, 100, 100), kWhite, kGrass, kBody};
    StartWith("01 Probe 0.gif", 5, 1, [&](int x, int) { return cells[x]; });
    clsMonster& m = M();
    const double x0 = std::floor(m.mX), y0 = std::floor(m.mY);
    const struct {
        double dx;
        std::int32_t want;
    } probes[] = {{0, -2},
                  {1, -2}, // drawn, but too dark to be body
                  {2, static_cast<std::int32_t>(kWhite)},
                  {3, static_cast<std::int32_t>(kGrass)},
                  {4.99, static_cast<std::int32_t>(kBody)},
                  {5, -2}, // one column right of the picture
                  {-0.01, -2}};
    for (const auto& p : probes) EXPECT_EQ(m.GetColour2(x0 + p.dx, y0 + 0.5), p.want) << p.dx;
    EXPECT_EQ(m.GetColour2(x0 + 2, y0 - 1), -2);
    EXPECT_EQ(m.GetColour2(x0 + 2, y0 + 1), -2);
    EXPECT_EQ(m.GetColour2(1e300, -1e300), -2); // a wild point is simply outside

    m.SetColour2(x0 + 4, y0, static_cast<std::int32_t>(RGB(96, 96, 96)));
    EXPECT_EQ(m.GetColour2(x0 + 4, y0), -2); // a cut hole: drawn dark, not body
    m.SetColour2(x0 + 2, y0, static_cast<std::int32_t>(kGrass));
    EXPECT_EQ(m.GetColour2(x0 + 2, y0), static_cast<std::int32_t>(kGrass));
    m.SetColour2(x0, y0, static_cast<std::int32_t>(kBody)); // a see-through cell turns solid
    EXPECT_EQ(m.GetColour2(x0, y0), static_cast<std::int32_t>(kBody));
    m.SetColour2(x0 + 50, y0, static_cast<std::int32_t>(kBody)); // off the map: nothing
    m.SetColour2(1e300, 1e300, static_cast<std::int32_t>(kBody));
    EXPECT_EQ(m.GetColour2(x0 + 50, y0), -2);
}

TEST_F(Monster, NoMonsterLeftAnswersNothingEverywhere) {
    AddMonster("01 A 0.gif", 4, 4);
    std::ofstream(folder / "History.ini") << "01 A 0.gif,1\r\n";
    Start();
    Frame();
    EXPECT_EQ(M().mFileName, "");
    EXPECT_EQ(M().GetColour2(0, 0), -2);
    EXPECT_EQ(FrmMain().GetColour(0, -3), -2);
    EXPECT_EQ(FrmMain().GetColour(0, 1), 0); // the ground answers without asking the monster
    Frames(3);
}

TEST_F(Monster, FirstMonstersComeFromTheRightAndTallOnesDropIn) {
    AddMonster("01 Small 0.gif", 2, 600);
    AddMonster("02 Tall 0.gif", 2, 601);
    Start();
    Frame();
    struct Case {
        const char* history;
        double y;
    } cases[] = {{"", 1}, {"01 Small 0.gif,1", -601 - 768 / 6.0 - 50}};
    for (const Case& c : cases) {
        std::ofstream(folder / "History.ini") << c.history;
        LoadRoster();
        Man().mX = 7;
        M().Initialize();
        EXPECT_EQ(M().mX, 7 + 1024 / 4.0) << c.history; // numbers up to 2 come from the right
        EXPECT_EQ(M().mY, c.y) << c.history;
        EXPECT_EQ(M().mState, 1);
    }
}

TEST_F(Monster, LoadingSetsItsStartingState) {
    StartWith("01 Red_Ogre 12-30-41.gif", 6, 4);
    const clsMonster& m = M();
    EXPECT_EQ(m.mMonsterID, "01");
    EXPECT_EQ(m.mMonsterName, "Red Ogre");
    EXPECT_EQ(m.MoveCode(1), 12);
    EXPECT_EQ(m.MoveCode(3), 41);
    EXPECT_FALSE(m.Floating());
    EXPECT_EQ(m.mWidth, 6);
    EXPECT_EQ(m.mHeight, 4);
    EXPECT_EQ(m.mHitPoint, 400);
    EXPECT_EQ(m.mHitTotal, 1200);
    EXPECT_EQ(m.mMonsterMoveIndex, 1);
    EXPECT_TRUE(m.mDirX == 1 || m.mDirX == -1);
}

TEST_F(Monster, UnusableFileNameStopsTheGameWithItsError) {
    AddMonster("5 Blob .gif", 2, 2);
    Start();
    try {
        Frame();
        FAIL() << "no error";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.Number(), 0x8004000Au);
        EXPECT_EQ(error.Text(), "Movement portion of Filename '5 Blob .gif' retrieved from "
                                "/Monsters folder makes no sense.");
    }
}

TEST_F(Monster, BodyMapTooLargeForMemoryIsRefusedBeforeItIsMade) {
    // 3800 x 3800 picture pixels would make a body map of 260 million screen pixels.
    AddMonster("01 Giant 0.gif", 3800, 3800);
    Start();
    const int live = platform::GdiLiveObjects();
    ExpectVideoMemoryErrorAtTheNextFrame();
    EXPECT_LE(platform::GdiLiveObjects(), live + 8); // no tiles were made for it
}

TEST_F(Monster, APictureStatingABodyMapTooLargeIsRefusedBeforeItIsDecoded) {
    // 28 bytes stating 16384 x 16384 pixels, its one image a clear code and an end: decoded,
    // such a file cost 40 seconds and 2.4 GB before the body map refused it.
    std::filesystem::copy_file(std::string(testing_support::kFixturesDir) +
                                   "/pictures/states-16384-square.gif",
                               folder / "Monsters" / "01 Tiny 0.gif");
    Start();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    ExpectVideoMemoryErrorAtTheNextFrame();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "kB more at the peak";
}

TEST_F(Monster, PlacementOfLaterMonstersFollowsTheDraw) {
    StartWith("07 Later 0.gif", 10, 4);
    // Off screen to the left, off screen to the right, or anywhere in between.
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        platform::Randomize(seed);
        Man().mX = 0;
        std::ofstream(folder / "History.ini") << "";
        LoadRoster();
        M().Initialize();
        const double x = M().mX;
        if (x == 256)
            seen.insert(1);
        else if (x == -10 - 256)
            seen.insert(-1);
        else {
            EXPECT_GE(x, -10 - 256) << seed;
            EXPECT_LE(x, 256) << seed;
            seen.insert(0);
        }
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Monster, EmergesThenLandsOnTheRowAboveTheGround) {
    StartWith("01 Tall 0.gif", 4, 100);
    // It rises every frame, and stays emerging exactly while its lowest row plus its speed has
    // not yet cleared the ground by a whole unit.
    for (int frames = 0; M().mState == 1; ++frames) {
        ASSERT_LT(frames, 2000) << "never left the ground";
        const double y = M().mY;
        M().Move();
        EXPECT_LT(M().mY, y) << frames;
        EXPECT_EQ(M().mState == 2, std::floor(M().mY) + M().mSY + 100 < 0) << frames;
    }
    ASSERT_EQ(M().mState, 2);
    for (int i = 0; i < 500 && !(M().mSX == 0 && M().mSY == 0 && std::floor(M().mY) == -99); ++i)
        M().Move();
    EXPECT_EQ(std::floor(M().mY) + 100 - 1, 0); // lowest row at y = 0
    EXPECT_EQ(M().mSX, 0);
    EXPECT_EQ(M().mSY, 0);
    const double y = M().mY;
    Moves(10);
    EXPECT_EQ(M().mY, y); // resting on the ground
}

TEST_F(Monster, FloatingMonsterLeavesTheGroundEarlyAndFeelsNoGravity) {
    StartWith("01 Kite 40.gif", 4, 100);
    EXPECT_TRUE(M().Floating());
    for (int frames = 0; M().mState == 1; ++frames) {
        ASSERT_LT(frames, 2000) << "never left the ground";
        M().Move();
        EXPECT_EQ(M().mState == 2, std::floor(M().mY) + M().mSY + 15 < 0) << frames;
    }
    EXPECT_GT(std::floor(M().mY) + 100, 0); // most of it still below the surface
    // Without a movement of its own and no gravity, it keeps its speed bar the damping.
    M().mMonsterMoveIndex = 2; // code 0
    M().mSY = 0;
    Moves(50);
    EXPECT_EQ(M().mSY, 0);
}

TEST_F(Monster, WalkerMovesExactlyItsSpeedOnTheGround) {
    StartWith("01 Walker 5.gif", 4, 4);
    Land();
    M().mDirX = 1;
    M().Move(); // the first step lands it with zero speed
    const double x = M().mX;
    for (int i = 1; i <= 20; ++i) {
        M().Move();
        EXPECT_NEAR(M().mX, x + 0.1 * i, 1e-9) << i;
    }
}

TEST_F(Monster, ArenaEndsTurnAWalker) {
    StartWith("01 Walker 5.gif", 4, 4);
    Land(1000 - 4 - 0.05);
    M().mDirX = 1;
    M().Move();
    EXPECT_EQ(M().mDirX, -1);
    const double x = M().mX;
    M().Move();
    EXPECT_LT(M().mX, x);
    Land(-1000 + 0.05);
    M().mDirX = -1;
    M().Move();
    EXPECT_EQ(M().mDirX, 1);
}

TEST_F(Monster, HoppersHopAfterStandingTheirTime) {
    struct Case {
        const char* name;
        int frame; // the frame on the ground that hops
    } cases[] = {{"01 Hop 10.gif", 251},
                 {"01 Hop 19.gif", 71},
                 {"01 Leap 20.gif", 251},
                 {"01 Leap 29.gif", 161}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder / "Monsters");
        std::filesystem::create_directories(folder / "Monsters");
        StartWith(c.name, 4, 4);
        Land();
        int hop = 0;
        for (int i = 1; i <= 600 && hop == 0; ++i) {
            M().Move();
            if (M().mSY < 0) hop = i;
        }
        EXPECT_EQ(hop, c.frame) << c.name;
        TearDown();
        SetUp();
    }
}

TEST_F(Monster, SwayersLiftAndSway) {
    for (const char* name : {"01 Sway 30.gif", "01 Sway 31.gif"}) {
        std::filesystem::remove_all(folder / "Monsters");
        std::filesystem::create_directories(folder / "Monsters");
        StartWith(name, 4, 4);
        Land();
        const double y = M().mY;
        Moves(60);
        EXPECT_LT(M().mY, y - 1) << name; // the rising phase beats gravity
        EXPECT_NE(M().mX, 200) << name;
        TearDown();
        SetUp();
    }
}

TEST_F(Monster, CirclersTurnTheirVelocity) {
    StartWith("01 Ray 40-41.gif", 4, 4);
    EXPECT_TRUE(M().Floating());
    M().mState = 2;
    M().mY = -200;
    M().mSX = M().mSY = 0;
    M().mMoveCounter = 0;
    double minX = M().mX, maxX = M().mX;
    for (int i = 0; i < 800; ++i) {
        M().Move();
        minX = std::min(minX, M().mX);
        maxX = std::max(maxX, M().mX);
    }
    EXPECT_GT(maxX - minX, 5);
    EXPECT_LT(M().mMoveCounter, 786); // wraps after a full turn
}

TEST_F(Monster, HovererLiftsOnFrames1To349OfEach701) {
    StartWith("01 Hover 42.gif", 4, 4);
    M().mState = 2;
    M().mY = -300;
    M().mSX = M().mSY = 0;
    M().mMoveCounter = M().mMoveCounter2 = 0;
    for (int frame = 1; frame <= 1402; ++frame) {
        const double before = M().mSY;
        M().MonsterMotion();
        const int phase = (frame - 1) % 701 + 1;
        const double expected = before * 0.99 - (phase < 350 ? 0.033 : 0) + gGravity;
        ASSERT_NEAR(M().mSY, expected, 1e-12) << frame;
    }
}

// The next numbers the shared generator will give, leaving it where it was.
std::vector<double> NextRandoms(std::uint64_t seed, int count) {
    platform::Randomize(seed);
    std::vector<double> draws;
    for (int i = 0; i < count; ++i) draws.push_back(platform::Rnd());
    platform::Randomize(seed);
    return draws;
}

TEST_F(Monster, HoppersTakeOffAtTheirSpeedAndFaceTheOtherWay) {
    StartWith("01 Hop 10-13-19.gif", 4, 4);
    for (int index = 1; index <= 3; ++index)
        for (const double dir : {1.0, -1.0}) {
            const int code = M().MoveCode(index);
            SCOPED_TRACE(testing::Message() << "code " << code << ", facing " << dir);
            const double v = (code - 10) / 15.0 + 0.4;
            const int wait = 450 - 20 * code;
            Land();
            M().mMonsterMoveIndex = index;
            M().mDirX = dir;
            M().mMoveCounter = wait - 1; // one frame short
            M().MonsterMotion();
            EXPECT_EQ(M().mMoveCounter, wait);
            EXPECT_EQ(M().mSX, 0);
            EXPECT_EQ(M().mSY, 0);
            EXPECT_EQ(M().mDirX, dir);
            M().MonsterMotion();
            EXPECT_NEAR(M().mSY, -v, 1e-12);
            EXPECT_NEAR(M().mSX, v * dir, 1e-12);
            EXPECT_EQ(M().mDirX, -dir);
            // In the air the count starts over.
            M().MonsterMotion();
            EXPECT_EQ(M().mMoveCounter, 0);
        }
}

TEST_F(Monster, LeapersLeapAtTheirSpeedsAndTurnOneTimeInFour) {
    StartWith("01 Leap 20-24-29.gif", 4, 4);
    for (int index = 1; index <= 3; ++index) {
        const int code = M().MoveCode(index);
        SCOPED_TRACE(testing::Message() << "code " << code);
        const int wait = 450 - 10 * code;
        // Still waiting: a walk step of its own speed.
        Land();
        M().mMonsterMoveIndex = index;
        M().mDirX = -1;
        M().mMoveCounter = wait - 1;
        M().MonsterMotion();
        EXPECT_NEAR(M().mSX, -(code - 19) * 0.02, 1e-12);
        EXPECT_EQ(M().mSY, 0);
        // Each leap draws one number; below 0.25 it turns.
        const std::vector<double> draws = NextRandoms(100 + index, 400);
        int turns = 0;
        for (std::size_t k = 0; k < draws.size(); ++k) {
            const double dir = k % 2 == 0 ? 1 : -1;
            Land();
            M().mMonsterMoveIndex = index;
            M().mDirX = dir;
            M().mMoveCounter = wait;
            M().MonsterMotion();
            ASSERT_NEAR(M().mSY, -((code - 20) / 15.0 + 0.4), 1e-12) << k;
            ASSERT_NEAR(M().mSX, ((code - 20) / 30.0 + 0.4) * dir, 1e-12) << k;
            ASSERT_EQ(M().mDirX, draws[k] < 0.25 ? -dir : dir) << k << ": drew " << draws[k];
            turns += M().mDirX != dir ? 1 : 0;
        }
        EXPECT_GT(turns, 60);
        EXPECT_LT(turns, 140);
    }
}

TEST_F(Monster, WalkerMayTurnEvery251stFrameOneTimeInFive) {
    StartWith("01 Walker 5.gif", 4, 4);
    const std::vector<double> draws = NextRandoms(7, 500);
    int turns = 0;
    for (std::size_t k = 0; k < draws.size(); ++k) {
        const double dir = k % 2 == 0 ? 1 : -1;
        Land(0);
        M().mDirX = dir;
        M().mMoveCounter = 249;
        M().MonsterMotion(); // the 250th frame: no draw, no turn
        ASSERT_EQ(M().mMoveCounter, 250) << k;
        ASSERT_EQ(M().mDirX, dir) << k;
        M().mSX = 0;
        M().MonsterMotion(); // the 251st: the count starts over and a number is drawn
        ASSERT_EQ(M().mMoveCounter, 0) << k;
        // This frame's step still goes the old way; the turn shows from the next.
        ASSERT_NEAR(M().mSX, 0.1 * dir, 1e-12) << k;
        ASSERT_EQ(M().mDirX, draws[k] < 0.2 ? -dir : dir) << k << ": drew " << draws[k];
        turns += M().mDirX != dir ? 1 : 0;
    }
    EXPECT_GT(turns, 70);
    EXPECT_LT(turns, 130);
}

TEST_F(Monster, SwayersRiseForHalfATurnThenFallUntilTheirLowerEdgeComesDown) {
    StartWith("01 Sway 30-31.gif", 4, 4);
    constexpr double kHalfTurn = 392.6990816987238;
    struct Code {
        int index;
        double lift, sway;
    } codes[] = {{1, 0.024, 100}, {2, 0.028, 75}};
    struct Case {
        const char* what;
        double counter, falling, y; // before the frame (the monster is 4 high)
        double wantCounter, wantFalling;
        bool lifts;
    } cases[] = {
        {"rising, the last frame of the half turn", 391, 0, -50, 392, 0, true},
        {"rising past the half turn starts the fall", 392, 0, -50, 393 - kHalfTurn, 1, true},
        {"falling high up", 10, 1, -50, 11, 1, false},
        {"falling, lower edge just above -5", 10, 1, -9.01, 11, 1, false},
        {"falling, lower edge at -5 rises again", 10, 1, -9, 11, 0, false},
    };
    for (const Code& code : codes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "code " << M().MoveCode(code.index) << ", " << c.what);
            Land();
            M().mMonsterMoveIndex = code.index;
            M().mMoveCounter = c.counter;
            M().mMoveCounter2 = c.falling;
            M().mY = c.y;
            M().MonsterMotion();
            EXPECT_NEAR(M().mMoveCounter, c.wantCounter, 1e-9);
            EXPECT_EQ(M().mMoveCounter2, c.wantFalling);
            EXPECT_NEAR(M().mSX, std::cos((c.counter + 1) / 125) / code.sway, 1e-15);
            EXPECT_NEAR(M().mSY, c.lifts ? -code.lift : 0, 1e-15);
        }
    // A man clinging to it holds it up: the fall starts only one time in five.
    Man().mAttachMonster = 1;
    const std::vector<double> draws = NextRandoms(11, 300);
    int falls = 0;
    for (std::size_t k = 0; k < draws.size(); ++k) {
        Land();
        M().mY = -50;
        M().mMonsterMoveIndex = 1;
        M().mMoveCounter = 392;
        M().MonsterMotion();
        ASSERT_EQ(M().mMoveCounter2, draws[k] < 0.2 ? 1 : 0) << k << ": drew " << draws[k];
        falls += M().mMoveCounter2 == 1 ? 1 : 0;
    }
    EXPECT_GT(falls, 30);
    EXPECT_LT(falls, 90);
}

TEST_F(Monster, CirclersTurnWithTheirOwnDivisorsAndWrapAfterAFullTurn) {
    StartWith("01 Ray 40-41-42.gif", 4, 4);
    constexpr double kFullTurn = 785.3981633974475;
    struct Code {
        int index;
        double x, y; // divisors; 0 where the code adds nothing of its own to mSY
    } codes[] = {{1, 400, 400}, {2, 300, 200}, {3, 400, 0}};
    struct Case {
        double counter, wantCounter;
    } cases[] = {{99, 100}, {784, 785}, {785, 786 - kFullTurn}};
    for (const Code& code : codes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "code " << M().MoveCode(code.index) << ", counter " << c.counter);
            M().mState = 2;
            M().mMonsterMoveIndex = code.index;
            M().mY = -5; // for code 42: no gravity of its own here
            M().mSX = M().mSY = 0;
            M().mMoveCounter = c.counter;
            M().mMoveCounter2 = 400; // for code 42: drifting, no lift
            M().MonsterMotion();
            const double angle = (c.counter + 1) / 125;
            EXPECT_NEAR(M().mMoveCounter, c.wantCounter, 1e-9);
            EXPECT_NEAR(M().mSX, std::cos(angle) / code.x, 1e-15);
            EXPECT_NEAR(M().mSY, code.y == 0 ? 0 : std::sin(angle) / code.y, 1e-15);
        }
}

TEST_F(Monster, HovererFeelsGravityOnlyAboveFiveUnitsUp) {
    StartWith("01 Hover 42.gif", 4, 4);
    struct Case {
        double y, want;
    } cases[] = {{-5, 0}, {-4, 0}, {-5.01, gGravity}, {-300, gGravity}};
    for (const Case& c : cases) {
        M().mState = 2;
        M().mY = c.y;
        M().mSY = 0;
        M().mMoveCounter = 0;
        M().mMoveCounter2 = 400; // drifting: no lift
        M().MonsterMotion();
        EXPECT_EQ(M().mSY, c.want) << c.y;
    }
}

TEST_F(Monster, SpeedsAreHeldWithinOneUnitAFrame) {
    StartWith("01 Kite 40.gif", 4, 4); // floating: no gravity to add
    struct Case {
        double sx, sy; // before damping
        double wantSX, wantSY;
    } cases[] = {{5, -5, 1, -1}, {-5, 5, -1, 1}, {1.02, -1.02, 1, -1}, {0.5, -0.5, 0.495, -0.495}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
        M().mState = 2;
        M().mMonsterMoveIndex = 4; // no motion of its own
        M().mX = 200;
        M().mY = -300;
        M().mSX = c.sx;
        M().mSY = c.sy;
        M().Move();
        EXPECT_DOUBLE_EQ(M().mSX, c.wantSX);
        EXPECT_DOUBLE_EQ(M().mSY, c.wantSY);
        EXPECT_DOUBLE_EQ(M().mX, 200 + c.wantSX);
        EXPECT_DOUBLE_EQ(M().mY, -300 + c.wantSY);
    }
}

TEST_F(Monster, SinkingMonsterThrowsDustFromTheMiddleOfItsWidthAndShakes) {
    StartWith("01 Sinker 0.gif", 12, 8);
    clsParticles& particles = *FrmMain().mParticles;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, minSX = 1e9, maxSX = -1e9, minSY = 1e9,
           maxSY = -1e9;
    bool left = false, right = false;
    for (int frame = 0; frame < 300; ++frame) {
        Land(100);
        M().mState = 3;
        particles.Initialize();
        const double y = M().mY;
        M().Move();
        // Two grains a frame, dark, one unit across.
        int grains = 0;
        for (int i = 1; i <= clsParticles::kCount; ++i) {
            const clsParticles::Particle& p = particles.Slot(i);
            if (!p.alive) continue;
            ++grains;
            ASSERT_EQ(p.Color, 0);
            ASSERT_EQ(p.Size, 1);
            minX = std::min(minX, p.X - 100), maxX = std::max(maxX, p.X - 100);
            minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
            minSX = std::min(minSX, p.SX), maxSX = std::max(maxSX, p.SX);
            minSY = std::min(minSY, p.SY), maxSY = std::max(maxSY, p.SY);
        }
        ASSERT_EQ(grains, 2) << frame;
        // It shakes one unit either way and sinks one unit, whatever its speed.
        ASSERT_TRUE(M().mX == 99 || M().mX == 101) << M().mX;
        left = left || M().mX == 99;
        right = right || M().mX == 101;
        ASSERT_EQ(M().mY, y + 1);
        ASSERT_NEAR(M().mSY, 0.05 + gGravity, 1e-15);
    }
    EXPECT_TRUE(left && right);
    // From the middle two thirds of its 12 columns (2 to 10) at ground level, flying up and out.
    EXPECT_GE(minX, 2);
    EXPECT_LT(minX, 2.1);
    EXPECT_LT(maxX, 10);
    EXPECT_GT(maxX, 9.9);
    EXPECT_GE(minY, -1);
    EXPECT_LT(minY, -0.95);
    EXPECT_LT(maxY, 1);
    EXPECT_GT(maxY, 0.95);
    EXPECT_GE(minSX, -1);
    EXPECT_LT(minSX, -0.95);
    EXPECT_LT(maxSX, 1);
    EXPECT_GT(maxSX, 0.95);
    EXPECT_GT(minSY, -2);
    EXPECT_LT(minSY, -1.9);
    EXPECT_LE(maxSY, 0);
    EXPECT_GT(maxSY, -0.1);
}

TEST_F(Monster, AStateOutsideOneToThreeIsReportedEachFrameAndOnlyTheSidewaysMoveRuns) {
    StartWith("01 Odd 0.gif", 4, 4);
    Land();
    M().mState = 7;
    M().mSX = 0.5 / 0.99;
    boxes.clear();
    const double y = M().mY;
    M().Move();
    M().Move();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Error:clsMonster:mState not taken into account!");
    EXPECT_EQ(boxes[1], boxes[0]);
    EXPECT_GT(M().mX, 200.9);
    EXPECT_EQ(M().mY, y);
    EXPECT_EQ(M().mState, 7);
}

TEST_F(Monster, AngerShakesForItsFramesThenStops) {
    StartWith("01 Still 0.gif", 4, 4);
    Land();
    M().Move();
    M().mAngryCounter = 3;
    for (int i = 0; i < 3; ++i) {
        const double x = M().mX;
        M().Move();
        EXPECT_NE(M().mX, x) << i;
    }
    EXPECT_EQ(M().mAngryCounter, 0);
    const double x = M().mX;
    M().Move();
    EXPECT_EQ(M().mX, x);
}

TEST_F(Monster, DefeatedMonsterSinksAndTheNextComes) {
    AddMonster("01 First 0.gif", 4, 200);
    AddMonster("02 Second 0.gif", 3, 3);
    Start();
    Frame();
    ASSERT_EQ(M().mFileName, "01 First 0.gif");
    Land();
    M().mState = 3;
    int frames = 0;
    double y = M().mY;
    while (M().mFileName == "01 First 0.gif" && frames < 1000) {
        M().Move();
        if (M().mFileName == "01 First 0.gif") {
            EXPECT_EQ(M().mY, y + 1);
            y = M().mY;
        }
        ++frames;
    }
    EXPECT_EQ(M().mFileName, "02 Second 0.gif");
    // From -199, one unit a frame, until its top (plus its sinking speed, by then 1) is more
    // than 100 below the surface.
    EXPECT_EQ(frames, 299);
    EXPECT_EQ(gRoster[1].count, 1);
    EXPECT_EQ(gMonstersLeft, 1);
    EXPECT_EQ(M().mState, 1);
}

TEST_F(Monster, DefeatCountsOnlyWhileTheManLives) {
    AddMonster("01 First 0.gif", 4, 4);
    Start();
    Frame();
    Land();
    M().mState = 3;
    Man().mState = 2;
    for (int i = 0; i < 200 && M().mState == 3; ++i) M().Move();
    EXPECT_EQ(gRoster[1].count, 0);
    EXPECT_EQ(M().mFileName, "01 First 0.gif"); // the same monster comes again
}

TEST_F(Monster, CarriesAndPushesTheMan) {
    StartWith("01 Block 0.gif", 4, 4);
    // Standing right against it (cells 10 to 13): a step right covers his cell, and he is
    // pushed on into the free cell.
    Land(10.99);
    M().mSX = 0.02 / 0.99;
    Man().mX = 14.5;
    Man().mY = 0;
    M().Move();
    ASSERT_EQ(std::floor(M().mX), 11);
    EXPECT_EQ(Man().mX, 15.5);
    EXPECT_EQ(Man().mY, 0);

    // Clinging beside it while it rises and steps right: carried diagonally.
    M().mState = 1;
    M().mX = 11.99;
    M().mY = -1.99;
    M().mSX = 0.02 / 0.99;
    M().mSY = -0.5;
    Man().mAttachMonster = 1;
    Man().mX = 16.5;
    Man().mY = -2;
    M().Move();
    ASSERT_EQ(std::floor(M().mX), 12);
    ASSERT_EQ(std::floor(M().mY), -3);
    EXPECT_EQ(Man().mX, 17.5);
    EXPECT_EQ(Man().mY, -3);

    // A man neither touching nor clinging is left alone.
    Man().mAttachMonster = 0;
    Man().mX = 30.5;
    M().mSX = 0.9;
    M().Move();
    EXPECT_EQ(Man().mX, 30.5);
}

TEST_F(Monster, SceneShowsTheMonsterWhereItStands) {
    StartWith("01 Scene 0.gif", 10, 8,
              [](int x, int y) { return x == 0 && y == 0 ? RGB(0, 0, 0) : RGB(60, 200, 230); });
    M().mX = 20; // in view of the camera resting on the man
    Frames(400);
    ASSERT_EQ(M().mState, 2);
    const int left = static_cast<int>(3 * std::floor(M().mX) + gViewX);
    const int top = static_cast<int>(6 * std::floor(M().mY) + gViewY);
    ASSERT_GE(left, 10);
    ASSERT_LT(left + 30, 1010);
    EXPECT_EQ(Pixel(left + 3, top), RGB(60, 200, 230));
    EXPECT_EQ(Pixel(left + 29, top + 47), RGB(60, 200, 230));
    EXPECT_NE(Pixel(left + 30, top + 20), RGB(60, 200, 230));
    EXPECT_NE(Pixel(left + 1, top + 1), RGB(60, 200, 230)); // the see-through corner
    // Its lowest row sits on the ground row: the ground starts right below it.
    EXPECT_EQ(Pixel(left + 5, top + 48), RGB(192, 218, 117));
}

} // namespace
