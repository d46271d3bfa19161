#include "platform/window/Joystick.h"

#include "platform/window/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

namespace {

constexpr UINT kAxisMax = 65535;
constexpr DWORD kAxisCentre = 32767;

// Starts SDL's joystick layer the first time a controller is asked for; it needs no display.
bool Started() {
    static bool started = false;
    if (started) return true;
    // A reference of its own, even when the game-controller layer started the joystick layer
    // first: letting the pads go must not close the joysticks kept here.
    HoldBackMappingFile();
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    // Controllers are read when asked, never through events: unread joystick events would
    // only fill the queue that the message step empties.
    SDL_JoystickEventState(SDL_IGNORE);
    started = true;
    return true;
}

std::map<UINT, SDL_Joystick*>& Kept() {
    static std::map<UINT, SDL_Joystick*> kept;
    return kept;
}

// Chosen: Controller numbers. Controller n is the n-th joystick SDL lists when it is first asked
// for; it is kept open from then on, and once unplugged, number n goes to whichever is n-th.
// Chosen: Controller errors. A number with no controller answers JOYERR_PARMS, one whose
// controller went away JOYERR_UNPLUGGED, and MMSYSERR_NODRIVER comes when SDL cannot start.
SDL_Joystick* Opened(UINT id, MMRESULT& error) {
    if (!Started()) {
        error = MMSYSERR_NODRIVER;
        return nullptr;
    }
    SDL_JoystickUpdate(); // takes in controllers plugged in or out since, and fresh values
    bool unplugged = false;
    if (auto kept = Kept().find(id); kept != Kept().end()) {
        if (SDL_JoystickGetAttached(kept->second) == SDL_TRUE) return kept->second;
        SDL_JoystickClose(kept->second);
        Kept().erase(kept);
        unplugged = true;
    }
    SDL_Joystick* joystick = nullptr;
    if (id < static_cast<UINT>(std::max(SDL_NumJoysticks(), 0)))
        joystick = SDL_JoystickOpen(static_cast<int>(id));
    if (joystick == nullptr) {
        error = unplugged ? JOYERR_UNPLUGGED : JOYERR_PARMS;
        return nullptr;
    }
    Kept()[id] = joystick;
    return joystick;
}

// Chosen: Axis centre. SDL's resting 0 reads 32767, so a resting Z axis presses neither of its
// buttons; -32768 reads 0 and 32767 reads 65535, each half scaled on its own.
DWORD AxisPosition(SDL_Joystick* joystick, int axis) {
    // Chosen: Missing axes read the centre, 32767, as if at rest.
    if (axis >= SDL_JoystickNumAxes(joystick)) return kAxisCentre;
    const double v = SDL_JoystickGetAxis(joystick, axis);
    const double position =
        v <= 0 ? (v + 32768.0) * 32767.0 / 32768.0 : 32767.0 + v * 32768.0 / 32767.0;
    return static_cast<DWORD>(std::lround(position));
}

DWORD PointOfView(SDL_Joystick* joystick) {
    if (SDL_JoystickNumHats(joystick) < 1) return JOY_POVCENTERED;
    switch (SDL_JoystickGetHat(joystick, 0)) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return JOY_POVCENTERED;
    }
}

} // namespace

MMRESULT joyGetDevCapsA(UINT uJoyID, JOYCAPSA* pjc, UINT cbjc) {
    if (pjc == nullptr || cbjc != sizeof(JOYCAPSA)) return JOYERR_PARMS;
    MMRESULT error = JOYERR_NOERROR;
    SDL_Joystick* joystick = Opened(uJoyID, error);
    if (joystick == nullptr) return error;
    const int axes = SDL_JoystickNumAxes(joystick);
    *pjc = JOYCAPSA{};
    pjc->wXmax = pjc->wYmax = pjc->wZmax = pjc->wRmax = pjc->wUmax = kAxisMax;
    pjc->wNumButtons = static_cast<UINT>(std::clamp(SDL_JoystickNumButtons(joystick), 0, 32));
    // SDL's axes 0 and 1 are X and Y, 2 is Z, 3 is U and 4 is R.
    if (axes > 2) pjc->wCaps |= JOYCAPS_HASZ;
    if (axes > 3) pjc->wCaps |= JOYCAPS_HASU;
    if (axes > 4) pjc->wCaps |= JOYCAPS_HASR;
    if (SDL_JoystickNumHats(joystick) > 0) pjc->wCaps |= JOYCAPS_HASPOV;
    return JOYERR_NOERROR;
}

MMRESULT joyGetPosEx(UINT uJoyID, JOYINFOEX* pji) {
    if (pji == nullptr || pji->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
    MMRESULT error = JOYERR_NOERROR;
    SDL_Joystick* joystick = Opened(uJoyID, error);
    if (joystick == nullptr) return error;
    pji->dwXpos = AxisPosition(joystick, 0);
    pji->dwYpos = AxisPosition(joystick, 1);
    pji->dwZpos = AxisPosition(joystick, 2);
    pji->dwUpos = AxisPosition(joystick, 3);
    pji->dwRpos = AxisPosition(joystick, 4);
    pji->dwVpos = kAxisCentre;
    pji->dwButtons = 0;
    pji->dwButtonNumber = 0;
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), 32);
    for (int b = 0; b < buttons; ++b) {
        if (SDL_JoystickGetButton(joystick, b) == 0) continue;
        pji->dwButtons |= DWORD{1} << b;
        ++pji->dwButtonNumber;
    }
    pji->dwPOV = PointOfView(joystick);
    return JOYERR_NOERROR;
}

int AttachVirtualJoystick(int axes, int buttons, int hats) {
    if (!Started()) return -1;
    return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
}

void DetachVirtualJoystick(int number) {
    if (Started()) SDL_JoystickDetachVirtual(number);
}

namespace {
SDL_Joystick* VirtualJoystick(int number) {
    MMRESULT error = JOYERR_NOERROR;
    return number < 0 ? nullptr : Opened(static_cast<UINT>(number), error);
}
} // namespace

void SetVirtualJoystickAxis(int number, int axis, std::int16_t value) {
    if (SDL_Joystick* joystick = VirtualJoystick(number))
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
}

void SetVirtualJoystickButton(int number, int button, bool down) {
    if (SDL_Joystick* joystick = VirtualJoystick(number))
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void SetVirtualJoystickHat(int number, int hat, int x, int y) {
    Uint8 value = SDL_HAT_CENTERED;
    if (x < 0) value |= SDL_HAT_LEFT;
    if (x > 0) value |= SDL_HAT_RIGHT;
    if (y < 0) value |= SDL_HAT_UP;
    if (y > 0) value |= SDL_HAT_DOWN;
    if (SDL_Joystick* joystick = VirtualJoystick(number))
        SDL_JoystickSetVirtualHat(joystick, hat, value);
}

} // namespace platform
