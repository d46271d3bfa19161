/*
 * Gives a fixed answer; nothing about the system is queried.
 */
#include "platform/window/DisplayExpected.h"

namespace platform {

bool DisplayExpected() {
    return true;
}

} // namespace platform
