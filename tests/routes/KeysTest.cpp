// The route tests' keys: frame-perfect keys change at the next frame; a person's keys reach the
// game a reaction time later, moved by up to three frames either way, in order, never lost.
#include "routeplay/Keys.h"

#include "platform/window/KeyboardState.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

using routes::Keys;

bool IsDown(std::uint8_t key) {
    std::array<std::uint8_t, 256> table{};
    platform::GetKeyboardState(table.data());
    return (table[key] & 0x80) != 0;
}

// Frames from Hold until the key's state in the game's table is `down`; -1 after 20 frames.
int FramesUntil(Keys& keys, std::uint8_t key, bool down) {
    for (int frame = 0; frame < 20; ++frame) {
        keys.Tick();
        if (IsDown(key) == down) return frame;
    }
    return -1;
}

class KeysTest : public testing::Test {
protected:
    void SetUp() override { platform::ReleaseAllKeys(); }
    void TearDown() override { platform::ReleaseAllKeys(); }
};

TEST_F(KeysTest, FramePerfectKeysChangeAtTheNextFrame) {
    Keys keys;
    keys.Hold({routes::kZ});
    EXPECT_EQ(FramesUntil(keys, routes::kZ, true), 0);
    keys.Hold({});
    EXPECT_EQ(FramesUntil(keys, routes::kZ, false), 0);
}

TEST_F(KeysTest, APersonsPressesAndReleasesSpreadOverTheReactionTimeAndItsJitter) {
    std::set<int> pressLags, releaseLags;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        Keys keys(seed);
        keys.Hold({routes::kRight});
        pressLags.insert(FramesUntil(keys, routes::kRight, true));
        keys.Hold({});
        releaseLags.insert(FramesUntil(keys, routes::kRight, false));
        keys.LetGo();
    }
    // Tick runs the frame in which a change is due; the change decided now is seen in frame
    // kReaction + d, d from -kJitter to +kJitter, every value of it drawn somewhere in 60 tries.
    const std::set<int> all = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(pressLags, all);
    EXPECT_EQ(releaseLags, all);
}

TEST_F(KeysTest, APersonsQuickTapIsNeverLostNorReversed) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        Keys keys(seed);
        int framesDown = 0, upAfterDown = 0;
        bool wasDown = false;
        keys.Hold({routes::kLeft});
        for (int frame = 0; frame < 20; ++frame) {
            // Let go a frame later: the release may be drawn earlier than the press.
            if (frame == 1) keys.Hold({});
            keys.Tick();
            if (IsDown(routes::kLeft)) ++framesDown;
            if (wasDown && !IsDown(routes::kLeft)) ++upAfterDown;
            wasDown = IsDown(routes::kLeft);
        }
        EXPECT_GE(framesDown, 1);
        EXPECT_EQ(upAfterDown, 1);
        EXPECT_TRUE(keys.Settled());
        keys.LetGo();
    }
}

} // namespace
