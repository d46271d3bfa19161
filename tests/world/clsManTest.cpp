#include "HeadlessGame.h"

#include "world/clsMan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace game;
using platform::COLORREF;
using platform::RGB;
using testing_support::HeadlessGame;

namespace {

using namespace testing_support::colours;
constexpr COLORREF kBody = Body, kGrass = Grass, kFlesh = Flesh, kWhite = White, kRed = Red,
                   kHole = Hole;

constexpr std::uint8_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSpace = 32, kC = 67, kX = 88,
                       kZ = 90, kF = 70;

// A monster drawn as rows of characters: '.' see-through, 'b' body, 'g' grip, 'f' flesh,
// 'w' weak spot, 'r' red, 'h' a cut hole.
using Drawing = std::vector<std::string>;

COLORREF CellColour(char c) {
    switch (c) {
    case 'b':
        return kBody;
    case 'g':
        return kGrass;
    case 'f':
        return kFlesh;
    case 'w':
        return kWhite;
    case 'r':
        return kRed;
    case 'h':
        return kHole;
    default:
        return RGB(0, 0, 0);
    }
}

class Man : public HeadlessGame {
protected:
    void AddMonster(const std::string& name, const Drawing& d) {
        testing_support::WritePicture((folder / "Monsters" / name).string(),
                                      static_cast<int>(d[0].size()), static_cast<int>(d.size()),
                                      [&d](int x, int y) { return CellColour(d[y][x]); });
    }
    // Starts the game with one monster standing still on the ground, its left column at x.
    void StartWith(const Drawing& d, double x, const std::string& name = "01 Fixture 0-0-0.gif") {
        AddMonster(name, d);
        Start();
        Frame();
        PlaceMonster(x);
    }
    void PlaceMonster(double x) {
        clsMonster& m = M();
        m.mState = 2;
        m.mX = x;
        m.mY = 1 - m.mHeight;
        m.mSX = m.mSY = 0;
    }
    clsMonster& M() { return FrmMain().Monster(1); }
    clsMan& P() { return *FrmMain().mMan; }

    // Particles alive in a colour.
    int Particles(COLORREF colour) {
        int n = 0;
        for (int i = 1; i <= clsParticles::kCount; ++i) {
            const auto& p = FrmMain().mParticles->Slot(i);
            if (p.alive && p.Color == static_cast<std::int32_t>(colour)) ++n;
        }
        return n;
    }
    void ClearParticles() { FrmMain().mParticles->Initialize(); }

    std::int32_t Probe(double x, double y) { return FrmMain().GetColour(x, y); }

    // Charges the sword for the given frames and lets it go with Right held: the strike comes
    // in the next frame (Right stays down until the caller releases it).
    void ChargeAndAimRight(int frames) {
        Press(kZ);
        Frames(frames);
        Press(kRight);
        Release(kZ);
    }

