// Every test program runs without a screen or a sound card, whoever starts it.
#include <cstdlib>

namespace {
const bool kHeadless = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();
} // namespace
