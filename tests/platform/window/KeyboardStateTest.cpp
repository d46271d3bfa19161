// The key-state table with two holders, the keyboard and a game controller: a key is down while
// either holds it, and its toggle bit flips once per real press.
#include "platform/window/KeyboardState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using platform::KeySource;
namespace vk = platform::vk;

namespace {

std::uint8_t State(std::uint8_t key) {
    std::array<std::uint8_t, 256> keys{};
    platform::GetKeyboardState(keys.data());
    return keys[key];
}

class KeyboardState : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        const std::array<std::uint8_t, 256> none{};
        platform::SetKeyboardState(none.data());
    }
};

TEST_F(KeyboardState, AKeyStaysDownWhileEitherSourceHoldsIt) {
    struct Step {
        KeySource source;
        bool down;
        std::uint8_t state; // the table's byte after the step
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"keyboard lets go first",
         {{KeySource::Keyboard, true, 0x81},
          {KeySource::Controller, true, 0x81},
          {KeySource::Keyboard, false, 0x81},
          {KeySource::Controller, false, 0x01}}},
        {"controller lets go first",
         {{KeySource::Controller, true, 0x81},
          {KeySource::Keyboard, true, 0x81},
          {KeySource::Controller, false, 0x81},
          {KeySource::Keyboard, false, 0x01}}},
        {"key repeat is not a new press",
         {{KeySource::Keyboard, true, 0x81},
          {KeySource::Keyboard, true, 0x81},
          {KeySource::Controller, true, 0x81},
          {KeySource::Controller, true, 0x81}}},
        {"each real press flips the toggle",
         {{KeySource::Controller, true, 0x81},
          {KeySource::Controller, false, 0x01},
          {KeySource::Keyboard, true, 0x80},
          {KeySource::Keyboard, false, 0x00},
          {KeySource::Controller, true, 0x81}}},
        {"letting go of a key never held leaves it up",
         {{KeySource::Controller, false, 0x00}, {KeySource::Keyboard, false, 0x00}}},
    };
    for (const Case& c : cases) {
        Clear();
        int n = 0;
        for (const Step& step : c.steps) {
            platform::KeyEvent(step.source, vk::Left, step.down);
            EXPECT_EQ(State(vk::Left), step.state) << c.what << ", step " << n++;
        }
        EXPECT_EQ(State(vk::Right), 0) << c.what; // no other key moved
    }
}

TEST_F(KeyboardState, AnEventWithoutASourceIsTheKeyboards) {
    platform::KeyEvent(vk::Space, true);
    platform::KeyEvent(KeySource::Controller, vk::Space, false);
    EXPECT_EQ(State(vk::Space), 0x81); // the controller never held it
    platform::KeyEvent(KeySource::Keyboard, vk::Space, false);
    EXPECT_EQ(State(vk::Space), 0x01);
}

TEST_F(KeyboardState, ATableSetWholeIsTheKeyboardsAndDropsTheControllers) {
    platform::KeyEvent(KeySource::Controller, vk::Up, true);
    std::array<std::uint8_t, 256> keys{};
    keys[vk::Left] = 0x80;
    keys['Z'] = 0x01;
    platform::SetKeyboardState(keys.data());
    std::array<std::uint8_t, 256> read{};
    platform::GetKeyboardState(read.data());
    EXPECT_EQ(read, keys); // the bytes exactly, the controller's Up among them cleared

    // Left is the keyboard's now: the controller letting go of it does not lift it.
    platform::KeyEvent(KeySource::Controller, vk::Left, false);
    EXPECT_EQ(State(vk::Left), 0x80);
    platform::KeyEvent(KeySource::Keyboard, vk::Left, false);
    EXPECT_EQ(State(vk::Left), 0x00);
    // The controller pressing Up again is a new press.
    platform::KeyEvent(KeySource::Controller, vk::Up, true);
    EXPECT_EQ(State(vk::Up), 0x81);
}

TEST_F(KeyboardState, ReleaseAllKeysLetsGoOfTheKeyboardOnly) {
    platform::KeyEvent(KeySource::Keyboard, 'A', true);
    platform::KeyEvent(KeySource::Keyboard, vk::Left, true);
    platform::KeyEvent(KeySource::Controller, vk::Left, true);
    platform::KeyEvent(KeySource::Controller, vk::Space, true);
    platform::ReleaseAllKeys();
    EXPECT_EQ(State('A'), 0x01);
    EXPECT_EQ(State(vk::Left), 0x81); // still held by the controller
    EXPECT_EQ(State(vk::Space), 0x81);
    platform::KeyEvent(KeySource::Controller, vk::Left, false);
    EXPECT_EQ(State(vk::Left), 0x01);
}

} // namespace
