// The message step: everything the windowing layer has to tell the program (key presses, the
// focus leaving, a window closed, a quit request, timer ticks) is handled here and only here.
// Covers: DoEvents and the window messages. Behind it: SDL2's event queue.
#pragma once

#include <cstdint>

namespace platform {

void ProcessMessages();

} // namespace platform
