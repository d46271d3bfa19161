/*
 * Tests how clsKeyboard turns the platform's table of 256 key bytes into hold, down and up
 * answers. KeyEvent changes the table, Check takes a snapshot of it, and the queries tell how the
 * latest snapshot differs from the one before. The table is shared by the whole program, so the
 * fixture zeroes it before each test.
 */
#include "input/clsKeyboard.h"

#include "platform/window/KeyboardState.h"

#include <gtest/gtest.h>

#include <array>

using game::clsKeyboard;
using platform::KeyEvent;

namespace {

struct CleanTable : testing::Test {
    void SetUp() override {
        std::array<std::uint8_t, 256> zero{};
        platform::SetKeyboardState(zero.data());
    }
};

using Keyboard = CleanTable;

TEST_F(Keyboard, HeldKeyGoesDownOnceAndUpInTheFrameAfterRelease) {
    clsKeyboard k;
    k.Initialize();
    struct Frame {
        int event; // +1 press, -1 release, 0 nothing, before the frame's Check
        bool hold, down, up;
    } frames[] = {{0, false, false, false}, {+1, true, true, false},  {0, true, false, false},
                  {0, true, false, false},  {-1, false, false, true}, {0, false, false, false}};
    int n = 0;
    for (const Frame& f : frames) {
        if (f.event != 0) KeyEvent(39, f.event > 0);
        k.Check();
        EXPECT_EQ(k.KeyHold(39), f.hold) << "frame " << n;
        EXPECT_EQ(k.KeyDown(39), f.down) << "frame " << n;
        EXPECT_EQ(k.KeyUp(39), f.up) << "frame " << n;
        // Without a Check in between, asking again gives the same answers.
        EXPECT_EQ(k.KeyDown(39), f.down) << "frame " << n;
        ++n;
    }
}

TEST_F(Keyboard, ReleaseAndPressBetweenTwoSnapshotsStillGoesDown) {
    clsKeyboard k;
    k.Initialize();
    KeyEvent(88, true);
    k.Check();
    KeyEvent(88, false);
    KeyEvent(88, true); // the toggle bit flips again: the byte differs
    k.Check();
    EXPECT_TRUE(k.KeyDown(88));
    EXPECT_TRUE(k.KeyHold(88));
}

TEST_F(Keyboard, KeyRepeatDoesNotPressAgain) {
    clsKeyboard k;
    k.Initialize();
    KeyEvent(32, true);
    k.Check();
    // A repeated press of a held key must leave its byte as it was; a flipped toggle bit would
    // count as a new press.
    KeyEvent(32, true);
    k.Check();
    EXPECT_FALSE(k.KeyDown(32));
    EXPECT_TRUE(k.KeyHold(32));
}

TEST_F(Keyboard, KeyHeldDuringInitializeReadsAsGoneDown) {
    KeyEvent(27, true);
    clsKeyboard k;
    k.Initialize();
    // A key held at the start counts as a press until the first Check, unlike a button held when
    // clsJoystick is initialized.
    EXPECT_TRUE(k.KeyDown(27));
    EXPECT_TRUE(k.AnyKey());
    k.Check();
    EXPECT_FALSE(k.KeyDown(27));
}

TEST_F(Keyboard, AnyKeyLooksAtCodesUpTo192Only) {
    struct Case {
        int code;
        bool any;
    } cases[] = {{0, true}, {65, true}, {192, true}, {193, false}, {255, false}};
    for (const Case& c : cases) {
        // Called by hand because the key of the previous case is never released and would still be
        // in the table.
        SetUp();
        clsKeyboard k;
        k.Initialize();
        KeyEvent(static_cast<std::uint8_t>(c.code), true);
        k.Check();
        EXPECT_EQ(k.AnyKey(), c.any) << c.code;
        EXPECT_TRUE(k.KeyDown(static_cast<std::uint8_t>(c.code))) << c.code;
    }
}

TEST_F(Keyboard, LosingFocusReleasesEveryKeyAndDestructionClearsTheTable) {
    {
        // The inner block ends k's life before the table is read below, so the zero found there is
        // the destructor's doing.
        clsKeyboard k;
        k.Initialize();
        KeyEvent(37, true);
        KeyEvent(38, true);
        k.Check();
        platform::ReleaseAllKeys();
        k.Check();
        EXPECT_TRUE(k.KeyUp(37));
        EXPECT_TRUE(k.KeyUp(38));
        EXPECT_FALSE(k.KeyHold(37));
    }
    std::array<std::uint8_t, 256> table{};
    platform::GetKeyboardState(table.data());
    EXPECT_EQ(table[37], 0); // the toggle bits went too
}

} // namespace
