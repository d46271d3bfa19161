#include "HeadlessGame.h"

#include "platform/system/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace game;
using platform::COLORREF;
using platform::RGB;
using testing_support::HeadlessGame;

namespace {

constexpr COLORREF kSky = testing_support::colours::Sky;
constexpr COLORREF kGround = testing_support::colours::Ground;
constexpr COLORREF kWhite = testing_support::colours::White;

class PlayScreen : public HeadlessGame {
protected:
    // Three monster files, two of them beaten already.
    void WriteRoster(const std::string& history) {
        for (const char* name : {"1 A.gif", "2 B.gif", "3 C.gif"})
            testing_support::WriteSolidPicture((folder / "Monsters" / name).string(), 4, 4,
                                               RGB(200, 200, 200));
        std::ofstream(folder / "History.ini") << history;
    }

    // Which columns of a row, inside the white frame, hold a colour: first and last.
    std::pair<int, int> Extent(int y, COLORREF colour) {
        int first = -1, last = -1;
        for (int x = 3; x < FrmMain().picMain.Width() - 3; ++x) {
            if (Pixel(x, y) != colour) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }
};

TEST_F(PlayScreen, SkyGroundAndWhiteFrame) {
    Start();
    Frames(2);
    EXPECT_EQ(Pixel(500, 300), kSky);
    // The camera rests with the top ground row at screen row 620 on a 768-row field.
    EXPECT_EQ(Pixel(500, 619), kSky);
    EXPECT_EQ(Pixel(500, 620), kGround);
    EXPECT_EQ(Pixel(500, 760), kGround);
    for (const auto& [x, y] : {std::pair{0, 300},
                               {2, 300},
                               {1020, 300},
                               {1022, 300},
                               {500, 0},
                               {500, 5},
                               {500, 762},
                               {500, 767}})
        EXPECT_EQ(Pixel(x, y), kWhite) << x << "," << y;
    EXPECT_EQ(Pixel(3, 300), kSky);
    EXPECT_EQ(Pixel(1019, 300), kSky);
    EXPECT_EQ(Pixel(500, 6), kSky);
    EXPECT_EQ(Pixel(500, 761), kGround);
}

TEST_F(PlayScreen, HudBarsRowsColumnsAndColours) {
    WriteRoster("");
    Start();
    Frames(2);
    ASSERT_EQ(gMonstersLeft, 3);
    struct Case {
        const char* what;
        double hitTotal, strength, sword;
        int row;
        int last; // last filled column, -1 when there is no bar
        COLORREF colour;
    } cases[] = {
        {"no damage bar", 0, 0, 0, 14, -1, 0},
        {"damage 299 is yellow", 299, 0, 0, 14, 249, RGB(255, 255, 0)},
        {"damage 300 is white", 300, 0, 0, 14, 250, kWhite},
        {"full damage", 1200, 0, 0, 12, 1004, kWhite},
        {"strength 25 is white", 0, 25, 0, 26, 250, kWhite},
        {"weak grip", 0, 24.9, 0, 29, 249, RGB(128, 128, 192)},
        {"sword 50 is white", 0, 0, 50, 36, 501, kWhite},
        {"sword 50.5 is reddish", 0, 0, 50.5, 41, 507, RGB(192, 128, 128)},
    };
    // A man who is not alive moves in the free view, which leaves his strength and sword
    // counter as the test sets them.
    FrmMain().mMan->mState = 2;
    for (const Case& c : cases) {
        FrmMain().Monster(1).mHitTotal = static_cast<std::int32_t>(c.hitTotal);
        FrmMain().mMan->mStrength = c.strength;
        FrmMain().mMan->mSwordCounter = c.sword;
        Frame();
        const auto [first, last] = Extent(c.row, c.colour);
        if (c.last < 0) {
            EXPECT_EQ(Pixel(9, c.row), kSky) << c.what;
            continue;
        }
        EXPECT_EQ(first, 9) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
        // One big pixel high: the rows above and below the bar are sky.
        const int top = c.row - (c.row - 12) % 12;
        EXPECT_EQ(Pixel(20, top - 1), kSky) << c.what;
        EXPECT_EQ(Pixel(20, top + 6), kSky) << c.what;
    }
}

TEST_F(PlayScreen, NoHudOrNamesWhenEveryMonsterIsBeaten) {
    WriteRoster("1 A.gif,1\r\n2 B.gif,2\r\n3 C.gif,1\r\n");
    Start();
    Frames(2);
    EXPECT_EQ(gMonstersLeft, 0);
    FrmMain().mMan->mStrength = 100;
    Frame();
    EXPECT_EQ(Pixel(20, 26), kSky);
    // The read-me message is up, and stays for 10000 seconds.
    EXPECT_EQ(Pixel(100, 100), testing_support::MessageColours::Readme);
    clock.Advance(std::chrono::seconds(9990));
    Frame();
    EXPECT_EQ(Pixel(100, 100), testing_support::MessageColours::Readme);
}

// Ink of a colour inside a box of the field.
struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool Any() const { return right >= 0; }
};

class NameTexts : public PlayScreen {
protected:
    Ink Find(COLORREF colour, int x0, int y0, int x1, int y1) {
        Ink ink;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(x, y) == colour) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
};

TEST_F(NameTexts, NameAndCountsAreRightAlignedAtTheirBoxes) {
    WriteRoster("1 A.gif,1\r\n2 B.gif,1\r\n");
    Start();
    Frame();
    FrmMain().Monster(1).mMonsterName = "Mossback";
    Frame();
    const COLORREF text = RGB(195, 190, 130), grey = RGB(128, 128, 128);
    const Ink name = Find(text, 560, 60, 1023, 115);
    ASSERT_TRUE(name.Any());
    EXPECT_GE(name.right, 998 - 4);
    EXPECT_LT(name.right, 998);
    EXPECT_GE(name.top, 71);
    const Ink nameShadow = Find(grey, 560, 60, 1023, 115);
    EXPECT_EQ(nameShadow.right, name.right + 1);
    const Ink left = Find(text, 700, 118, 1023, 148);
    const Ink defeated = Find(text, 700, 148, 1023, 178);
    ASSERT_TRUE(left.Any());
    ASSERT_TRUE(defeated.Any());
    EXPECT_GE(left.top, 121);
    EXPECT_GE(defeated.top, 151);
    EXPECT_LT(left.right, 998);
    EXPECT_GE(left.right, 998 - 4);
    // Five seconds after the monster was chosen, the texts are gone.
    clock.Advance(std::chrono::seconds(5));
    Frame();
    EXPECT_FALSE(Find(text, 560, 60, 1023, 178).Any());
}

TEST_F(NameTexts, OnlyTheNameWhileNobodyIsBeaten) {
    WriteRoster("");
    Start();
    Frame();
    FrmMain().Monster(1).mMonsterName = "Mossback";
    Frame();
    const COLORREF text = RGB(195, 190, 130);
    EXPECT_TRUE(Find(text, 560, 60, 1023, 115).Any());
    EXPECT_FALSE(Find(text, 700, 118, 1023, 178).Any());
}

class Camera : public PlayScreen {
protected:
    void SetUp() override {
        PlayScreen::SetUp();
        WriteRoster("");
        Start();
        Frame();
    }
};

TEST_F(Camera, RestsWithTheManAtTheFieldCentre) {
    // In the free view the man hangs where he is put, high above the ground, where the
    // camera's vertical limit does not apply.
    FrmMain().mMan->mState = 2;
    FrmMain().mMan->mX = 40;
    FrmMain().mMan->mY = -200;
    Frames(400);
    // The spring settles a hair to one side of its target, and the view is snapped down to a
    // whole pixel: the man stands within one pixel of the centre.
    EXPECT_NEAR(40 * gPixelWidth + gViewX, gFieldCentreX, 1);
    EXPECT_NEAR(-200 * gPixelHeight + gViewY, gFieldCentreY, 1);
    // Far from it a moment ago, he is there now.
    EXPECT_NEAR(gCameraX, 40 * gPixelWidth, 0.01);
}

TEST_F(Camera, NeverGoesBelowThirtyPercentOfTheFieldAboveTheGround) {
    FrmMain().mMan->mY = 0;
    for (int i = 0; i < 100; ++i) {
        Frame();
        ASSERT_LE(gCameraY, -0.3 * gFieldHeight);
        ASSERT_GE(std::lround(gPixelHeight + gViewY), 620);
    }
}

TEST_F(Camera, LookAheadGrowsOnlyWhileTheManLives) {
    clsMan& man = *FrmMain().mMan;
    gCameraLeadX = gCameraLeadY = 0;
    man.mX = 10;
    FrmMain().CameraStep(0, 0);
    EXPECT_NEAR(gCameraLeadX, 1023.0 / 1280 * 10 * 10 * 0.983, 1e-9);
    man.mState = 2;
    const double lead = gCameraLeadX;
    man.mX = 30;
    FrmMain().CameraStep(10, 0);
    EXPECT_NEAR(gCameraLeadX, lead * 0.983, 1e-9); // no gain, the old lead still decays
    man.mState = 1;
    gMonstersLeft = 0; // nothing left to fight: the free view has no look-ahead either
    FrmMain().CameraStep(10, 0);
    EXPECT_NEAR(gCameraLeadX, lead * 0.983 * 0.983, 1e-9);
}

} // namespace
