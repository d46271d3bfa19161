// The process's environment, which the libraries inside it read their settings from.
// Covers: nothing of the original. Behind it: setenv on Linux, _putenv_s on Windows.
#pragma once

namespace platform {

// Sets a variable for this process and the libraries in it, unless it is set already: a
// player's own setting wins.
void SetEnvironmentDefault(const char* name, const char* value);

} // namespace platform
