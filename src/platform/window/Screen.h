// The desktop and the mouse pointer. With a display they come from SDL's video layer; headless
// (tests, tools, the benchmarks) they come from values the caller sets.
// Covers: ShowCursor, GetCursorPos and the desktop size in twips. Behind them: SDL2's video
// layer (Screen.cpp), or the headless values.
#pragma once

#include "platform/gdi/Gdi.h"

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

} // namespace platform
