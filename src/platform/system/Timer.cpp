/*
 * Keeps the addresses of the living timers in one list, which the constructor joins and the
 * destructor leaves; PollTimers reads the clock once and offers that time to the timers in order
 * of construction.
 */
#include "platform/system/Timer.h"

#include "platform/system/Clock.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::vector<Timer*>& Timers() {
    static std::vector<Timer*> timers;
    return timers;
}
} // namespace

Timer::Timer(std::uint32_t interval, std::function<void()> tick)
    : interval_(interval), tick_(std::move(tick)) {
    Timers().push_back(this);
}

Timer::~Timer() {
    auto& timers = Timers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void Timer::SetEnabled(bool enabled) {
    if (enabled && !enabled_) last_ = timeGetTime();
    enabled_ = enabled;
}

void Timer::Poll(std::uint32_t now) {
    // The signed difference keeps a timer quiet that an earlier tick enabled after now was read:
    // now 100 and last_ 105 give -5.
    if (!enabled_ || static_cast<std::int32_t>(now - last_) < static_cast<std::int32_t>(interval_))
        return;
    last_ = now;
    tick_();
}

void PollTimers() {
    const std::uint32_t now = timeGetTime();
    // A tick may unload a form and with it destroy timers: walk a copy.
    const std::vector<Timer*> timers = Timers();
    for (Timer* timer : timers)
        if (std::find(Timers().begin(), Timers().end(), timer) != Timers().end()) timer->Poll(now);
}

} // namespace platform
