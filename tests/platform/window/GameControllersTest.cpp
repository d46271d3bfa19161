// Game controllers read through SDL's game-controller layer, with controllers that exist only
// inside the test program: their named buttons and axes, and pads plugged in or pulled out
// between two reads.
#include "platform/window/GameControllers.h"

#include "VirtualControllers.h"
#include "platform/window/Joystick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using platform::PadAxis;
using platform::PadButton;
using platform::PadState;

namespace {

// A virtual controller's layout: 15 buttons and 6 axes land on SDL's controller buttons and axes
// in SDL's order, which PadButton and PadAxis follow.
constexpr int kAxes = 6;
constexpr int kButtons = 15;

class GameControllers : public testing::Test {
protected:
    testing_support::VirtualControllers controllers;

    int Plug() { return controllers.Plug(kAxes, kButtons, 0); }

    static std::vector<PadState> Read() { return platform::ReadPads(); }
};

TEST_F(GameControllers, EveryButtonAndAxisReadsByItsName) {
    const int pad = Plug();
    ASSERT_GE(pad, 0);
    std::vector<PadState> pads = Read();
    ASSERT_EQ(pads.size(), 1u);
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        EXPECT_FALSE(pads[0].Held(static_cast<PadButton>(b))) << "button " << b << " at rest";
    EXPECT_EQ(pads[0].Axis(PadAxis::LeftX), 0);
    EXPECT_EQ(pads[0].Axis(PadAxis::LeftY), 0);

    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        platform::SetVirtualJoystickButton(pad, b, true);
        pads = Read();
        ASSERT_EQ(pads.size(), 1u);
        for (int other = 0; other < static_cast<int>(PadButton::Count); ++other)
            EXPECT_EQ(pads[0].Held(static_cast<PadButton>(other)), other == b)
                << "button " << b << " down, " << other << " read";
        platform::SetVirtualJoystickButton(pad, b, false);
    }

    struct Case {
        PadAxis axis;
        std::int16_t raw, read;
    } cases[] = {{PadAxis::LeftX, -32768, -32768},     {PadAxis::LeftX, 20000, 20000},
                 {PadAxis::LeftY, 32767, 32767},       {PadAxis::LeftY, -1234, -1234},
                 {PadAxis::RightX, -20000, -20000},    {PadAxis::RightY, 15000, 15000},
                 {PadAxis::LeftTrigger, 32767, 32767}, {PadAxis::RightTrigger, 32767, 32767},
                 {PadAxis::RightTrigger, -32768, 0}};
    for (const Case& c : cases) {
        platform::SetVirtualJoystickAxis(pad, static_cast<int>(c.axis), c.raw);
        pads = Read();
        ASSERT_EQ(pads.size(), 1u);
        EXPECT_EQ(pads[0].Axis(c.axis), c.read) << static_cast<int>(c.axis) << " " << c.raw;
        platform::SetVirtualJoystickAxis(pad, static_cast<int>(c.axis), 0);
    }
}

TEST_F(GameControllers, PadsPluggedInOrPulledOutShowAtTheNextRead) {
    const int first = Plug();
    ASSERT_GE(first, 0);
    const std::vector<PadState> one = Read();
    ASSERT_EQ(one.size(), 1u);

    // Plugged in while the game runs.
    const int second = Plug();
    ASSERT_GE(second, 0);
    platform::SetVirtualJoystickButton(second, static_cast<int>(PadButton::A), true);
    std::vector<PadState> two = Read();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0].id, two[1].id);
    const auto firstPad =
        std::find_if(two.begin(), two.end(), [&](const PadState& p) { return p.id == one[0].id; });
    ASSERT_NE(firstPad, two.end()) << "the first pad kept its id";
    EXPECT_FALSE(firstPad->Held(PadButton::A));
    const PadState& secondPad = two[firstPad == two.begin() ? 1 : 0];
    EXPECT_TRUE(secondPad.Held(PadButton::A));

    // Pulled out: gone at the next read, the other one kept.
    controllers.Unplug(first);
    const std::vector<PadState> left = Read();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, secondPad.id);
    EXPECT_TRUE(left[0].Held(PadButton::A));

    controllers.Unplug(0); // the second is the first joystick now
    EXPECT_TRUE(Read().empty());
}

TEST_F(GameControllers, ReadingAgainAfterClosePadsFindsThePadsAgain) {
    ASSERT_GE(Plug(), 0);
    ASSERT_EQ(Read().size(), 1u);
    platform::ClosePads();
    EXPECT_EQ(Read().size(), 1u);
}

// SDL opened the mapping file named in the environment itself as its joystick layer started, and
// a pipe held it there for ever, deaf even to SIGTERM. Each case runs in a fresh process (SDL
// reads the file once per start), under an alarm, so that a wait fails the test, not hangs it.
TEST(GameControllerMappingFile, APipeOrAMissingFileIsNamedAndPlayGoesOn) {
    // A fresh program for each case, not a fork of this one, where SDL may have started already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = testing::TempDir() + "mapping-file-" + std::to_string(::getpid());
    // The death tests' own processes end before the clean-up below, so a folder of this name
    // may be left from an earlier process that had this id: it is stale.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string pipe = folder + "/pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string file;
        const char* said;
    } cases[] = {
        {pipe, "Cannot read the controller mappings in '.*/pipe.txt': it is not a regular file"},
        {folder + "/none.txt",
         "Cannot read the controller mappings in '.*/none.txt': No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EXIT(
            {
                ::alarm(20);
                ::setenv("SDL_GAMECONTROLLERCONFIG_FILE", c.file.c_str(), 1);
                platform::JOYINFOEX probe; // the joystick layer alone read the file too
                platform::joyGetPosEx(0, &probe);
                platform::ReadPads();
                std::exit(0);
            },
            testing::ExitedWithCode(0), c.said);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
