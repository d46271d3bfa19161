// A game controller pressing the game's keys, end to end: a virtual controller inside the test
// program, read by ReadPads, turned into keys by PadKeys and seen in the key-state table.
#include "additions/PadKeys.h"

#include "VirtualControllers.h"
#include "platform/window/GameControllers.h"
#include "platform/window/Joystick.h"
#include "platform/window/KeyboardState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using additions::PadKeys;
using platform::KeySource;
using platform::PadAxis;
using platform::PadButton;
namespace vk = platform::vk;

namespace {

using Keys = std::vector<std::uint8_t>;

// The keys down in the table.
Keys DownKeys() {
    // The table has one byte for each key code, and the top bit of that byte (0x80) says the key
    // is down. The other bits are ignored here.
    std::array<std::uint8_t, 256> table{};
    platform::GetKeyboardState(table.data());
    Keys down;
    // The keys come out in rising order of their codes, not in the order they were pressed, so an
    // expected list has to be written that way: Space, Left, 'F'. The counter is an int because an
    // eight-bit one would wrap from 255 to 0 and the loop would not end.
    for (int k = 0; k < 256; ++k)
        if ((table[k] & 0x80) != 0) down.push_back(static_cast<std::uint8_t>(k));
    return down;
}

// For tests that care about one key, whatever else is down.
bool Down(std::uint8_t key) {
    std::array<std::uint8_t, 256> table{};
    platform::GetKeyboardState(table.data());
    return (table[key] & 0x80) != 0;
}

// This wipes the table behind the back of PadKeys, which is not told and still counts its keys as
// held. AClearedTableGetsTheHeldKeysBackInTheNextFrame depends on that.
void ClearTable() {
    const std::array<std::uint8_t, 256> none{};
    platform::SetKeyboardState(none.data());
}

// A button or an axis set on the virtual controller changes nothing in the table until Frame has
// read the pads and passed them to PadKeys. Each change in a test is therefore followed by a Frame
// before the keys are looked at.
class PadKeysTest : public testing::Test {
protected:
    testing_support::VirtualControllers controllers;
    PadKeys keys;

    // The key table belongs to the whole program, not to one test, so it is emptied first. The
    // controller plugged in here is the one the tests call number 0.
    void SetUp() override {
        ClearTable();
        Plug();
    }
    // ReleaseAll gives up the controller's own hold on its keys, which clearing the bytes of the
    // table alone would not do.
    void TearDown() override {
        keys.ReleaseAll();
        ClearTable();
    }

    // A controller with SDL's 15 controller buttons and 6 axes, in SDL's order.
    int Plug() { return controllers.Plug(6, 15, 0); }
    void Unplug(int number) { controllers.Unplug(number); }

    static void Button(int pad, PadButton button, bool down) {
        platform::SetVirtualJoystickButton(pad, static_cast<int>(button), down);
    }
    static void Axis(int pad, PadAxis axis, std::int16_t value) {
        platform::SetVirtualJoystickAxis(pad, static_cast<int>(axis), value);
    }

