#pragma once

#include "engine/app/Platform.h"

#include <cstdint>

namespace nk {

/// Seconds from the system's high-resolution counter, counted from the clock's
/// creation. SleepUntil holds a frame cap without vsync: it sleeps through most of
/// the wait and yields the processor for the last stretch, so it wakes on time
/// without burning a core.
class SystemClock : public Clock {
public:
    SystemClock();

    double Seconds() const override;
    /// Returns at or just after `seconds`; at once when that has passed.
    void SleepUntil(double seconds) override;
    /// The system's calendar clock, in UTC.
    int64_t UnixSeconds() const override;

private:
    uint64_t _start;
    double _secondsPerTick;
};

}  // namespace nk
