// Keyboard keys pressing table keys: each its own code by default, a player's own keys in place
// of an action's defaults, and a table key held while any keyboard key pressing it is held.
#include "platform/window/KeyBindings.h"

#include "platform/window/KeyboardState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using platform::KeyFromName;
using platform::TableKeysOf;
namespace vk = platform::vk;

namespace {

using Keys = std::vector<std::uint8_t>;

// Reads the table the game itself would read, after bindings and all key sources have been
// applied. Bit 0x80 of an entry means held; the other bits are masked off so they can't make a
// released key look pressed.
bool Down(std::uint8_t key) {
    std::array<std::uint8_t, 256> keys{};
    platform::GetKeyboardState(keys.data());
    return (keys[key] & 0x80) != 0;
}

// Goes in as a keyboard key, so the bindings decide which table keys change. A misspelt name
// becomes code 0 without complaint, so names used here must be ones KeyFromName knows.
void Key(const char* name, bool down) {
    platform::KeyboardKey(KeyFromName(name), down);
}

std::vector<std::int32_t> Codes(std::initializer_list<const char*> names) {
    std::vector<std::int32_t> codes;
    for (const char* name : names) codes.push_back(KeyFromName(name));
    return codes;
}

// The game's jump: the table keys Space and C, pressed by the Space and C keys.
platform::KeyBinding Jump(std::initializer_list<const char*> keys) {
    // The order is the action's table keys, its default keyboard keys, then the player's keys.
    // Jump({"W"}) therefore frees the Space and C keys and lets W press vk::Space, the first table
    // key.
    return {{vk::Space, 'C'}, Codes({"Space", "C"}), Codes(keys)};
}

class KeyBindings : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Bindings and key state belong to the process, not the fixture, so they are cleared on both
    // sides of each test. ReleaseKeyboard leaves keys held by a controller alone, which is why the
    // table is zeroed as well.
    static void Reset() {
        platform::BindKeys({});
        platform::ReleaseKeyboard();
        const std::array<std::uint8_t, 256> none{};
        platform::SetKeyboardState(none.data());
    }
};

TEST_F(KeyBindings, KeyNames) {
    EXPECT_NE(KeyFromName("Space"), 0);
    EXPECT_EQ(platform::KeyName(KeyFromName("Space")), "Space");
    EXPECT_EQ(platform::KeyName(KeyFromName("Left Shift")), "Left Shift");
    struct Case {
        const char* name;
        const char* same; // a name of the same key
    } cases[] = {{"space", "Space"},  {"SPACE", "Space"}, {"x", "X"},     {"f12", "F12"},
                 {"Comma", ","},      {"comma", ","},     {"COMMA", ","}, {"return", "Return"},
                 {"Enter", "Return"}, {"esc", "Escape"}};
    for (const Case& c : cases) {
        // Checked first because two unknown names would both give 0 and pass the comparison below.
        EXPECT_NE(KeyFromName(c.name), 0) << c.name;
        EXPECT_EQ(KeyFromName(c.name), KeyFromName(c.same)) << c.name;
    }
    // A name must match as a whole: "Spacebar" is not taken as Space, nor "Comma," as Comma.
    for (const char* unknown : {"", "NoSuchKey", "Spacebar", "Comma,"})
        EXPECT_EQ(KeyFromName(unknown), 0) << '"' << unknown << '"';
}

TEST_F(KeyBindings, WithoutBindingsAKeyPressesItsOwnCode) {
    struct Case {
        const char* name;
        Keys table;
    } cases[] = {{"Space", {vk::Space}},
                 {"c", {'C'}},
                 {"X", {'X'}},
                 {"7", {'7'}},
                 {"Left", {vk::Left}},
                 {"Down", {vk::Down}},
                 {"F12", {vk::F12}},
                 {"Escape", {vk::Escape}},
                 {"Return", {vk::Return}},
                 {"Keypad Enter", {vk::Return}},
                 {"Left Shift", {vk::LShift}},
                 {"Comma", {}}};
    // Each key is let go before the next case, as Return and Keypad Enter share a table key. Comma
    // has an empty list, so for it only the lookup is checked and both inner loops do nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(TableKeysOf(KeyFromName(c.name)), c.table) << c.name;
        Key(c.name, true);
        for (const std::uint8_t key : c.table) EXPECT_TRUE(Down(key)) << c.name;
        Key(c.name, false);
        for (const std::uint8_t key : c.table) EXPECT_FALSE(Down(key)) << c.name;
    }
}

