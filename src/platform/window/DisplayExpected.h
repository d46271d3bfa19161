// Whether the program runs where a window can be shown at all, asked before trying one.
// Covers: nothing of the original. Behind it: the display server's variables on Linux; on
// Windows every program runs on a desktop.
#pragma once

namespace platform {

// True when a window may be shown: on Linux, when DISPLAY or WAYLAND_DISPLAY names a server; on
// Windows, always.
bool DisplayExpected();

} // namespace platform
