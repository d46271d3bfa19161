/*
 * Tests clsJoystick against virtual controllers, so no hardware is needed. A test sets raw axes,
 * buttons and hats on a controller by its number, calls Check so the reader takes a new snapshot,
 * and then asks for holds, edges, stick deflections or pad values. The joyGetDevCapsA and
 * joyGetPosEx calls are also queried directly, which pins the positions and error codes of that
 * layer. Pad opens one full controller before the test body, Controllers leaves the plugging to
 * the test, and Mouse adds a headless pointer and an emptied click queue.
 */
#include "input/clsJoystick.h"

#include "VirtualControllers.h"
#include "platform/window/Joystick.h"
#include "platform/window/Screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using game::clsJoystick;

namespace {

// The square root of one half, cut off after 15 digits. The pad test compares with EXPECT_EQ, so
// this literal has to match the reader's diagonal value exactly; std::sqrt(0.5) is a different
// double and would not do.
constexpr double kS = 0.707106781186547;

// SDL axis values for a stick deflection d in -1 .. 1 (the inverse of the 0 .. 65535 mapping,
// to within one step).
std::int16_t Sdl(double d) {
    // The negative side has one step more than the positive: -1 gives -32768 and 1 gives 32767,
    // while 1 * 32768 would not fit the type. The cast cuts towards zero, so 0.4 becomes 13106.
    return static_cast<std::int16_t>(d >= 0 ? d * 32767 : d * 32768);
}

// Controllers that exist only inside the test program, unplugged again after each test.
struct Controllers : testing::Test {
    testing_support::VirtualControllers controllers;

    // Returns the number that Initialize and the platform calls take. A number freed by Unplug is
    // given out again, which the missing controller test relies on.
    int Plug(int axes, int buttons, int hats) { return controllers.Plug(axes, buttons, hats); }
    void Unplug(int number) { controllers.Unplug(number); }
};

// One full controller: X, Y, Z, U and R, 12 buttons and a hat, opened by a clsJoystick.
struct Pad : Controllers {
    // Set by SetUp. Tests take number + 1 as a number with no controller behind it, which holds
    // while this is the one controller plugged in.
    int number = -1;
    clsJoystick joystick;

    void SetUp() override {
        // The axis numbers used in the tests follow from this order: 0 is X, 1 Y, 2 Z, 3 U and 4
        // R. Plugging comes first because Initialize fails on a number with nothing there.
        number = Plug(5, 12, 1);
        ASSERT_TRUE(joystick.Initialize(number));
    }
    void Axis(int axis, double deflection) {
        platform::SetVirtualJoystickAxis(number, axis, Sdl(deflection));
    }
    void Button(int button, bool down) { platform::SetVirtualJoystickButton(number, button, down); }
    void Hat(int x, int y) { platform::SetVirtualJoystickHat(number, 0, x, y); }
};

using Joystick = Pad;

// Presses one button at a time and looks at all eight indices, so a button that lands on a second
// index as well fails too. Indices 6 and 7 belong to the Z axis, which rests here.
TEST_F(Joystick, ControllerButtonsLandOnTheirIndices) {
    struct Case {
        int sdlButton; // SDL's button n is bit n of dwButtons
        // The loops compare i == c.index with i from 0 to 7, so -1 matches nowhere and the case
        // expects every index to stay clear.
        int index;     // -1: not read
    } cases[] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}, {6, 4}, {7, 5}, {4, -1}, {5, -1}, {8, -1}};
    for (const Case& c : cases) {
        Button(c.sdlButton, true);
        joystick.Check();
        for (int i = 0; i <= 7; ++i) {
            EXPECT_EQ(joystick.ButtonHold(i), i == c.index) << c.sdlButton << " " << i;
            EXPECT_EQ(joystick.ButtonDown(i), i == c.index) << c.sdlButton << " " << i;
        }
        EXPECT_TRUE(joystick.AnyKey()) << c.sdlButton; // every button counts here
        // The release needs a Check of its own, since ButtonUp tells of a change between two
        // snapshots. It also leaves nothing pressed for the next case.
        Button(c.sdlButton, false);
        joystick.Check();
        for (int i = 0; i <= 7; ++i)
            EXPECT_EQ(joystick.ButtonUp(i), i == c.index) << c.sdlButton << " " << i;
        EXPECT_FALSE(joystick.AnyKey());
    }
}