    // Stands him beside a wall of grip two cells thick and twelve high, clinging with X and
    // climbing with Up for the given frames (both keys stay down).
    void ClimbGripWall(int frames) {
        StartWith(Drawing(12, "gg"), 3);
        P().mX = 2.5;
        Frames(2);
        Press(kX);
        Press(kUp);
        Frames(frames);
    }
};

TEST_F(Man, StandingStillSettlesIntoTheMiddleOfHisColumn) {
    StartWith({"b"}, 100);
    P().mX = 4.1;
    double x = P().mX;
    for (int i = 0; i < 30; ++i) {
        Frame();
        ASSERT_EQ(P().mY, 0);
        ASSERT_EQ(P().mSY, 0);
        ASSERT_EQ(P().mLanded, 15);
        EXPECT_NEAR(P().mX, x + (4.5 - x) / 10, 1e-12);
        x = P().mX;
    }
}

TEST_F(Man, HoldingTheJumpKeyJumpsOnce) {
    StartWith({"b"}, 100);
    Frames(3);
    Press(kSpace);
    Frame();
    EXPECT_EQ(P().mJumpKeyHeld, 32);
    EXPECT_LT(P().mY, 0);
    for (int i = 0; i < 200; ++i) {
        Frame();
        ASSERT_EQ(P().mJumpKeyHeld, 32);
    }
    EXPECT_EQ(P().mY, 0); // back down and not jumping again
    Release(kSpace);
    Frame();
    EXPECT_EQ(P().mJumpKeyHeld, 0);
    // Space and C together: C is recorded.
    Press(kSpace);
    Press(kC);
    Frame();
    EXPECT_EQ(P().mJumpKeyHeld, 67);
}

TEST_F(Man, LandingHarderThanTwoTenthsStuns) {
    struct Case {
        double speed; // the speed he lands with
        bool stunned;
    } cases[] = {{0.2, false}, {0.21, true}};
    StartWith({"b"}, 100);
    for (const Case& c : cases) {
        P().mX = 0.5;
        P().mY = -0.1;
        P().mRecover = 0;
        P().mSY = (c.speed - gGravity) / 0.99; // after damping and gravity: exactly the speed
        Frame();
        EXPECT_EQ(P().mY, 0) << c.speed;
        EXPECT_EQ(P().mRecover, c.stunned ? 11 : 0) << c.speed; // 12, counted down once
    }
}

TEST_F(Man, ReleasingTheSwordStrikesOnlyAfterMoreThanFiftyFramesOfCharge) {
    struct Case {
        int frames;
        bool strikes;
        int reach;
    } cases[] = {{50, false, 0}, {51, true, 1}, {100, true, 3}, {130, true, 3}};
    // Flesh right of him, within reach: each strike cuts as far as it reaches.
    StartWith({"fff"}, 1);
    for (const Case& c : cases) {
        M().SetColour2(1, 0, static_cast<std::int32_t>(kFlesh));
        M().SetColour2(2, 0, static_cast<std::int32_t>(kFlesh));
        M().SetColour2(3, 0, static_cast<std::int32_t>(kFlesh));
        P().mX = 0.5;
        P().mY = 0;
        P().mRecover = 0;
        Frames(2);
        Press(kZ);
        Frames(c.frames);
        ASSERT_EQ(P().mSwordCounter, std::min(c.frames, 100)) << c.frames;
        Press(kRight);
        Release(kZ);
        Frame();
        Release(kRight);
        EXPECT_EQ(P().mRecover, 19) << c.frames; // stunned for 20 frames, strike or not
        EXPECT_EQ(P().mSwordCounter, 0) << c.frames;
        int cut = 0;
        for (double x = 1; x <= 3; ++x) cut += Probe(x, 0) == -2 ? 1 : 0;
        EXPECT_EQ(cut, c.reach) << c.frames;
        EXPECT_EQ(P().SwordFrame(), c.strikes ? 1 : 0) << c.frames;
        Frames(25);
    }
}

TEST_F(Man, StrikeOnAFreshWeakSpot) {
    // A white cell two cells to his right, behind empty air.
    StartWith({".w"}, 2);
    P().mX = 0.5;
    ClearParticles();
    P().mSwordX = 1;
    P().mSwordY = 0;
    P().mSwordCounter = 100;
    M().mSY = 0;
    P().SwordHit();
    EXPECT_EQ(P().mSwordLength, 3);
    EXPECT_EQ(M().mHitPoint, 300);
    EXPECT_EQ(M().mHitTotal, 1100);
    EXPECT_EQ(Particles(RGB(128, 128, 128)), 9);
    EXPECT_NEAR(M().mSY, -3 * (0.1 + 3.0 / 20), 1e-12);
    EXPECT_EQ(M().mAngryCounter, 40);
    EXPECT_EQ(M().mMonsterMoveIndex, 1);
}

TEST_F(Man, StrikeThatBreaksAWeakSpot) {
    // Whites around: the near ones turn to grip, one beyond 12 cells of him stays white.
    Drawing d(1, std::string(16, '.'));
    d[0][1] = 'w';
    d[0][5] = 'w';
    d[0][11] = 'w';
    d[0][13] = 'w';
    StartWith(d, 1);
    P().mX = 0.5;
    ClearParticles();
    P().mSwordX = 1;
    P().mSwordY = 0;
    P().mSwordCounter = 100;
    M().mSY = 0;
    M().mHitPoint = 60;
    P().SwordHit();
    EXPECT_EQ(P().mSwordCounter, 60); // cut to what the weak spot had left
    EXPECT_EQ(Particles(0), 25);
    // Five kicks of 0.1 + 1/20, then 0.7 + 1/10 when it gives way.
    EXPECT_NEAR(M().mSY, -5 * 0.15 - 0.8, 1e-12);
    EXPECT_EQ(M().mAngryCounter, 70);
    EXPECT_EQ(M().mHitPoint, 400);
    EXPECT_EQ(M().mMonsterMoveIndex, 2);
    EXPECT_EQ(M().mHitTotal, 1140);
    EXPECT_EQ(Probe(2, 0), static_cast<std::int32_t>(kGrass));
    EXPECT_EQ(Probe(6, 0), static_cast<std::int32_t>(kGrass));
    EXPECT_EQ(Probe(12, 0), static_cast<std::int32_t>(kGrass));
    EXPECT_EQ(Probe(14, 0), static_cast<std::int32_t>(kWhite)); // 14 cells away
}

TEST_F(Man, BladeIsStoppedBySolidBodyButStillReachesAWhiteCell) {
    StartWith({"bfw"}, 1);
    P().mX = 0.5;
    P().mSwordX = 1;
    P().mSwordY = 0;
    P().mSwordCounter = 100;
    P().SwordHit();
    EXPECT_EQ(Probe(2, 0), static_cast<std::int32_t>(kFlesh)); // not cut behind the body
    EXPECT_EQ(M().mHitPoint, 300);
}

TEST_F(Man, StrikesWithoutADirectionGoDown) {
    StartWith({"b"}, 100);
    Frames(2);
    Press(kZ);
    Frames(60);
    Release(kZ);
    // Far from the monster on the ground Z shows the guide lines instead of charging.
    Frame();
    EXPECT_EQ(P().SwordFrame(), 0);
    PlaceMonster(2);
    Frames(25);
    Press(kZ);
    Frames(60);
    Release(kZ);
    Frame();
    EXPECT_EQ(P().mSwordX, 0);
    EXPECT_EQ(P().mSwordY, 1);
}

TEST_F(Man, GuideLinesPointToAFarMonster) {
    StartWith({"bbbb", "bbbb"}, 150);
    Frames(2);
    Press(kZ);
    Frame();
    EXPECT_TRUE(P().mLight);
    EXPECT_EQ(P().mSwordCounter, 0);
    // White line pixels lead away from the swordsman toward the monster.
    int white = 0;
    const int manX = static_cast<int>(std::floor(P().mX) * 3 + gViewX);
    for (int x = manX + 10; x < manX + 200; ++x)
        for (int y = 0; y < 768; ++y)
            if (Pixel(x, y) == kWhite && y > 50 && y < 700) {
                ++white;
                break;
            }
    EXPECT_GT(white, 150);
    Release(kZ);
    Frame();
    EXPECT_FALSE(P().mLight);
}

TEST_F(Man, SwordShowsForTenFramesAndHeIsPinkWhileStunned) {
    StartWith({"..w"}, 1);
    P().mX = 0.5;
    Frames(2);
    ChargeAndAimRight(100);
    for (int frame = 1; frame <= 12; ++frame) {
        Frame();
        if (frame == 1) {
            // The struck monster shakes and its splash flies: take both out of the picture, so
            // that the sword's three cells have nothing but sky behind them.
            M().mAngryCounter = 0;
            PlaceMonster(200);
            ClearParticles();
            continue;
        }
        const int x = static_cast<int>(std::floor(P().mX) * 3 + gViewX);
        const int y = static_cast<int>(std::floor(P().mY) * 6 + gViewY);
        for (int cell = 1; cell <= 3; ++cell) {
            const COLORREF at = Pixel(x + 3 * cell + 1, y + 2);
            if (frame <= 10)
                EXPECT_EQ(at, RGB(140 + 10 * frame, 140 + 10 * frame, 0))
                    << "frame " << frame << ", cell " << cell;
            else
                EXPECT_EQ(at, Sky) << "frame " << frame << ", cell " << cell;
        }
        EXPECT_EQ(Pixel(x + 1, y + 1), RGB(255, 128, 255)) << frame;
    }
    Release(kRight);
}

// Empty cells, cut holes and weak spots in the blade's way are passed over: flesh behind them
// within reach is still cut.
TEST_F(Man, BladePassesOverGapsHolesAndWeakSpotsToTheFleshBehind) {
    struct Case {
        const char* row; // from his right-hand neighbour on
        int hitTotal;    // after the strike
    } cases[] = {{".ff", 1200}, {"hff", 1200}, {"wff", 1100}, {"h.f", 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        StartWith({c.row}, 1);
        P().mX = 0.5;
        ClearParticles();
        P().mSwordX = 1;
        P().mSwordY = 0;
        P().mSwordCounter = 100;
        P().SwordHit();
        int flesh = 0;
        for (int i = 0; i < 3; ++i) {
            if (c.row[i] != 'f') continue;
            ++flesh;
            EXPECT_EQ(Probe(1 + i, 0), -2) << "flesh at " << 1 + i << " not cut";
        }
        EXPECT_EQ(Particles(kFlesh), flesh);
        EXPECT_EQ(M().mHitTotal, c.hitTotal);
        TearDown();
        SetUp();
    }
}

TEST_F(Man, RedKillsFromTheSideAndFromAbove) {
    struct Case {
        const char* what;
        double x, y, sx, sy;
        int deaths; // walking into red also meets it in the collision step of the same frame
    } cases[] = {{"walking into it", 1.9, 0, 0.2, 0, 2}, {"falling onto it", 2.5, -1.5, 0, 0.9, 1}};
    for (const Case& c : cases) {
        StartWith({"r"}, 2);
        M().mMonsterMoveIndex = 2;
        ClearParticles();
        P().mX = c.x;
        P().mY = c.y;
        P().mSX = c.sx;
        P().mSY = c.sy;
        if (c.sx > 0) Press(kRight);
        for (int i = 0; i < 5 && P().mState == 1; ++i) Frame();
        Release(kRight);
        EXPECT_EQ(P().mState, 2) << c.what;
        EXPECT_EQ(Particles(RGB(128, 0, 0)), 100 * c.deaths) << c.what; // burnt, not crushed
        EXPECT_EQ(Particles(RGB(255, 0, 0)), 0) << c.what;
        EXPECT_EQ(M().mMonsterMoveIndex, 1) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(Man, CrushedInsideTheBodyDies) {
    StartWith({"bb"}, 2);
    M().mHitTotal = 700;
    M().mMonsterMoveIndex = 2;
    ClearParticles();
    P().mX = 2.5;
    P().mY = 0;
    Frame();
    EXPECT_EQ(P().mState, 2);
    EXPECT_EQ(Particles(RGB(255, 0, 0)), 200);
    // The monster starts over from its first motion but keeps its damage.
    EXPECT_EQ(M().mMonsterMoveIndex, 1);
    EXPECT_EQ(M().mHitTotal, 700);
    Frame();
    EXPECT_EQ(Pixel(300, 100), testing_support::MessageColours::Death);
}

TEST_F(Man, FreeViewAfterDeath) {
    StartWith({"b"}, 100);
    P().Die(2);
    Frame();
    const double x = P().mX;
    Press(kRight);
    Frame();
    EXPECT_NEAR(P().mX, x + 3, 1e-9);
    Frames(10);
    EXPECT_NEAR(P().mSX, 4, 1e-5); // 0.25 damping against 3 a frame settles at 4
    Release(kRight);
    Press(kDown);
    Frames(5);
    EXPECT_EQ(P().mY, 0); // never below the ground line
    Release(kDown);
    Press(kUp);
    Frames(20);
    EXPECT_LT(P().mY, -50);
    // The dead man is not drawn.
    const int x0 = static_cast<int>(std::floor(P().mX) * 3 + gViewX);
    const int y0 = static_cast<int>(std::floor(P().mY) * 6 + gViewY);
    EXPECT_NE(Pixel(x0 + 1, y0 + 1), kRed);
}

TEST_F(Man, GripTestLooksAtTheEightNeighboursOnly) {
    // One grip cell at (2, 0); its neighbours are air and ground, neither of them grip.
    StartWith({"g"}, 2);
    struct Case {
        double x, y;
        bool attached;
    } cases[] = {{1.5, 0.5, true},  {3.5, -0.5, true},
                 {2.5, -0.5, true}, {2.5, 0.5, false}, // the grip cell itself is skipped
                 {0.5, 0.5, false}, {2.5, -1.5, false}};
    for (const Case& c : cases) EXPECT_EQ(P().Attached(c.x, c.y), c.attached) << c.x << "," << c.y;
}

TEST_F(Man, StrengthRefillsOnFootingAndGripNeedsSome) {
    StartWith({"g", "g", "g", "g"}, 2);
    P().mStrength = 0;
    P().mX = 1.5;
    Frames(2);
    Press(kX);
    Frame();
    EXPECT_EQ(P().mAttachMonster, 1); // standing on the ground refilled 0.3 the frame before
    Release(kX);
    P().mStrength = 0;
    P().mAttachMonster = 0;
    P().mY = -2;
    P().mSY = 0;
    Press(kX);
    Frame();
    EXPECT_EQ(P().mAttachMonster, 0); // no strength: no grip
    Release(kX);
    Frames(40);
    P().mStrength = 0;
    Frames(333);
    EXPECT_NEAR(P().mStrength, 99.9, 1e-6);
    Frames(2);
    EXPECT_EQ(P().mStrength, 100);
}

// Scenes played with keys against small monsters.
TEST_F(Man, WalksIntoAWallAndClimbsAStep) {
    StartWith({"bbbb"}, 4);
    P().mX = 0.5;
    Press(kRight);
    Frames(16); // up against it, lifted, and over the edge
    Release(kRight);
    Frames(10);
    EXPECT_EQ(P().mY, -1); // standing on the step
    EXPECT_GE(P().mX, 4);
    EXPECT_LT(P().mX, 8);
}

TEST_F(Man, ClingsAndClimbsUpAGripWall) {
    ClimbGripWall(100);
    EXPECT_EQ(P().mAttachMonster, 1);
    EXPECT_LT(P().mY, -5);
    // The grip gives footing, and a frame that ends off the ground counts it down once.
    EXPECT_EQ(P().mLanded, 14);
    // Letting go drops him.
    Release(kUp);
    Release(kX);
    Frame();
    EXPECT_EQ(P().mAttachMonster, 0);
    EXPECT_EQ(P().mLanded, 0);
}

TEST_F(Man, LeapsOffAGripSideways) {
    ClimbGripWall(50);
    Release(kUp);
    const double x = P().mX;
    Press(kLeft);
    Press(kSpace);
    Frame();
    Release(kX);
    EXPECT_EQ(P().mAttachMonster, 0);
    EXPECT_NEAR(P().mSY, -0.9 + 0.25 + gGravity, 1e-9); // flatter, then gravity
    Frames(5);
    EXPECT_LT(P().mX, x - 2);
}

TEST_F(Man, CutsARowOfFlesh) {
    StartWith({"ffff"}, 1);
    P().mX = 0.5;
    Frames(2);
    ChargeAndAimRight(100);
    ClearParticles();
    Frame();
    Release(kRight);
    EXPECT_EQ(Probe(1, 0), -2);
    EXPECT_EQ(Probe(3, 0), -2);
    EXPECT_EQ(Probe(4, 0), static_cast<std::int32_t>(kFlesh)); // beyond reach
    EXPECT_EQ(Particles(kFlesh), 3);
    // The cut cells are drawn dark grey, once the sword is put away and the chips are gone.
    Frames(11);
    ClearParticles();
    Frame();
    const int x = static_cast<int>(3 * std::floor(M().mX) + gViewX);
    const int y = static_cast<int>(6 * std::floor(M().mY) + gViewY);
    EXPECT_EQ(Pixel(x + 1, y + 2), kHole);
}

TEST_F(Man, BeatingTheMonsterBringsTheNextAndIsCountedAtExit) {
    AddMonster("02 Second 0.gif", {"bb"});
    StartWith({"..www"}, 1, "01 First 0-0-0.gif");
    P().mX = 0.5;
    Frames(2);
    // Two presses of F take two weak spots' worth; the last weak spot must be struck.
    Press(kF);
    Frame();
    Release(kF);
    Frame();
    Press(kF);
    Frame();
    Release(kF);
    EXPECT_EQ(M().mHitTotal, 400);
    for (int strike = 0; strike < 4 && M().mState == 2; ++strike) {
        Frames(25);
        // An angry monster shakes itself away; put it back, calm, in front of him.
        M().mAngryCounter = 0;
        PlaceMonster(1);
        P().mX = 0.5;
        P().mY = 0;
        ChargeAndAimRight(100);
        Frame();
        Release(kRight);
    }
    ASSERT_EQ(M().mState, 3);
    EXPECT_EQ(M().mHitTotal, 0);
    for (int i = 0; i < 400 && M().mFileName == "01 First 0-0-0.gif"; ++i) Frame();
    EXPECT_EQ(M().mFileName, "02 Second 0.gif");
    EXPECT_EQ(gMonstersLeft, 1);
    Press(27);
    Frames(2);
    ShutDown();
    std::ifstream in(folder / "History.ini", std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(saved, "01 First 0-0-0.gif,1\r\n02 Second 0.gif,0\r\n");
}

TEST_F(Man, AfterTheLastMonsterTheViewIsFreeAndTheManIsNotDrawn) {
    StartWith({"b"}, 100);
    gMonstersLeft = 0;
    P().mX = 0.5;
    Press(kLeft);
    Frames(3);
    EXPECT_LT(P().mX, -5);
    Release(kLeft);
    const int x = static_cast<int>(std::floor(P().mX) * 3 + gViewX);
    const int y = static_cast<int>(std::floor(P().mY) * 6 + gViewY);
    EXPECT_NE(Pixel(x + 1, y + 1), kRed);
}

} // namespace
