// Mended: The display going away. When a library calls exit() in the middle of play (the
// windowing library does so when the display server goes away), the guard runs its last words
// (the game saves its progress) and ends the process at once, instead of tearing down windows
// on a connection that is gone, which can hang for ever.
// Covers: nothing of Windows; the guard around exit(). Behind it: atexit and _exit.
#pragma once

#include <functional>

namespace platform {

void SetExitGuard(std::function<void()> lastWords);
void ClearExitGuard();

} // namespace platform
