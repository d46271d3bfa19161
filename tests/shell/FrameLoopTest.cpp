/*
 * Checks the play field's size and place on the desktop, the frame loop's changes of state, and
 * the wait between frames. The geometry test sets the headless screen and calls DeriveGeometry
 * directly; the HeadlessGame tests call Start, then run frames one by one and read the loop's
 * globals after each. A change of state takes two steps there: gStateWanted is set first, and the
 * next frame carries it into gStateNow. The pacing tests run no game: they call WaitFor against a
 * ManualClock and read back the sleeps it recorded.
 */
#include "HeadlessGame.h"

#include "platform/window/Messages.h"
#include "platform/window/Screen.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::HeadlessGame;

namespace {

// The field holds whole cells of 3 x 6 pixels, and its centre falls on a cell's edge. A width of
// 1024 gives 341 cells, so 1023 pixels; half of 341 rounds down to 170 cells, so the centre is 510
// and not 511.5.
TEST(Geometry, PlayFieldFromTheScreenSize) {
    struct Case {
        int width, height;
        std::int32_t fieldWidth, fieldHeight;
        double centreX, centreY;
    } cases[] = {{1024, 768, 1023, 768, 510, 384},     {1280, 1024, 1278, 1020, 639, 510},
                 {800, 600, 798, 600, 399, 300},       {1920, 1080, 1920, 1080, 960, 540},
                 {3840, 2160, 3840, 2160, 1920, 1080}, {1366, 768, 1365, 768, 681, 384}};
    for (const Case& c : cases) {
        platform::SetHeadless(c.width, c.height);
        gDisplayProfile = DisplayProfile::Desktop;
        DeriveGeometry();
        EXPECT_EQ(gScreenWidth, c.width);
        EXPECT_EQ(gFieldWidth, c.fieldWidth) << c.width;
        EXPECT_EQ(gFieldHeight, c.fieldHeight) << c.height;
        EXPECT_EQ(gFieldCentreX, c.centreX) << c.width;
        EXPECT_EQ(gFieldCentreY, c.centreY) << c.height;
        EXPECT_EQ(gPixelWidth, 3.0);
        EXPECT_EQ(gPixelHeight, 6.0);
    }
}

struct DesktopCase {
    int width, height;
    DisplayProfile profile;
    double left, top;
    int fieldWidth, fieldHeight;
};

class PlaceOnDesktop : public HeadlessGame, public testing::WithParamInterface<DesktopCase> {
protected:
    // The desktop's size and profile must be in place before the base SetUp runs.
    void SetUp() override {
        desktopWidth = GetParam().width;
        desktopHeight = GetParam().height;
        profile = GetParam().profile;
        HeadlessGame::SetUp();
    }
};

TEST_P(PlaceOnDesktop, FormCoversTheDesktopAndTheFieldIsCentred) {
    Start();
    Frame();
    const DesktopCase& c = GetParam();
    frmMain& form = FrmMain();
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Top(), 0);
    EXPECT_EQ(form.Width(), c.width);
    EXPECT_EQ(form.Height(), c.height);
    EXPECT_EQ(form.picMain.Left(), c.left);
    EXPECT_EQ(form.picMain.Top(), c.top);
    EXPECT_EQ(form.picMain.Width(), c.fieldWidth);
    EXPECT_EQ(form.picMain.Height(), c.fieldHeight);
}

// Left and top are half of what the desktop leaves over: (1280 - 1023) / 2 = 128.5. On a desktop
// smaller than the fixed field they turn negative, (800 - 1023) / 2 = -111.5, so the field is cut
// equally on both sides.
INSTANTIATE_TEST_SUITE_P(
    Desktops, PlaceOnDesktop,
    testing::Values(DesktopCase{1024, 768, DisplayProfile::Desktop, 0.5, 0, 1023, 768},
                    DesktopCase{1280, 1024, DisplayProfile::Fixed1024x768, 128.5, 128, 1023, 768},
                    DesktopCase{800, 600, DisplayProfile::Fixed1024x768, -111.5, -84, 1023, 768},
                    DesktopCase{1920, 1080, DisplayProfile::Desktop, 0, 0, 1920, 1080}),
    [](const testing::TestParamInfo<DesktopCase>& info) {
        // gtest accepts only letters, digits and underscores in these names, and each must be
        // unique.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
               (info.param.profile == DisplayProfile::Desktop ? "Desktop" : "Fixed1024x768");
    });

using FrameLoop = HeadlessGame;

TEST_F(FrameLoop, StillPointerHidesInThe151stFrameAndShowsOnTheFirstMove) {
    Start();
    Frame(); // the play state begins: the pointer is shown, then hidden with the form
    EXPECT_FALSE(gCursorShown);
    platform::SetHeadlessCursorPos({5, 5});
    Frame();
    EXPECT_TRUE(gCursorShown);
    EXPECT_EQ(gCursorIdle, 150);
    for (int still = 1; still <= 150; ++still) {
        Frame();
        ASSERT_TRUE(gCursorShown) << still;
    }
    Frame(); // the 151st still frame
    EXPECT_FALSE(gCursorShown);
    EXPECT_EQ(gCursorIdle, -1);
    Frames(10);
    EXPECT_EQ(gCursorIdle, -1); // not counted down further while hidden
    platform::SetHeadlessCursorPos({6, 5});
    Frame();
    EXPECT_TRUE(gCursorShown);
    EXPECT_EQ(gCursorIdle, 150);
    // The display counter can be read only by changing it: ShowCursor(1) returns the raised value,
    // so one less is what the game left, and ShowCursor(0) puts it back.
    EXPECT_GE(platform::ShowCursor(1) - 1, 1); // after showing, the display counter is above 0
    platform::ShowCursor(0);
}

