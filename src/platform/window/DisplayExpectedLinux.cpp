/*
 * Checks that a variable is set, without contacting any display server.
 */
#include "platform/window/DisplayExpected.h"

#include <cstdlib>

namespace platform {

bool DisplayExpected() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

} // namespace platform
