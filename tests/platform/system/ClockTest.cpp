// The fast clock a playback runs on while the viewer fast-forwards: its readings, sleeps and
// present time run `rate` times as fast as the clock under it, and a change of rate goes on from
// where they were.
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using platform::FastClock;
using platform::ManualClock;

TEST(FastClock, RunsRateTimesAsFastAndGoesOnFromWhereItWasAtAChange) {
    ManualClock base(1000);
    FastClock fast(base);
    const platform::TimePoint start = fast.Now();
    EXPECT_EQ(fast.Milliseconds(), 1000u) << "it starts at the base clock's reading";
    base.Advance(20ms);
    EXPECT_EQ(fast.Milliseconds(), 1020u) << "at rate 1 it is the base clock";

    fast.SetRate(8);
    EXPECT_EQ(fast.Milliseconds(), 1020u) << "a change of rate does not jump";
    base.Advance(20ms);
    EXPECT_EQ(fast.Milliseconds(), 1180u);
    EXPECT_EQ(fast.Now() - start, 180ms);

    fast.SetRate(1);
    base.Advance(20ms);
    EXPECT_EQ(fast.Milliseconds(), 1200u) << "back to rate 1 from 1180, not from the base";
    EXPECT_EQ(fast.Now() - start, 200ms);
    fast.SetRate(0);
    EXPECT_EQ(fast.Rate(), 1u) << "a rate of 0 would stop the game's time";
}

TEST(FastClock, SleepsARateThOfTheTimeRoundedUp) {
    const struct {
        std::uint32_t rate, asked, slept;
    } cases[] = {{1, 15, 15}, {8, 16, 2}, {8, 15, 2}, {8, 1, 1}, {8, 0, 0}};
    for (const auto& c : cases) {
        ManualClock base;
        FastClock fast(base);
        fast.SetRate(c.rate);
        fast.Sleep(c.asked);
        ASSERT_EQ(base.Sleeps().size(), 1u);
        EXPECT_EQ(base.Sleeps()[0], c.slept) << c.asked << " ms at rate " << c.rate;
    }
}

TEST(FastClock, WrapsAsTheMillisecondCounterDoes) {
    ManualClock base(0xFFFFFFF0u); // 16 ms before the counter wraps
    FastClock fast(base);
    fast.SetRate(4);
    base.Advance(10ms);
    EXPECT_EQ(fast.Milliseconds(), 0xFFFFFFF0u + 40u); // wrapped to 24
    EXPECT_EQ(fast.Milliseconds(), 24u);
}

} // namespace
