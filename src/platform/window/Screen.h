// The desktop and the mouse pointer. With a display they come from SDL's video layer; headless
// (tests, tools, the benchmarks) they come from values the caller sets.
// Covers: ShowCursor, GetCursorPos, SetCursorPos, mouse_event and the desktop size in twips.
// Behind them: SDL2's video layer and event queue (Screen.cpp), or the headless values.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <vector>

namespace platform {

// Runs without any SDL video: the desktop has the given size, the pointer stays where it is
// put, and forms are never shown on a screen.
void SetHeadless(int desktopWidth, int desktopHeight);
bool Headless();

// Starts SDL's video layer if it is not running yet. Throws RuntimeError when no display can
// be opened.
void EnsureVideo();

// The desktop size as the windowing layer gives it: in twips, with the twips per pixel.
float ScreenWidthTwips();
float ScreenHeightTwips();
float TwipsPerPixelX();
float TwipsPerPixelY();

// Chosen: The mouse pointer keeps Windows' display counter: ShowCursor shows it while the count
// is 0 or more and answers the new count.
int ShowCursor(BOOL show);
BOOL GetCursorPos(POINT* point);
void SetHeadlessCursorPos(POINT point); // headless only: where the pointer "moved"
// Moves the pointer on the desktop (headless: the headless pointer); 0 where the display does
// not let a program move it.
BOOL SetCursorPos(int x, int y);

using DWORD = std::uint32_t;
constexpr DWORD MOUSEEVENTF_LEFTDOWN = 0x0002;
constexpr DWORD MOUSEEVENTF_LEFTUP = 0x0004;
// Chosen: Controller clicks. A left-button press or release is pushed into the program's own
// event queue at the pointer, so it reaches the game's own windows and no other program's.
void mouse_event(DWORD dwFlags, DWORD dx, DWORD dy, DWORD dwData, std::uintptr_t dwExtraInfo);

// For tests: takes the mouse-button events waiting in the program's event queue, in order, as
// MOUSEEVENTF_LEFTDOWN or MOUSEEVENTF_LEFTUP (other buttons as 0).
std::vector<DWORD> TakeQueuedMouseButtons();

} // namespace platform
