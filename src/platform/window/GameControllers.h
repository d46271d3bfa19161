// Game controllers through SDL's game-controller interface: every plugged-in pad with a known
// mapping (SDL's own database, plus the file named by SDL_GAMECONTROLLERCONFIG_FILE) reads as
// the same named buttons and axes, whatever its make. Pads plugged in or pulled out are picked
// up or let go at the next read.
// Behind it: SDL2's game-controller API, which needs no display.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// In SDL's order.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct PadState {
    std::int32_t id = 0; // SDL's instance id: stays the same while the pad stays plugged in
    std::array<bool, static_cast<int>(PadButton::Count)> buttons{};
    // Sticks -32768 .. 32767, right and down positive; triggers 0 .. 32767.
    std::array<std::int16_t, static_cast<int>(PadAxis::Count)> axes{};

    bool Held(PadButton button) const { return buttons[static_cast<int>(button)]; }
    std::int16_t Axis(PadAxis axis) const { return axes[static_cast<int>(axis)]; }
};

// The pads plugged in now, with their buttons and axes; empty when the controller layer
// cannot start.
std::vector<PadState> ReadPads();

// Closes every pad and lets the controller layer go.
void ClosePads();

// SDL would read the file named by SDL_GAMECONTROLLERCONFIG_FILE by itself when its joystick
// layer starts, and wait for ever if it is a pipe: called before that layer starts, it leaves
// the file to the game, which reads its mappings when the pads are first read.
void HoldBackMappingFile();

} // namespace platform