    // One frame of the game: the pads read, their keys pressed or let go.
    void Frame() { keys.Frame(platform::ReadPads()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

// An empty list means the button presses nothing by itself. What PadKeys says it holds must agree
// with the table, both while a button is down and for two buttons that share a key, as B and
// RightShoulder share 'X'.
TEST_F(PadKeysTest, EveryButtonPressesItsKey) {
    struct Case {
        PadButton button;
        Keys keys;
    } cases[] = {
        {PadButton::A, {vk::Space}},
        {PadButton::B, {'X'}},
        {PadButton::X, {'Z'}},
        {PadButton::Y, {'F'}},
        {PadButton::Start, {vk::Return}},
        {PadButton::RightShoulder, {'X'}},
        {PadButton::DpadUp, {vk::Up}},
        {PadButton::DpadDown, {vk::Down}},
        {PadButton::DpadLeft, {vk::Left}},
        {PadButton::DpadRight, {vk::Right}},
        {PadButton::Back, {}},
        {PadButton::Guide, {}},
        {PadButton::LeftStick, {}},
        {PadButton::RightStick, {}},
        {PadButton::LeftShoulder, {}},
    };
    Frame();
    EXPECT_EQ(DownKeys(), Keys{}) << "a controller at rest";
    for (const Case& c : cases) {
        const int b = static_cast<int>(c.button);
        Button(0, c.button, true);
        Frame();
        EXPECT_EQ(DownKeys(), c.keys) << "button " << b;
        EXPECT_EQ(keys.Held(), c.keys) << "button " << b;
        // Each button is let go before the next is pressed. This matters for Start and Back, which
        // act differently when they are down together.
        Button(0, c.button, false);
        Frame();
        EXPECT_EQ(DownKeys(), Keys{}) << "button " << b << " let go";
    }
}

// The edge of the dead zone still belongs to it: LeftX at kZone presses nothing and at kZone + 1
// presses Right, with the same on the negative side. The right stick and the left trigger press no
// key even at full travel.
TEST_F(PadKeysTest, SticksPastTheDeadZoneAndTheRightTriggerPressKeys) {
    constexpr std::int16_t kZone = PadKeys::kStickDeadZone;
    struct Case {
        PadAxis axis;
        std::int16_t value;
        Keys keys;
    } cases[] = {
        {PadAxis::LeftX, -32768, {vk::Left}}, {PadAxis::LeftX, 32767, {vk::Right}},
        {PadAxis::LeftY, -32768, {vk::Up}},   {PadAxis::LeftY, 32767, {vk::Down}},
        {PadAxis::LeftX, -kZone, {}},         {PadAxis::LeftX, -kZone - 1, {vk::Left}},
        {PadAxis::LeftX, kZone, {}},          {PadAxis::LeftX, kZone + 1, {vk::Right}},
        {PadAxis::LeftY, -kZone, {}},         {PadAxis::LeftY, -kZone - 1, {vk::Up}},
        {PadAxis::LeftY, kZone, {}},          {PadAxis::LeftY, kZone + 1, {vk::Down}},
        {PadAxis::RightX, -32768, {}},        {PadAxis::RightY, 32767, {}},
        {PadAxis::LeftTrigger, 32767, {}},    {PadAxis::RightTrigger, 32767, {'Z'}},
        {PadAxis::RightTrigger, -32768, {}},
    };
    for (const Case& c : cases) {
        Axis(0, c.axis, c.value);
        Frame();
        EXPECT_EQ(DownKeys(), c.keys) << "axis " << static_cast<int>(c.axis) << " at " << c.value;
        // A stick rests at 0, in the middle of its range, but a trigger rests at the bottom,
        // -32768; set to 0 it would be left half pulled. The comparison works because the two
        // triggers come last in SDL's order of axes.
        Axis(0, c.axis, c.axis >= PadAxis::LeftTrigger ? -32768 : 0);
        Frame();
        EXPECT_EQ(DownKeys(), Keys{}) << "axis " << static_cast<int>(c.axis) << " back";
    }
}

// The pad's state is made by hand and given straight to PadKeys, without the virtual controller,
// so the exact reading at the threshold arrives with no scaling in between. A reading of
// kTriggerPulled is not yet a pull; one more is.
TEST_F(PadKeysTest, TheRightTriggerCountsPastHalfItsTravel) {
    // The trigger's reading as the game-controller layer gives it, 0 .. 32767.
    struct Case {
        std::int16_t reading;
        bool sword;
    } cases[] = {{0, false},
                 {PadKeys::kTriggerPulled, false},
                 {PadKeys::kTriggerPulled + 1, true},
                 {32767, true}};
    for (const Case& c : cases) {
        platform::PadState pad;
        pad.axes[static_cast<int>(PadAxis::RightTrigger)] = c.reading;
        keys.Frame({pad});
        EXPECT_EQ(Down('Z'), c.sword) << c.reading;
        // A frame with no pads at all lets go of whatever the last one held, so each case starts
        // with 'Z' up.
        keys.Frame({});
        EXPECT_FALSE(Down('Z')) << c.reading;
    }
}

TEST_F(PadKeysTest, KeyboardAndControllerHoldTheSameKey) {
    // The keyboard holds Left throughout; the controller presses it and lets go.
    platform::KeyEvent(KeySource::Keyboard, vk::Left, true);
    Button(0, PadButton::DpadLeft, true);
    Frame();
    EXPECT_TRUE(Down(vk::Left));
    Button(0, PadButton::DpadLeft, false);
    Frame();
    EXPECT_TRUE(Down(vk::Left)) << "still the keyboard's";
    // A KeyEvent shows in the table at once, with no Frame needed. The key goes up here because
    // the keyboard was the last source holding it: a key is down as long as either source holds
    // it.
    platform::KeyEvent(KeySource::Keyboard, vk::Left, false);
    EXPECT_FALSE(Down(vk::Left));

    // The other way round: the keyboard lets go while the controller holds the key.
    Button(0, PadButton::A, true);
    Frame();
    platform::KeyEvent(KeySource::Keyboard, vk::Space, true);
    platform::KeyEvent(KeySource::Keyboard, vk::Space, false);
    EXPECT_TRUE(Down(vk::Space)) << "still the controller's";
    Button(0, PadButton::A, false);
    Frame();
    EXPECT_FALSE(Down(vk::Space));
}

TEST_F(PadKeysTest, APulledOutControllerLetsGoOfItsKeys) {
    Button(0, PadButton::A, true);
    Button(0, PadButton::DpadRight, true);
    Frame();
    EXPECT_EQ(DownKeys(), (Keys{vk::Space, vk::Right}));
    // The buttons are still down when the controller goes, so no let-go is ever reported for them.
    // PadKeys has to release the keys because the pad is missing from the next reading.
    Unplug(0);
    Frame();
    EXPECT_EQ(DownKeys(), Keys{});
    EXPECT_EQ(keys.Held(), Keys{});
}

TEST_F(PadKeysTest, AClearedTableGetsTheHeldKeysBackInTheNextFrame) {
    // The game's keyboard reader clears the whole table when it goes.
    Button(0, PadButton::A, true);
    Frame();
    ClearTable();
    EXPECT_FALSE(Down(vk::Space));
    // The button has not changed since the first frame, so pressing keys only on a change would
    // leave Space up. PadKeys has to press its held keys again in each frame.
    Frame();
    EXPECT_TRUE(Down(vk::Space));
}

// While Back and Start are down together, Start's own Enter is held back, so the table stays empty
// until the frame that completes the count. Escape then stays down for as long as both are held.
TEST_F(PadKeysTest, BackAndStartHeldForFiftyFramesPressEscape) {
    Button(0, PadButton::Back, true);
    Button(0, PadButton::Start, true);
    Frames(PadKeys::kQuitHoldFrames - 1);
    EXPECT_EQ(DownKeys(), Keys{}) << "neither Esc nor Enter yet";
    Frame();
    EXPECT_EQ(DownKeys(), Keys{vk::Escape});
    Frames(3);
    EXPECT_EQ(DownKeys(), Keys{vk::Escape}) << "held on";

    // Letting go of Start ends it; the count starts again from nothing.
    Button(0, PadButton::Start, false);
    Frame();
    EXPECT_EQ(DownKeys(), Keys{});
    Button(0, PadButton::Start, true);
    Frames(PadKeys::kQuitHoldFrames - 1);
    EXPECT_FALSE(Down(vk::Escape));
    // At this point kQuitHoldFrames - 1 frames are counted. Had the count outlived the frame
    // without Back, Escape would come in the first frame after Back is pressed again instead of
    // after a full new count.
    Button(0, PadButton::Back, false); // one frame short: let go early
    Frame();
    EXPECT_EQ(DownKeys(), Keys{vk::Return}) << "Start alone is Enter";
    Button(0, PadButton::Back, true);
    Frames(PadKeys::kQuitHoldFrames - 1);
    EXPECT_FALSE(Down(vk::Escape)) << "the early let-go reset the count";
    EXPECT_FALSE(Down(vk::Return)) << "Start with Back is no Enter";
    Frame();
    EXPECT_TRUE(Down(vk::Escape));
}

TEST_F(PadKeysTest, TwoControllersAtOnce) {
    // SetUp has already plugged in number 0, so this is a second controller beside it, and Plug
    // tells its number.
    const int second = Plug();
    ASSERT_GE(second, 0);
    Button(0, PadButton::DpadLeft, true);
    Button(second, PadButton::DpadLeft, true);
    Button(second, PadButton::A, true);
    Frame();
    EXPECT_EQ(DownKeys(), (Keys{vk::Space, vk::Left}));
    Button(0, PadButton::DpadLeft, false);
    Frame();
    EXPECT_EQ(DownKeys(), (Keys{vk::Space, vk::Left})) << "the second still holds Left";
    Button(0, PadButton::Y, true);
    Frame();
    EXPECT_EQ(DownKeys(), (Keys{vk::Space, vk::Left, 'F'}));
    // The second pulled out: only the first's key is left.
    Unplug(second);
    // Space and Left both go in this frame, since only the second controller was still holding
    // them; the first had let go of Left and holds just Y.
    Frame();
    EXPECT_EQ(DownKeys(), Keys{'F'});
}

} // namespace
