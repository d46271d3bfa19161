// The message box drawn by the game itself, for displays where the windowing library's own box
// cannot show (it needs the X server's core fonts, which many desktops no longer carry).
#pragma once

#include <string>

namespace platform {

// Shows the text under the caption with an OK button and waits until the player presses OK,
// Enter, Space or Esc, or closes the window. False when no window could be opened.
bool ShowMessageBoxWindow(const std::string& text, const std::string& caption);

} // namespace platform