TEST_F(Joystick, ButtonNumbersOutsideTheTablesReadAsNotPressed) {
    // With index 0 held, a lookup that fell back to the first entry for a bad number would show as
    // a press.
    Button(3, true); // index 0 held
    joystick.Check();
    ASSERT_TRUE(joystick.ButtonHold(0));
    for (const std::int32_t button : {-1, 101, 1000000, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(joystick.ButtonHold(button)) << button;
        EXPECT_FALSE(joystick.ButtonDown(button)) << button;
        EXPECT_FALSE(joystick.ButtonUp(button)) << button;
    }
}

TEST_F(Joystick, ButtonHeldAcrossFramesGoesDownOnceAndUpOnce) {
    struct Frame {
        int event; // +1 press, -1 release, 0 nothing, before the frame's Check
        bool hold, down, up;
    } frames[] = {{+1, true, true, false},
                  {0, true, false, false},
                  {-1, false, false, true},
                  {0, false, false, false}};
    int n = 0;
    for (const Frame& f : frames) {
        // SDL button 0 is read at index 1, hence the different numbers here and in the queries.
        // The event comes before Check so that it belongs to this frame.
        if (f.event != 0) Button(0, f.event > 0);
        joystick.Check();
        EXPECT_EQ(joystick.ButtonHold(1), f.hold) << "frame " << n;
        EXPECT_EQ(joystick.ButtonDown(1), f.down) << "frame " << n;
        EXPECT_EQ(joystick.ButtonUp(1), f.up) << "frame " << n;
        ++n;
    }
}

// Z has no dead zone, unlike the sticks: a single raw step to either side of 0 is enough to hold a
// button.
TEST_F(Joystick, ZAxisPressesButton6AboveTheCentreAnd7BelowIt) {
    struct Case {
        std::int16_t sdl;
        bool six, seven;
    } cases[] = {{-32768, false, true},
                 {-1, false, true},
                 {0, false, false},
                 {1, true, false},
                 {32767, true, false}};
    for (const Case& c : cases) {
        platform::SetVirtualJoystickAxis(number, 2, c.sdl);
        joystick.Check();
        EXPECT_EQ(joystick.ButtonHold(6), c.six) << c.sdl;
        EXPECT_EQ(joystick.ButtonHold(7), c.seven) << c.sdl;
    }
}

TEST_F(Joystick, AxesReadFromZeroTo65535WithTheRestAt32767) {
    platform::JOYCAPSA caps;
    ASSERT_EQ(platform::joyGetDevCapsA(number, &caps, sizeof caps), platform::JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmax, 65535u);
    EXPECT_EQ(caps.wYmax, 65535u);
    EXPECT_EQ(caps.wRmax, 65535u);
    EXPECT_EQ(caps.wUmax, 65535u);
    // The centre does not follow from adding 32768: that fits both ends, -32768 to 0 and 32767 to
    // 65535, but would put 0 at 32768 instead of the expected 32767.
    struct Case {
        std::int16_t sdl;
        platform::DWORD position;
    } cases[] = {{-32768, 0}, {0, 32767}, {32767, 65535}};
    for (const Case& c : cases) {
        for (int axis = 0; axis < 5; ++axis) platform::SetVirtualJoystickAxis(number, axis, c.sdl);
        platform::JOYINFOEX info;
        // The size has to be filled in before the call; a record with a wrong dwSize is answered
        // with JOYERR_PARMS.
        info.dwSize = sizeof info;
        info.dwFlags = platform::JOY_RETURNALL;
        ASSERT_EQ(platform::joyGetPosEx(number, &info), platform::JOYERR_NOERROR);
        EXPECT_EQ(info.dwXpos, c.position) << c.sdl;
        EXPECT_EQ(info.dwYpos, c.position) << c.sdl;
        EXPECT_EQ(info.dwZpos, c.position) << c.sdl;
        EXPECT_EQ(info.dwUpos, c.position) << c.sdl;
        EXPECT_EQ(info.dwRpos, c.position) << c.sdl;
    }
}

// The dead zone goes by the length of the whole deflection, not by each axis. 0.2 alone reads as
// 0, but 0.2 on both axes has length 0.283 and passes unchanged. The cases place the edge between
// 0.24 and 0.283, and 0.3 still reads 0.3 instead of starting again from 0 at the edge.
TEST_F(Joystick, SticksHaveARoundDeadZoneAndAreNotRescaledOutsideIt) {
    struct Case {
        double x, y;         // deflection set on the stick
        double readX, readY; // what the stick reads
    } cases[] = {{0.2, 0, 0, 0},       {0.3, 0, 0.3, 0}, {-0.24, 0, 0, 0},
                 {0.2, 0.2, 0.2, 0.2}, {0, -1, 0, -1},   {1, 0, 1, 0}};
    // The middle of 0 to 65535 is 32767.5, so the rest position 32767 lies half a step below it.
    // An axis at rest on a stick that is pushed the other way may therefore read slightly off 0.
    constexpr double kStep = 1e-4; // a few SDL steps; the rest is a hair off the centre
    for (const Case& c : cases) {
        // First stick X and Y, second stick U (its x) and R (its y).
        Axis(0, c.x);
        Axis(1, c.y);
        Axis(3, c.x);
        Axis(4, c.y);
        joystick.Check();
        EXPECT_NEAR(joystick.J1X(), c.readX, kStep) << c.x << "," << c.y;
        EXPECT_NEAR(joystick.J1Y(), c.readY, kStep) << c.x << "," << c.y;
        EXPECT_NEAR(joystick.J2X(), c.readX, kStep) << c.x << "," << c.y;
        EXPECT_NEAR(joystick.J2Y(), c.readY, kStep) << c.x << "," << c.y;
        if (c.readX == 0 && c.readY == 0) {
            EXPECT_EQ(joystick.J1X(), 0.0); // exactly nothing, not the rest's hair
            EXPECT_EQ(joystick.J2Y(), 0.0);
        }
    }
}

TEST_F(Joystick, PadReadsTheEightDirectionsAndNothingWhenCentred) {
    struct Case {
        int x, y;            // hat direction, right and down positive
        // For example, the hat at right and up, (1, -1), is 45 degrees and reads 4500; y is
        // negative there because down is positive. A centred hat gives 65535, which is no angle
        // and must read as 0, 0.
        platform::DWORD pov; // hundredths of a degree clockwise from up
        double padX, padY;
    } cases[] = {{0, -1, 0, 0, -1},     {1, -1, 4500, kS, -kS},    {1, 0, 9000, 1, 0},
                 {1, 1, 13500, kS, kS}, {0, 1, 18000, 0, 1},       {-1, 1, 22500, -kS, kS},
                 {-1, 0, 27000, -1, 0}, {-1, -1, 31500, -kS, -kS}, {0, 0, 65535, 0, 0}};
    EXPECT_TRUE(joystick.PadEnabled());
    for (const Case& c : cases) {
        Hat(c.x, c.y);
        joystick.Check();
        // The comparison is exact on the straight directions too. A plain sine of 180 degrees in
        // floating point leaves about 1e-16, which would fail against the 0 expected for 18000.
        EXPECT_EQ(joystick.PadX(), c.padX) << c.pov;
        EXPECT_EQ(joystick.PadY(), c.padY) << c.pov;
        platform::JOYINFOEX info;
        info.dwSize = sizeof info;
        ASSERT_EQ(platform::joyGetPosEx(number, &info), platform::JOYERR_NOERROR);
        EXPECT_EQ(info.dwPOV, c.pov);
    }
}

TEST_F(Joystick, HeldButtonsDoNotReadAsJustPressedAfterInitialize) {
    Button(3, true);
    platform::SetVirtualJoystickAxis(number, 2, 32767);
    // A second reader on the same controller, opened after the button and the axis were set. No
    // Check follows, so these answers come from the snapshot Initialize takes, and what is held in
    // it must not count as a change.
    clsJoystick late;
    ASSERT_TRUE(late.Initialize(number));
    EXPECT_TRUE(late.ButtonHold(0));
    EXPECT_FALSE(late.ButtonDown(0));
    EXPECT_TRUE(late.ButtonHold(6));
    EXPECT_FALSE(late.ButtonDown(6));
}

// A trigger-like Z axis that rests at its lowest value holds button 7 from the start: it reads as
// held, never as just pressed, and pulling it to the top moves the press over to button 6.
TEST_F(Joystick, AZAxisRestingAtItsLowestHoldsButton7WithoutPressingIt) {
    platform::SetVirtualJoystickAxis(number, 2, -32768);
    clsJoystick trigger;
    ASSERT_TRUE(trigger.Initialize(number));
    EXPECT_TRUE(trigger.ButtonHold(7));
    EXPECT_FALSE(trigger.ButtonDown(7));
    EXPECT_FALSE(trigger.ButtonHold(6));
    EXPECT_FALSE(trigger.AnyKey()); // only the controller's own buttons count there
    // Nothing moved since Initialize, so this Check must not turn the hold into a press either.
    trigger.Check();
    EXPECT_TRUE(trigger.ButtonHold(7));
    EXPECT_FALSE(trigger.ButtonDown(7));
    platform::SetVirtualJoystickAxis(number, 2, 32767);
    // The axis jumps from one end to the other without a snapshot at the centre, so this one Check
    // has to report the release of 7 and the press of 6 together.
    trigger.Check();
    EXPECT_TRUE(trigger.ButtonUp(7));
    EXPECT_TRUE(trigger.ButtonDown(6));
    EXPECT_FALSE(trigger.ButtonHold(7));
}

// A reader that worked and is then pointed at a controller that is not there is dead: it reads
// nothing, not what its old controller showed last.
TEST_F(Joystick, AFailedNewInitializeLeavesNothingOfTheOldController) {
    // Both sticks, the pad, a button and the Z axis are all moved off rest, so that anything left
    // over after the failed Initialize is visible. The ASSERTs below make sure of it; otherwise
    // the zeros expected later would prove nothing.
    Axis(0, 1);
    Axis(3, -1);
    Hat(1, 0);
    Button(0, true);
    platform::SetVirtualJoystickAxis(number, 2, -32768);
    joystick.Check();
    ASSERT_EQ(joystick.J1X(), 1.0);
    ASSERT_EQ(joystick.J2X(), -1.0);
    ASSERT_EQ(joystick.PadX(), 1.0);
    ASSERT_TRUE(joystick.ButtonHold(1));

    EXPECT_FALSE(joystick.Initialize(number + 1)); // nothing there
    EXPECT_TRUE(joystick.Dead());
    // The new number is kept even though opening it failed.
    EXPECT_EQ(joystick.Number(), number + 1);
    // Run three times: after the failed Initialize, after a Check, and after another Initialize
    // with the first number. That controller is still plugged in with its button down, so a reader
    // that came back to life would fail here.
    const auto expectNothing = [&] {
        EXPECT_FALSE(joystick.J1Enabled());
        EXPECT_FALSE(joystick.J2Enabled());
        EXPECT_FALSE(joystick.PadEnabled());
        EXPECT_EQ(joystick.J1X(), 0.0);
        EXPECT_EQ(joystick.J1Y(), 0.0);
        EXPECT_EQ(joystick.J2X(), 0.0);
        EXPECT_EQ(joystick.J2Y(), 0.0);
        EXPECT_EQ(joystick.PadX(), 0.0);
        EXPECT_EQ(joystick.PadY(), 0.0);
        EXPECT_FALSE(joystick.AnyKey());
        for (int b = 0; b <= 7; ++b) {
            EXPECT_FALSE(joystick.ButtonHold(b)) << b;
            EXPECT_FALSE(joystick.ButtonDown(b)) << b;
            EXPECT_FALSE(joystick.ButtonUp(b)) << b;
        }
    };
    expectNothing();
    joystick.Check(); // does nothing while dead
    expectNothing();
    EXPECT_FALSE(joystick.Initialize(number)); // and the old one is not tried again
    expectNothing();
}

using Controller = Controllers;

// Three axes are X, Y and Z, and the fourth is U alone, so the second stick appears only with the
// case of five axes. The hat count decides on the pad independently of the axes.
TEST_F(Controller, SecondStickNeedsBothUAndRAndPadNeedsAHat) {
    struct Case {
        int axes, hats;
        bool j2, pad;
    } cases[] = {
        {2, 0, false, false}, {3, 1, false, true}, {4, 0, false, false}, {5, 0, true, false}};
    for (const Case& c : cases) {
        const int number = Plug(c.axes, 8, c.hats);
        clsJoystick joystick;
        ASSERT_TRUE(joystick.Initialize(number)) << c.axes;
        EXPECT_TRUE(joystick.J1Enabled());
        EXPECT_EQ(joystick.J2Enabled(), c.j2) << c.axes;
        EXPECT_EQ(joystick.PadEnabled(), c.pad) << c.axes;
        // Every axis the controller has goes to its top, so with four axes U is fully deflected
        // and J2X must still read 0.
        for (int axis = 0; axis < c.axes; ++axis)
            platform::SetVirtualJoystickAxis(number, axis, 32767);
        if (c.hats > 0) platform::SetVirtualJoystickHat(number, 0, 1, 0);
        joystick.Check();
        // Y is at its top as well, yet X reads a full 1.0: a corner deflection is not shortened to
        // length 1.
        EXPECT_EQ(joystick.J1X(), 1.0);
        EXPECT_EQ(joystick.J2X(), c.j2 ? 1.0 : 0.0) << c.axes;
        EXPECT_EQ(joystick.J2Y(), c.j2 ? 1.0 : 0.0) << c.axes;
        EXPECT_EQ(joystick.PadX(), c.pad ? 1.0 : 0.0) << c.axes;
        // Without a Z axis neither Z button is held.
        EXPECT_EQ(joystick.ButtonHold(6), c.axes > 2) << c.axes;
        EXPECT_FALSE(joystick.ButtonHold(7)) << c.axes;
        Unplug(number);
    }
}

TEST_F(Controller, MissingControllerFailsAndStaysDeadWhileANewReaderFindsItOncePlugged) {
    // Plugging and unplugging yields a number that is valid but has nothing behind it.
    const int number = Plug(2, 4, 0);
    Unplug(number); // nothing at this number now
    platform::JOYCAPSA caps;
    EXPECT_NE(platform::joyGetDevCapsA(number, &caps, sizeof caps), platform::JOYERR_NOERROR);

    clsJoystick failed;
    EXPECT_FALSE(failed.Initialize(number));
    EXPECT_TRUE(failed.Dead());
    EXPECT_EQ(failed.Number(), number);

    ASSERT_EQ(Plug(2, 4, 0), number); // plugged in after the failure
    platform::SetVirtualJoystickButton(number, 0, true);
    platform::SetVirtualJoystickAxis(number, 0, 32767);
    // Failure is final for this object, even though the controller is there by now and has a
    // button down. A new clsJoystick is needed to read it, as fresh shows below.
    EXPECT_FALSE(failed.Initialize(number)); // not tried again
    failed.Check();
    EXPECT_FALSE(failed.ButtonHold(1));
    EXPECT_FALSE(failed.AnyKey());
    EXPECT_EQ(failed.J1X(), 0.0);

    clsJoystick fresh;
    EXPECT_TRUE(fresh.Initialize(number));
    EXPECT_FALSE(fresh.Dead());
    EXPECT_TRUE(fresh.ButtonHold(1));
    EXPECT_EQ(fresh.J1X(), 1.0);
}

TEST_F(Controller, UnpluggedControllerAnswersAnErrorAndTheReaderKeepsItsLastValues) {
    const int number = Plug(2, 4, 0);
    clsJoystick joystick;
    ASSERT_TRUE(joystick.Initialize(number));
    platform::SetVirtualJoystickButton(number, 0, true);
    platform::SetVirtualJoystickAxis(number, 0, -32768);
    joystick.Check();
    Unplug(number);
    platform::JOYINFOEX info;
    info.dwSize = sizeof info;
    EXPECT_EQ(platform::joyGetPosEx(number, &info), platform::JOYERR_UNPLUGGED);
    // This Check gets an error instead of a position. It keeps the held button and the stick, but
    // the press was new in the Check before, so ButtonDown has to turn false.
    joystick.Check();
    EXPECT_TRUE(joystick.ButtonHold(1));
    EXPECT_FALSE(joystick.ButtonDown(1));
    EXPECT_EQ(joystick.J1X(), -1.0);
}

// Both calls learn the size of the caller's record, one from an argument and the other from
// dwSize, and refuse anything that does not match before the controller's state matters.
TEST_F(Controller, RecordsOfTheWrongSizeAreRefused) {
    const int number = Plug(2, 4, 0);
    platform::JOYCAPSA caps;
    EXPECT_EQ(platform::joyGetDevCapsA(number, &caps, 404), platform::JOYERR_PARMS);
    EXPECT_EQ(platform::joyGetDevCapsA(number, nullptr, sizeof caps), platform::JOYERR_PARMS);
    platform::JOYINFOEX info;
    info.dwSize = 0;
    EXPECT_EQ(platform::joyGetPosEx(number, &info), platform::JOYERR_PARMS);
}

// The pointer and the clicks, on the headless pointer and the program's own event queue.
struct Mouse : Pad {
    void SetUp() override {
        platform::SetHeadless(1024, 768);
        platform::SetHeadlessCursorPos(platform::POINT{100, 100});
        // The queue belongs to the whole program, so clicks left by an earlier test are thrown
        // away here.
        platform::TakeQueuedMouseButtons();
        Pad::SetUp();
    }
    platform::POINT Pointer() {
        platform::POINT at;
        platform::GetCursorPos(&at);
        return at;
    }
};

// The move is rounded to whole pixels. Stick and hat at (1, 0) and (1, 1) give x = 5 * (1 + 0.707)
// = 8.54, so 9, and y = 5 * 0.707 = 3.54, so 4. A stick at 0.4 arrives slightly below 0.4, so
// cutting off instead of rounding would give 1, not 2.
TEST_F(Mouse, PointerStepsByFiveTimesTheSumOfSticksAndPad) {
    struct Case {
        double j1x, j1y, j2x;
        int hatX, hatY;
        int dx, dy;
    } cases[] = {{0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, -1, 0, -5, 0}, {1, 0, 0, 1, 1, 9, 4},
                 {0, -1, -1, 0, 0, -5, -5}, {0.4, 0, 0, 0, 0, 2, 0}, {-0.4, 0, 0, 0, 0, -2, 0}};
    for (const Case& c : cases) {
        Axis(0, c.j1x);
        Axis(1, c.j1y);
        Axis(3, c.j2x);
        Hat(c.hatX, c.hatY);
        joystick.Check();
        // Moves add to the present position, so each case puts the pointer back to 100, 100 just
        // before its single step.
        platform::SetHeadlessCursorPos(platform::POINT{100, 100});
        joystick.JoystickMouse();
        EXPECT_EQ(Pointer().x, 100 + c.dx) << c.j1x << " " << c.hatX;
        EXPECT_EQ(Pointer().y, 100 + c.dy) << c.j1x << " " << c.hatX;
        EXPECT_TRUE(platform::TakeQueuedMouseButtons().empty());
    }
}

TEST_F(Mouse, ReleasingButton1Or5ClicksOnce) {
    const std::vector<platform::DWORD> click = {platform::MOUSEEVENTF_LEFTDOWN,
                                                platform::MOUSEEVENTF_LEFTUP};
    // SDL buttons 0 and 7 are read at indices 1 and 5, which click; 3 and 1 land on indices 0 and
    // 2, which do not.
    struct Case {
        int sdlButton;
        bool clicks;
    } cases[] = {{0, true}, {7, true}, {3, false}, {1, false}};
    for (const Case& c : cases) {
        Button(c.sdlButton, true);
        joystick.Check();
        joystick.JoystickMouse();
        EXPECT_TRUE(platform::TakeQueuedMouseButtons().empty()) << c.sdlButton; // on release
        Button(c.sdlButton, false);
        joystick.Check();
        joystick.JoystickMouse();
        const auto expected = c.clicks ? click : std::vector<platform::DWORD>{};
        EXPECT_EQ(platform::TakeQueuedMouseButtons(), expected) << c.sdlButton;
        // A further Check without an event ends the ButtonUp state, so JoystickMouse has nothing
        // left to click on.
        joystick.Check();
        joystick.JoystickMouse();
        EXPECT_TRUE(platform::TakeQueuedMouseButtons().empty()) << c.sdlButton;
    }
}

TEST_F(Mouse, DeadReaderNeitherMovesNorClicks) {
    // The fixture's controller is plugged in and moved through a full press and release, while
    // this reader points at the empty number next to it and must not pick any of it up.
    clsJoystick dead;
    EXPECT_FALSE(dead.Initialize(number + 1)); // nothing there
    Axis(0, 1);
    Button(0, true);
    dead.Check();
    Button(0, false);
    dead.Check();
    dead.JoystickMouse();
    EXPECT_EQ(Pointer().x, 100);
    EXPECT_TRUE(platform::TakeQueuedMouseButtons().empty());
}

} // namespace
