/*
 * Supplies the time and the waiting of the platform layer through one replaceable clock. The free
 * functions at the end forward to whichever clock SetClock installed, or to the system's when
 * there is none. ManualClock moves only when it is read in milliseconds, slept on or advanced, and
 * FastClock multiplies the progress of another clock.
 */
#include "platform/system/Clock.h"

#include <thread>

namespace platform {

namespace {
Clock* gClock = nullptr;
} // namespace

std::uint32_t SystemClock::Milliseconds() {
    // The steady clock does not jump when the system time is set. The cast keeps the low 32 bits,
    // so the reading wraps about every 49.7 days.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SystemClock::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Chosen: Clock resolution. The message panel and the name time-out compare with the present
// time read to the microsecond or finer.
TimePoint SystemClock::Now() {
    return std::chrono::system_clock::now();
}

ManualClock::ManualClock(std::uint32_t startMilliseconds, TimePoint startTime)
    : startMilliseconds_(startMilliseconds), startTime_(startTime) {}

std::uint32_t ManualClock::Milliseconds() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed_).count();
    const std::uint32_t reading = startMilliseconds_ + static_cast<std::uint32_t>(ms);
    // Stepping after the reading is taken makes the first reading the start value; Now does not
    // step.
    elapsed_ += readStep_;
    return reading;
}

void ManualClock::Sleep(std::uint32_t milliseconds) {
    // Returns at once: the wait is recorded and added to the elapsed time.
    sleeps_.push_back(milliseconds);
    elapsed_ += std::chrono::milliseconds(milliseconds);
}

TimePoint ManualClock::Now() {
    return startTime_ + std::chrono::duration_cast<TimePoint::duration>(elapsed_);
}

void ManualClock::Advance(std::chrono::microseconds step) {
    elapsed_ += step;
}

FastClock::FastClock(Clock& base)
    : base_(base), baseMilliseconds_(base.Milliseconds()), ownMilliseconds_(baseMilliseconds_),
      baseTime_(base.Now()), ownTime_(baseTime_) {}

void FastClock::SetRate(std::uint32_t rate) {
    // A rate of 0 is ignored, as Sleep divides by the rate.
    if (rate == 0 || rate == rate_) return;
    const std::uint32_t baseMilliseconds = base_.Milliseconds();
    const TimePoint baseTime = base_.Now();
    // Time up to now is settled at the old rate before the new one applies, so the clock does not
    // jump. After 100 ms at rate 1 and 10 ms at rate 4 it has advanced 140 ms.
    ownMilliseconds_ += (baseMilliseconds - baseMilliseconds_) * rate_;
    ownTime_ += (baseTime - baseTime_) * rate_;
    baseMilliseconds_ = baseMilliseconds;
    baseTime_ = baseTime;
    rate_ = rate;
}

std::uint32_t FastClock::Milliseconds() {
    // Unsigned arithmetic wraps as the millisecond counter itself does.
    return ownMilliseconds_ + (base_.Milliseconds() - baseMilliseconds_) * rate_;
}

void FastClock::Sleep(std::uint32_t milliseconds) {
    // Rounds up: 10 ms at rate 4 waits 3 ms on the base clock, and 0 stays 0.
    base_.Sleep((milliseconds + rate_ - 1) / rate_); // a short wait is not lost to rounding
}

TimePoint FastClock::Now() {
    return ownTime_ + (base_.Now() - baseTime_) * rate_;
}

// Only the pointer is kept, so the clock must outlive its use here; null brings back the system
// clock.
void SetClock(Clock* clock) {
    gClock = clock;
}

Clock& CurrentClock() {
    static SystemClock system;
    return gClock != nullptr ? *gClock : system;
}

std::uint32_t timeGetTime() {
    return CurrentClock().Milliseconds();
}
void Sleep(std::uint32_t milliseconds) {
    CurrentClock().Sleep(milliseconds);
}
TimePoint Now() {
    return CurrentClock().Now();
}

} // namespace platform
