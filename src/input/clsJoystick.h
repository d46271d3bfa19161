// One game controller as three analogue sticks (the first stick, the second stick and the pad)
// and eight buttons, with two snapshots per frame like the keyboard: held, went down, went up.
// It can also steer the mouse pointer and click with the controller.
#pragma once

#include "platform/window/Joystick.h"

#include <array>
#include <cstdint>

namespace game {

class clsJoystick {
public:
    bool Dead() const { return mDead; }
    std::int32_t Number() const { return mNumber; }
    void Number(std::int32_t pNumber) { mNumber = pNumber; }
    bool J1Enabled() const { return mJ1Enabled; }
    double J1X() const { return mJ1X; }
    double J1Y() const { return mJ1Y; }
    bool J2Enabled() const { return mJ2Enabled; }
    double J2X() const { return mJ2X; }
    double J2Y() const { return mJ2Y; }
    bool PadEnabled() const { return mPadEnabled; }
    double PadX() const { return mPadX; }
    double PadY() const { return mPadY; }

    void JoystickMouse();
    bool Initialize(std::int32_t pNumber);
    void Check();
    bool AnyKey() const;
    // Buttons 0 .. 7 are ever set; 8 .. 100 read as not pressed.
    bool ButtonHold(std::int32_t pButton) const;
    bool ButtonDown(std::int32_t pButton) const;
    bool ButtonUp(std::int32_t pButton) const;

private:
    bool mDead = false;
    std::int32_t mNumber = 0;
    platform::JOYCAPSA mCaps{};
    platform::JOYINFOEX mPosition{};
    bool mJ1Enabled = false;
    bool mJ2Enabled = false;
    bool mPadEnabled = false;
    double mJ1X = 0, mJ1Y = 0, mJ1DeadZone = 0;
    double mJ2X = 0, mJ2Y = 0, mJ2DeadZone = 0;
    double mPadX = 0, mPadY = 0;
    std::array<bool, 101> mCurrent{};
    std::array<bool, 101> mPrevious{};
};

} // namespace game
