#include "HeadlessGame.h"

#include "Surface.h"
#include "graphics/modGraphic.h"
#include "platform/system/TextFile.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

// Texts of the name and count lines: what they say, their size and their box.
struct ExpectedText {
    std::string text;
    double size;
    int left, top, width, height;
};

// The name box spans 598 to 998 from y = 71 on a 1023-pixel field with big pixels 6 high; the
// count boxes 798 to 998 from 121 and 151.
ExpectedText NameText(const std::string& name) {
    return {name, 30, 598, 71, 400, 25};
}
ExpectedText LeftText(const std::string& text) {
    return {text, 20, 798, 121, 200, 25};
}
ExpectedText DefeatedText(const std::string& text) {
    return {text, 20, 798, 151, 200, 25};
}

TEST_F(NameTexts, NameAndCountsSayTheRightThingsInTheirBoxesWithAGreyCopyBelowRight) {
    struct Case {
        const char* history;
        std::vector<ExpectedText> texts;
    } cases[] = {
        {"1 A.gif,1\r\n2 B.gif,1\r\n",
         {NameText("Mossback"), LeftText("1 Monster Left"), DefeatedText("2 Defeated")}},
        {"1 A.gif,3\r\n",
         {NameText("Mossback"), LeftText("2 Monsters Left"), DefeatedText("1 Defeated")}},
        {"", {NameText("Mossback")}}, // nobody beaten yet: the name alone
    };
    const COLORREF text = RGB(195, 190, 130), grey = RGB(128, 128, 128);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        WriteRoster(c.history);
        Start();
        Frame();
        FrmMain().Monster(1).mMonsterName = "Mossback";
        Frame();
        ASSERT_EQ(FrmMain().picMain.Width(), 1023);
        ASSERT_EQ(gPixelHeight, 6);
        // The same texts drawn by hand where they belong: grey first, one pixel right and down,
        // then the text colour in the box itself.
        testing_support::Surface expected(FrmMain().picMain.Width(), FrmMain().picMain.Height());
        expected.Fill(kSky); // what lies behind the texts
        for (const ExpectedText& t : c.texts) {
            bool clip = false;
            for (const auto& [dx, colour] : {std::pair{1, grey}, std::pair{0, text}})
                DrawTextBox(expected.hdc, t.text, "Arial", t.size, true, false, t.left + dx,
                            t.top + dx, t.width, t.height, static_cast<std::int32_t>(colour),
                            static_cast<std::int32_t>(platform::DT_RIGHT), 0, 0, 0, 0, 0, clip);
        }
        // Antialiased edges blend with what lies below, so only the fully inked pixels of each
        // colour are compared; they must be the same pixels, one for one.
        int inked = 0, wrong = 0;
        for (int y = 50; y < 200; ++y)
            for (int x = 450; x < 1020; ++x)
                for (const COLORREF colour : {text, grey}) {
                    const bool want = expected.Get(x, y) == colour;
                    inked += want ? 1 : 0;
                    if (want != (Pixel(x, y) == colour) && ++wrong <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << " of colour " << std::hex
                                      << colour << std::dec << (want ? " missing" : " extra");
                }
        EXPECT_GT(inked, 100 * static_cast<int>(c.texts.size()));
        EXPECT_EQ(wrong, 0);
        // Five seconds after the monster was chosen, the texts are gone.
        clock.Advance(std::chrono::seconds(5));
        Frame();
        EXPECT_FALSE(Find(text, 450, 50, 1020, 200).Any());
        EXPECT_FALSE(Find(grey, 450, 50, 1020, 200).Any());
        TearDown();
        SetUp();
    }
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

// One camera step from a known state, worked out by hand. On the 1023 x 768 field the spring
// divides the distance by 47.953125 across and 45 down, the look-ahead gains 7.9921875 and 11.25
// per unit the man moved, and it decays by 0.983 and 0.975.
TEST_F(Camera, OneStepFollowsTheSpringAndTheLookAheadFactors) {
    ASSERT_EQ(gFieldWidth, 1023);
    ASSERT_EQ(gFieldHeight, 768);
    clsMan& man = *FrmMain().mMan;
    struct Case {
        const char* what;
        double camX, velX, leadX, camY, velY, leadY; // before the step
        double manX, oldX, manY, oldY;
        double wantVelX, wantLeadX, wantVelY, wantLeadY;
    } cases[] = {
        {"spring only", 0, 0, 0, -600, 0, 0, 10.5, 10.5, -200.5, -200.5, 30 / 47.953125, 0,
         (-1206 + 600) / 45.0, 0},
        {"old velocity keeps three tenths", 0, 2, 0, -600, -4, 0, 10.5, 10.5, -200.5, -200.5,
         0.6 + 30 / 47.953125, 0, -1.2 + (-1206 + 600) / 45.0, 0},
        {"old look-ahead decays and counts in the target", 0, 0, 20, -600, 0, -40, 10.5, 10.5,
         -200.5, -200.5, (30 + 20) / 47.953125, 20 * 0.983, (-1206 - 40 + 600) / 45.0, -40 * 0.975},
        {"a step of the man adds to the look-ahead", 0, 0, 0, -600, 0, 0, 10.5, 9.5, -200.5, -198.5,
         (30 + 7.9921875) / 47.953125, 7.9921875 * 0.983, (-1206 - 22.5 + 600) / 45.0,
         -22.5 * 0.975},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCameraX = c.camX;
        gCameraVelX = c.velX;
        gCameraLeadX = c.leadX;
        gCameraY = c.camY;
        gCameraVelY = c.velY;
        gCameraLeadY = c.leadY;
        man.mX = c.manX;
        man.mY = c.manY;
        FrmMain().CameraStep(c.oldX, c.oldY);
        EXPECT_NEAR(gCameraVelX, c.wantVelX, 1e-9);
        EXPECT_NEAR(gCameraX, c.camX + c.wantVelX, 1e-9);
        EXPECT_NEAR(gCameraLeadX, c.wantLeadX, 1e-9);
        EXPECT_NEAR(gCameraVelY, c.wantVelY, 1e-9);
        EXPECT_NEAR(gCameraY, c.camY + c.wantVelY, 1e-9);
        EXPECT_NEAR(gCameraLeadY, c.wantLeadY, 1e-9);
        // The view is the camera's offset from the field centre, snapped down to whole pixels.
        EXPECT_EQ(gViewX, std::floor(gFieldCentreX - gCameraX));
        EXPECT_EQ(gViewY, std::floor(gFieldCentreY - gCameraY));
    }
}

} // namespace