TEST_F(KeyBindings, JumpMovedToAnotherKey) {
    platform::BindKeys({Jump({"W"})});
    EXPECT_EQ(TableKeysOf(KeyFromName("Space")), Keys{});
    EXPECT_EQ(TableKeysOf(KeyFromName("C")), Keys{});
    // W presses Space alone: not C, and no longer its own code.
    EXPECT_EQ(TableKeysOf(KeyFromName("W")), Keys{vk::Space});
    // Space and C stay held for the rest of the test, so W's release below also shows that they
    // don't count towards vk::Space.
    Key("Space", true);
    Key("C", true);
    EXPECT_FALSE(Down(vk::Space));
    EXPECT_FALSE(Down('C'));
    Key("W", true);
    EXPECT_TRUE(Down(vk::Space));
    EXPECT_FALSE(Down('C')); // only an action's first table key is pressed
    Key("W", false);
    EXPECT_FALSE(Down(vk::Space));
    // Keys no binding names are as they were.
    EXPECT_EQ(TableKeysOf(KeyFromName("Left")), Keys{vk::Left});

    platform::BindKeys({});
    EXPECT_EQ(TableKeysOf(KeyFromName("Space")), Keys{vk::Space});
    EXPECT_EQ(TableKeysOf(KeyFromName("W")), Keys{'W'});
}

TEST_F(KeyBindings, TwoActionsSwapTheirKeysInEitherOrder) {
    const platform::KeyBinding cling{{'X'}, Codes({"X"}), Codes({"Z"})};
    const platform::KeyBinding sword{{'Z'}, Codes({"Z"}), Codes({"X"})};
    // Each action's default is the other's chosen key. If bindings were applied one at a time,
    // cling would give Z the table key X, and sword would then wipe it while clearing its own
    // default Z. Trying both orders catches that whichever comes first.
    for (const auto& bindings : {std::vector{cling, sword}, std::vector{sword, cling}}) {
        platform::BindKeys(bindings);
        EXPECT_EQ(TableKeysOf(KeyFromName("X")), Keys{'Z'});
        EXPECT_EQ(TableKeysOf(KeyFromName("Z")), Keys{'X'});
    }
}

TEST_F(KeyBindings, ATableKeyStaysDownWhileAnotherKeyPressingItIsHeld) {
    struct Case {
        const char* what;
        std::vector<platform::KeyBinding> bindings;
        const char* first;
        const char* second;
        std::uint8_t table;
    } cases[] = {
        {"Return and Keypad Enter", {}, "Return", "Keypad Enter", vk::Return},
        {"two keys bound to jump", {Jump({"Space", "W"})}, "Space", "W", vk::Space},
    };
    for (const Case& c : cases) {
        platform::BindKeys(c.bindings);
        // Both keys are up at the end of each round, so the next starts with nothing held. On the
        // second round the key pressed last is released first.
        for (const bool firstLetsGoFirst : {true, false}) {
            const char* early = firstLetsGoFirst ? c.first : c.second;
            const char* late = firstLetsGoFirst ? c.second : c.first;
            Key(c.first, true);
            Key(c.second, true);
            Key(early, false);
            EXPECT_TRUE(Down(c.table)) << c.what << ", " << early << " up";
            Key(late, false);
            EXPECT_FALSE(Down(c.table)) << c.what << ", both up";
        }
    }
}

TEST_F(KeyBindings, ReleaseKeyboardForgetsTheHeldKeysAndLeavesTheControllers) {
    // Names the table key directly with its source, bypassing the bindings. Left is then held by
    // both the controller and the keyboard, and only the keyboard's hold may go.
    platform::KeyEvent(platform::KeySource::Controller, vk::Left, true);
    Key("Return", true);
    Key("Left", true);
    platform::ReleaseKeyboard();
    EXPECT_FALSE(Down(vk::Return));
    EXPECT_TRUE(Down(vk::Left)); // the controller still holds it
    // Return is no longer counted as held: Keypad Enter alone decides now.
    Key("Keypad Enter", true);
    // Were Return still counted, this release would leave vk::Return down.
    Key("Keypad Enter", false);
    EXPECT_FALSE(Down(vk::Return));
}

} // namespace
