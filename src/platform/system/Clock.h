// Time for the whole program goes through one clock: the millisecond counter the frame loop
// paces itself with, the sleep it waits with, and the present date and time that time-outs are
// compared with. Tests swap in a manual clock and step it by hand.
// Covers: timeGetTime, Sleep, timeBeginPeriod and Now. Behind them: std::chrono and the C++
// library's sleep; the local time of day from the C library (localtime_r, localtime_s).
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

namespace platform {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t Milliseconds() = 0; // wraps after 2^32 ms, as timeGetTime does
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    virtual TimePoint Now() = 0;
};

// The real clock: a steady millisecond counter, the system's sleep and wall-clock time.
class SystemClock : public Clock {
public:
    std::uint32_t Milliseconds() override;
    void Sleep(std::uint32_t milliseconds) override;
    TimePoint Now() override;
};

// A clock that moves only when told to: by Advance, by Sleep, and optionally by a fixed step
// on every reading (so that a busy-wait on it ends).
class ManualClock : public Clock {
public:
    explicit ManualClock(std::uint32_t startMilliseconds = 0,
                         TimePoint startTime = TimePoint(std::chrono::hours(24 * 365 * 50)));

    std::uint32_t Milliseconds() override;
    void Sleep(std::uint32_t milliseconds) override;
    TimePoint Now() override;

    void Advance(std::chrono::microseconds step);
    void SetReadStep(std::chrono::microseconds step) { readStep_ = step; }
    const std::vector<std::uint32_t>& Sleeps() const { return sleeps_; }

private:
    std::chrono::microseconds elapsed_{0};
    std::chrono::microseconds readStep_{0};
    std::uint32_t startMilliseconds_;
    TimePoint startTime_;
    std::vector<std::uint32_t> sleeps_;
};

// A clock that runs `rate` times as fast as another: its readings move on rate milliseconds for
// each of the other's, and its sleeps last a rate-th as long. A change of rate goes on from the
// readings it has reached, so they never jump or go back.
class FastClock : public Clock {
public:
    explicit FastClock(Clock& base);

    void SetRate(std::uint32_t rate);
    std::uint32_t Rate() const { return rate_; }

    std::uint32_t Milliseconds() override;
    void Sleep(std::uint32_t milliseconds) override;
    TimePoint Now() override;

private:
    Clock& base_;
    std::uint32_t rate_ = 1;
    // At the last change of rate: the base clock's readings and this one's.
    std::uint32_t baseMilliseconds_, ownMilliseconds_;
    TimePoint baseTime_, ownTime_;
};

// The clock in use; nullptr puts the system clock back.
void SetClock(Clock* clock);
Clock& CurrentClock();

// The Windows names the frame loop calls.
std::uint32_t timeGetTime();
void Sleep(std::uint32_t milliseconds);
unsigned timeBeginPeriod(unsigned period);
TimePoint Now();

// The calendar date and time of day of a moment, in the player's time zone.
std::tm LocalTime(std::time_t when);

} // namespace platform
