#include "input/clsJoystick.h"

#include "platform/runtime/Rounding.h"
#include "platform/window/Screen.h"

#include <cmath>

namespace game {

namespace {

constexpr double kDeadZone = 0.25;
constexpr double kDiagonal = 0.707106781186547;

// An axis from 0 .. its maximum to -1 .. 1.
double Deflection(platform::DWORD pPosition, platform::UINT pMax) {
    return static_cast<double>(pPosition) / pMax * 2 - 1;
}

void ApplyDeadZone(double& pX, double& pY, double pDeadZone) {
    if (std::sqrt(pX * pX + pY * pY) < pDeadZone) pX = pY = 0;
}

} // namespace

bool clsJoystick::Initialize(std::int32_t pNumber) {
    if (mDead) return false; // a controller that failed once is not tried again
    mDead = true;
    mNumber = pNumber;
    platform::MMRESULT result;
    try {
        result =
            platform::joyGetDevCapsA(static_cast<platform::UINT>(mNumber), &mCaps, sizeof(mCaps));
    } catch (...) {
        result = platform::JOYERR_PARMS;
    }
    if (result != platform::JOYERR_NOERROR) {
        // Mended: A failed new Initialize reads as nothing. A reader that had a controller kept
        // showing that controller's last sticks, pad and enabled flags once it was dead.
        mJ1Enabled = mJ2Enabled = mPadEnabled = false;
        mJ1X = mJ1Y = mJ2X = mJ2Y = mPadX = mPadY = 0;
        mCurrent.fill(false);
        mPrevious.fill(false);
        return false;
    }
    mDead = false;
    Check();
    mJ1Enabled = true;
    mJ1DeadZone = kDeadZone;
    mJ1X = mJ1Y = 0;
    mJ2Enabled =
        (mCaps.wCaps & platform::JOYCAPS_HASR) != 0 && (mCaps.wCaps & platform::JOYCAPS_HASU) != 0;
    mJ2DeadZone = kDeadZone;
    mJ2X = mJ2Y = 0;
    mPadEnabled = (mCaps.wCaps & platform::JOYCAPS_HASPOV) != 0;
    mPadX = mPadY = 0;
    Check(); // again, so that a button held since before reads as held, not as just pressed
    return true;
}

void clsJoystick::Check() {
    if (mDead) return;
    mPrevious = mCurrent;
    mPosition.dwSize = sizeof(platform::JOYINFOEX);
    mPosition.dwFlags = platform::JOY_RETURNALL;
    // A failed read (the controller unplugged) leaves the last position in place.
    platform::joyGetPosEx(static_cast<platform::UINT>(mNumber), &mPosition);

    const platform::DWORD buttons = mPosition.dwButtons;
    mCurrent[0] = (buttons & 8) != 0;
    mCurrent[1] = (buttons & 1) != 0;
    mCurrent[2] = (buttons & 2) != 0;
    mCurrent[3] = (buttons & 4) != 0;
    mCurrent[4] = (buttons & 64) != 0;
    mCurrent[5] = (buttons & 128) != 0;
    mCurrent[6] = mPosition.dwZpos > 32767;
    mCurrent[7] = mPosition.dwZpos < 32767;

    if (mJ1Enabled) {
        mJ1X = Deflection(mPosition.dwXpos, mCaps.wXmax);
        mJ1Y = Deflection(mPosition.dwYpos, mCaps.wYmax);
        ApplyDeadZone(mJ1X, mJ1Y, mJ1DeadZone);
    }
    if (mJ2Enabled) {
        mJ2X = Deflection(mPosition.dwUpos, mCaps.wUmax);
        mJ2Y = Deflection(mPosition.dwRpos, mCaps.wRmax);
        ApplyDeadZone(mJ2X, mJ2Y, mJ2DeadZone);
    }
    if (mPadEnabled) {
        struct Direction {
            platform::DWORD pov;
            double x, y;
        };
        static constexpr Direction kDirections[] = {
            {0, 0, -1},     {4500, kDiagonal, -kDiagonal},
            {9000, 1, 0},   {13500, kDiagonal, kDiagonal},
            {18000, 0, 1},  {22500, -kDiagonal, kDiagonal},
            {27000, -1, 0}, {31500, -kDiagonal, -kDiagonal}};
        mPadX = mPadY = 0; // centred, or any angle between the eight
        for (const Direction& d : kDirections)
            if (mPosition.dwPOV == d.pov) {
                mPadX = d.x;
                mPadY = d.y;
            }
    }
}

bool clsJoystick::AnyKey() const {
    return !mDead && mPosition.dwButtons > 0;
}

namespace {
// Mended: Button numbers outside 0 to 100 read as not pressed instead of past the two tables.
bool InRange(std::int32_t pButton) {
    return pButton >= 0 && pButton <= 100;
}
} // namespace

bool clsJoystick::ButtonHold(std::int32_t pButton) const {
    return !mDead && InRange(pButton) && mCurrent[pButton];
}

bool clsJoystick::ButtonDown(std::int32_t pButton) const {
    return !mDead && InRange(pButton) && mCurrent[pButton] && !mPrevious[pButton];
}

bool clsJoystick::ButtonUp(std::int32_t pButton) const {
    return !mDead && InRange(pButton) && mPrevious[pButton] && !mCurrent[pButton];
}

void clsJoystick::JoystickMouse() {
    if (mDead) return;
    const int dx = platform::RoundEven((mJ2X + mJ1X + mPadX) * 5);
    const int dy = platform::RoundEven((mJ2Y + mJ1Y + mPadY) * 5);
    if (dx != 0 || dy != 0) {
        platform::POINT at;
        platform::GetCursorPos(&at);
        platform::SetCursorPos(at.x + dx, at.y + dy);
    }
    // The click lands in the program's own event queue: it reaches the game's own windows, not
    // whatever other program lies under the pointer.
    if (ButtonUp(5) || ButtonUp(1)) {
        platform::mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        platform::mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    }
}

} // namespace game
