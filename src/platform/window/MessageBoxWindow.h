// The message box, drawn by the game itself on every display: the windowing library's own box
// needs the X server's core fonts, lays long texts out wider than the screen and cannot take
// the keyboard where no window manager hands it over.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>
#include <vector>

namespace platform {

// Where everything of a box goes, for a text measured in the font selected into a context.
struct MessageBoxLayout {
    std::vector<std::string> lines; // in the code page, each no wider than the text area
    int lineHeight = 0;
    int width = 0; // the box's inside, without the window manager's frame
    int height = 0;
    RECT button{}; // the OK button
};

// Breaks the text (UTF-8) into lines so that the box fits into a screen of the given size,
// frame and title bar included: at spaces where it can, inside a word (a long path) where it
// must; line ends in the text are kept. A text too long even for the whole screen keeps its
// first and last lines with an ellipsis between them (stderr has all of it).
MessageBoxLayout LayOutMessageBox(HDC dc, const std::string& text, int screenWidth,
                                  int screenHeight);

// Shows the text under the caption with an OK button, centred on the screen, takes the keyboard
// and waits until the player presses OK, Enter, Space or Esc, or closes the window; the keyboard
// then goes back to the window that had it. False when no window could be opened.
bool ShowMessageBoxWindow(const std::string& text, const std::string& caption);

} // namespace platform
