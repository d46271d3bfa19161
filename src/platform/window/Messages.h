// The message step: everything the windowing layer has to tell the program (key presses, the
// focus leaving, a window closed, a quit request, timer ticks) is handled here and only here.
// Covers: DoEvents and the window messages. Behind it: SDL2's event queue.
#pragma once

#include <cstdint>

namespace platform {

void ProcessMessages();

// Chosen: Keys. The Windows virtual-key code for an SDL key code, 0 for keys the game has no
// code for. Key repeat does not press a key again; losing the focus releases every held key.
std::uint8_t VirtualKeyFromSdl(std::int32_t sdlKey);

} // namespace platform
