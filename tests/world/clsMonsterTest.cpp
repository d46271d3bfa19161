#include "../shell/HeadlessGame.h"

#include "platform/runtime/RuntimeError.h"
#include "world/clsMonster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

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
    try {
        Frame();
        FAIL() << "no error";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.Number(), 0x80040002u);
        EXPECT_EQ(error.Text().rfind("I'm sorry, your Video card does not have enough RAM", 0), 0u);
    }
    EXPECT_LE(platform::GdiLiveObjects(), live + 8); // no tiles were made for it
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
    int frames = 0;
    while (M().mState == 1 && frames < 2000) {
        EXPECT_EQ(M().mState, 1);
        M().Move();
        ++frames;
    }
    ASSERT_EQ(M().mState, 2);
    EXPECT_LT(std::floor(M().mY) + M().mSY + 100, 0);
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
    while (M().mState == 1) {
        M().Move();
        if (M().mState == 2) {
            EXPECT_LT(std::floor(M().mY) + M().mSY + 15, 0);
        }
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
