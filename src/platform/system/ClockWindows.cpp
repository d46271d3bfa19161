#include "platform/system/Clock.h"

#include <windows.h>

#include <timeapi.h>

namespace platform {

// Chosen: Timer resolution. Windows sleeps to its timer's tick, 15.6 ms unless a program asks for
// finer: the game asks for 1 ms, as the original did, so that its 20 ms frames keep their pace.
unsigned timeBeginPeriod(unsigned period) {
    return ::timeBeginPeriod(period);
}

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    ::localtime_s(&local, &when);
    return local;
}

} // namespace platform
