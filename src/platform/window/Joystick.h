// Game controllers as the multimedia joystick interface shows them: controller n is SDL's n-th
// joystick, every axis reads 0 .. 65535, the first hat is the point of view in hundredths of a
// degree and the first 32 buttons are the bits of one word.
// Covers: joyGetDevCapsA and joyGetPosEx. Behind them: SDL2's joystick API (Joystick.cpp), which
// needs no display.
#pragma once

#include <cstdint>

namespace platform {

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using MMRESULT = std::uint32_t;

constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;  // the joystick layer cannot start
constexpr MMRESULT JOYERR_PARMS = 165;     // no controller with that number, or a bad record
constexpr MMRESULT JOYERR_UNPLUGGED = 167; // the controller went away

constexpr UINT JOYCAPS_HASZ = 1;
constexpr UINT JOYCAPS_HASR = 2;
constexpr UINT JOYCAPS_HASU = 4;
constexpr UINT JOYCAPS_HASPOV = 16;

constexpr DWORD JOY_RETURNALL = 255;
constexpr DWORD JOY_POVCENTERED = 65535;

// The capability fields the game reads. Every axis runs from 0 to its maximum, 65535.
struct JOYCAPSA {
    UINT wXmax = 0;
    UINT wYmax = 0;
    UINT wZmax = 0;
    UINT wRmax = 0;
    UINT wUmax = 0;
    UINT wNumButtons = 0;
    UINT wCaps = 0;
};

struct JOYINFOEX {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    DWORD dwXpos = 0;
    DWORD dwYpos = 0;
    DWORD dwZpos = 0;
    DWORD dwRpos = 0;
    DWORD dwUpos = 0;
    DWORD dwVpos = 0;
    DWORD dwButtons = 0;
    DWORD dwButtonNumber = 0;
    DWORD dwPOV = 0;
    DWORD dwReserved1 = 0;
    DWORD dwReserved2 = 0;
};

// cbjc must be the size of JOYCAPSA, dwSize the size of JOYINFOEX, else JOYERR_PARMS. Every
// field of the position is filled whatever dwFlags asks for.
MMRESULT joyGetDevCapsA(UINT uJoyID, JOYCAPSA* pjc, UINT cbjc);
MMRESULT joyGetPosEx(UINT uJoyID, JOYINFOEX* pji);

// For tests and tools: a controller that exists only inside the program. It is found like one
// that was just plugged in and answers its number (-1 when SDL cannot make it); detaching it is
// unplugging it. Axis values are SDL's, -32768 .. 32767; a hat is set as a direction, x and y
// each -1, 0 or 1 (right and down positive).
int AttachVirtualJoystick(int axes, int buttons, int hats);
void DetachVirtualJoystick(int number);
void SetVirtualJoystickAxis(int number, int axis, std::int16_t value);
void SetVirtualJoystickButton(int number, int button, bool down);
void SetVirtualJoystickHat(int number, int hat, int x, int y);

} // namespace platform
