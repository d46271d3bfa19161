#include "platform/system/Clock.h"

namespace platform {

// Chosen: Timer resolution. Linux sleeps are already fine-grained; there is nothing to raise.
unsigned timeBeginPeriod(unsigned) {
    return 0;
}

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    return local;
}

} // namespace platform