TEST_F(FrameLoop, StateFramesCountFromOneAndStopAt30000) {
    Start();
    Frame();
    EXPECT_EQ(gStateNow, 1);
    EXPECT_EQ(gStateFrames, 1);
    // Five frames from here would reach 30003 without the cap.
    gStateFrames = 29998;
    Frames(5);
    EXPECT_EQ(gStateFrames, 30000);
}

TEST_F(FrameLoop, EscFinishesItsFrameAndTheFormClosesInTheNext) {
    Start();
    Frames(3);
    Press(27);
    Frame();
    EXPECT_EQ(gStateWanted, 2);
    EXPECT_EQ(gStateNow, 1); // the Esc frame ran as a play frame
    EXPECT_TRUE(IsFormLoaded("frmMain"));
    Frame();
    EXPECT_EQ(gStateNow, 2);
    EXPECT_FALSE(IsFormLoaded("frmMain"));
    EXPECT_TRUE(IsFormLoaded("kelForm"));
}

TEST_F(FrameLoop, ClosingThePlayFormEndsTheGameLikeEsc) {
    Start();
    Frames(3);
    // Unlike Esc, this sets gStateWanted at once, with no frame run.
    FrmMain().Unload(); // the window manager's close
    EXPECT_EQ(gStateWanted, 2);
    EXPECT_FALSE(IsFormLoaded("frmMain"));
    Frame(); // the quit frame finds the form closed and does not close it again
    EXPECT_EQ(gStateNow, 2);
}

TEST_F(FrameLoop, HiddenFormEndsItselfWhenItIsTheLastOneOpen) {
    Start();
    Frames(2);
    Press(27);
    Frames(2);
    ASSERT_TRUE(IsFormLoaded("kelForm"));
    // No frame runs here: the form goes while messages are processed, once the clock has moved on.
    clock.Advance(std::chrono::milliseconds(1000));
    platform::ProcessMessages();
    EXPECT_FALSE(IsFormLoaded("kelForm"));
}

// The pacing wait on a clock that moves a little with every reading, as a real one does.
class Pacing : public testing::Test {
protected:
    void SetUp() override { platform::SetClock(&clock); }
    // The clock is a member of the fixture, so the platform must let go of it before it is
    // destroyed.
    void TearDown() override { platform::SetClock(nullptr); }
    platform::ManualClock clock{5000};
};

TEST_F(Pacing, FirstFrameDoesNotWait) {
    WaitFor(0);
    EXPECT_TRUE(clock.Sleeps().empty());
    EXPECT_LT(platform::timeGetTime(), 5001u);
}

TEST_F(Pacing, SleepsUntilFiveMillisecondsBeforeTheTargetAndSpinsTheRest) {
    // Readings must move the clock, as the last 5 ms are spent only reading it: about 500 readings
    // of 10 microseconds.
    clock.SetReadStep(std::chrono::microseconds(10));
    const std::int32_t next = 5000 + 20;
    WaitFor(next);
    ASSERT_EQ(clock.Sleeps().size(), 1u);
    EXPECT_EQ(clock.Sleeps()[0], 15u);
    const std::uint32_t now = platform::timeGetTime();
    EXPECT_GE(now, 5020u);
    EXPECT_LE(now, 5021u);
}

TEST_F(Pacing, SlowFrameIsNotMadeUp) {
    // The clock now stands at 5035, 15 ms past the target.
    clock.Advance(std::chrono::milliseconds(35)); // the frame took 35 ms of its 20
    WaitFor(5000 + 20);
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(Pacing, ImplausiblyDistantTargetIsNotWaitedFor) {
    // A target 20 ms ahead is waited for, one 30 ms ahead is not.
    WaitFor(5000 + 30);
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST(PacingWrap, TargetAcrossTheClockWrapIsWaitedFor) {
    platform::ManualClock clock(0xFFFFFFF0u); // 16 ms before the counter wraps
    platform::SetClock(&clock);
    clock.SetReadStep(std::chrono::microseconds(10));
    // The sum wraps to 4, which as a plain number lies below the clock's reading; only the wrapped
    // difference gives the 20 ms still to go, hence the sleep of 15.
    const auto next = static_cast<std::int32_t>(0xFFFFFFF0u + 20u); // 4 after the wrap
    WaitFor(next);
    // Comes before the ASSERT, which leaves the test on failure and would keep the platform
    // pointing at a dead local clock.
    platform::SetClock(nullptr);
    ASSERT_EQ(clock.Sleeps().size(), 1u);
    EXPECT_EQ(clock.Sleeps()[0], 15u);
}

} // namespace
