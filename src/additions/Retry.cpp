/*
 * Accepts Enter only from the second consecutive dead frame, then starts over.
 */
#include "additions/Retry.h"

namespace additions {

bool Retry::AfterFrame(bool dead, bool enterWentDown) {
    const bool wanted = deadBefore_ && dead && enterWentDown;
    deadBefore_ = dead && !wanted;
    return wanted;
}

} // namespace additions
