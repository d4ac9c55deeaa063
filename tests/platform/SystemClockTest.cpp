#include "platform/SystemClock.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace nk
