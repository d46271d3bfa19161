// A form timer: its tick runs only in the message step, like every other window message.
// Covers: the Timer control. Behind it: the program's clock (Clock.h), polled in the message
// step.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class Timer {
public:
    Timer(std::uint32_t intervalMilliseconds, std::function<void()> tick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Enabling starts a new interval from now.
    void SetEnabled(bool enabled);

    // Runs the tick if an interval has passed since it last ran; called by the message step.
    void Poll(std::uint32_t now);

private:
    std::uint32_t interval_;
    std::function<void()> tick_;
    bool enabled_ = false;
    std::uint32_t last_ = 0;
};

// Polls every timer; part of the message step.
void PollTimers();

} // namespace platform
