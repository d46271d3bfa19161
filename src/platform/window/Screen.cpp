#include "platform/window/Screen.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/system/Environment.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

struct ScreenState {
    bool headless = false;
    int headlessWidth = 1024;
    int headlessHeight = 768;
    POINT headlessCursor;
    int cursorCount = 0;
    bool videoStarted = false;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

// Chosen: Desktop size comes from SDL's desktop display mode, in twips at 15 to the pixel (96
// dots per inch), so the quotient is the exact pixel size.
constexpr float kTwipsPerPixel = 15.0f;

void DesktopPixels(int& width, int& height) {
    if (State().headless) {
        width = State().headlessWidth;
        height = State().headlessHeight;
        return;
    }
    EnsureVideo();
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        throw RuntimeError(kPlatformError,
                           std::string("Cannot read the desktop size: ") + SDL_GetError());
    width = mode.w;
    height = mode.h;
}

} // namespace

void SetHeadless(int desktopWidth, int desktopHeight) {
    State().headless = true;
    State().headlessWidth = desktopWidth;
    State().headlessHeight = desktopHeight;
}

bool Headless() {
    return State().headless;
}

void EnsureVideo() {
    if (State().headless || State().videoStarted) return;
    // Our off-screen frames are shown through the window surface; keep SDL from putting a
    // software OpenGL in between on servers without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The game was never a screensaver inhibitor; leave the desktop's own settings alone.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Chosen: No session bus. Without one (a bare X server) SDL's input-method support would
    // start a bus daemon of its own, which costs start-up time and outlives nothing useful: tell
    // the bus library there is none. An existing session bus is left as it is.
    SetEnvironmentDefault("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw RuntimeError(kPlatformError,
                           std::string("Cannot open the display: ") + SDL_GetError());
    // Mended: No display server answering. SDL then falls back to a driver that shows nothing,
    // and the game would run unseen until killed; only a driver asked for by name may be unseen.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current != nullptr ? current : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") &&
        (asked == nullptr || std::string(asked).find(driver) == std::string::npos)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        const char* display = std::getenv("DISPLAY");
        throw RuntimeError(kPlatformError,
                           std::string("Cannot open the display: no display server answered") +
                               (display ? std::string(" at DISPLAY ") + display : std::string()));
    }
    State().videoStarted = true;
}

float ScreenWidthTwips() {
    int w = 0, h = 0;
    DesktopPixels(w, h);
    return static_cast<float>(w) * kTwipsPerPixel;
}

float ScreenHeightTwips() {
    int w = 0, h = 0;
    DesktopPixels(w, h);
    return static_cast<float>(h) * kTwipsPerPixel;
}

float TwipsPerPixelX() {
    return kTwipsPerPixel;
}
float TwipsPerPixelY() {
    return kTwipsPerPixel;
}

int ShowCursor(BOOL show) {
    ScreenState& s = State();
    s.cursorCount += show ? 1 : -1;
    if (!s.headless && s.videoStarted)
        SDL_ShowCursor(s.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return s.cursorCount;
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) return 0;
    if (State().headless) {
        *point = State().headlessCursor;
        return 1;
    }
    EnsureVideo();
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = POINT{x, y};
    return 1;
}

void SetHeadlessCursorPos(POINT point) {
    State().headlessCursor = point;
}

BOOL SetCursorPos(int x, int y) {
    if (State().headless) {
        State().headlessCursor = POINT{x, y};
        return 1;
    }
    EnsureVideo();
    // Chosen: Moving the pointer. Where the display lets no program move it (Wayland), it stays.
    return SDL_WarpMouseGlobal(x, y) == 0 ? 1 : 0;
}

namespace {

// The event queue runs without video too (headless, where tests read the clicks back).
bool EventsStarted() {
    if (!State().headless) EnsureVideo();
    return SDL_WasInit(SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

void PushLeftButton(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    SDL_Window* focus = State().headless ? nullptr : SDL_GetMouseFocus();
    if (focus != nullptr) {
        event.button.windowID = SDL_GetWindowID(focus);
        SDL_GetMouseState(&event.button.x, &event.button.y);
    } else {
        POINT at;
        GetCursorPos(&at);
        event.button.x = at.x;
        event.button.y = at.y;
    }
    SDL_PushEvent(&event);
}

} // namespace

void mouse_event(DWORD dwFlags, DWORD, DWORD, DWORD, std::uintptr_t) {
    if (!EventsStarted()) return;
    if ((dwFlags & MOUSEEVENTF_LEFTDOWN) != 0) PushLeftButton(true);
    if ((dwFlags & MOUSEEVENTF_LEFTUP) != 0) PushLeftButton(false);
}

std::vector<DWORD> TakeQueuedMouseButtons() {
    std::vector<DWORD> taken;
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return taken;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) == 1) {
        if (event.button.button != SDL_BUTTON_LEFT)
            taken.push_back(0);
        else
            taken.push_back(event.type == SDL_MOUSEBUTTONDOWN ? MOUSEEVENTF_LEFTDOWN
                                                              : MOUSEEVENTF_LEFTUP);
    }
    return taken;
}

} // namespace platform
