#include "platform/SystemClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace nk {
namespace {

TEST(SystemClockTest, SleepUntilNeverWakesEarly) {
    SystemClock clock;
    double start = clock.Seconds();
    EXPECT_GE(start, 0);
    for (double wait : {0.0, 0.001, 0.004}) {
        double target = clock.Seconds() + wait;
        clock.SleepUntil(target);
        EXPECT_GE(clock.Seconds(), target);
    }
    clock.SleepUntil(start - 1);
    EXPECT_GE(clock.Seconds(), start);
}

TEST(SystemClockTest, CalendarSecondsAreTheSystemsUtcTime) {
    SystemClock clock;
    const int64_t before = int64_t(std::time(nullptr));
    const int64_t seconds = clock.UnixSeconds();
    // The C library's time() reads a coarse clock that may lag a few milliseconds behind,
    // so near a second's turn it can still show the previous second.
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, int64_t(std::time(nullptr)) + 1);
}

}  // namespace
}  // namespace nk
