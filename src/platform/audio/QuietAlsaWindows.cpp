/*
 * Lets callers hold the guard on Windows, without effect.
 */
#include "platform/audio/QuietAlsa.h"

namespace platform {

// `set_` keeps its null initializer.
QuietAlsa::QuietAlsa() = default;
QuietAlsa::~QuietAlsa() = default;

} // namespace platform
