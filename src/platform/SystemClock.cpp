#include "platform/SystemClock.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace nk {
namespace {

// Below this much time left the clock stops sleeping and yields instead: SDL_Delay
// may overshoot by a scheduler tick.
constexpr double SpinSeconds = 0.002;
constexpr double MillisecondsPerSecond = 1000;

}  // namespace

SystemClock::SystemClock()
    : _start(SDL_GetPerformanceCounter()), _secondsPerTick(1.0 / double(SDL_GetPerformanceFrequency())) {}

double SystemClock::Seconds() const {
    return double(SDL_GetPerformanceCounter() - _start) * _secondsPerTick;
}

void SystemClock::SleepUntil(double seconds) {
    for (double left = seconds - Seconds(); left > 0; left = seconds - Seconds()) {
        if (left > SpinSeconds) {
            SDL_Delay(uint32_t((left - SpinSeconds) * MillisecondsPerSecond));
        } else {
            std::this_thread::yield();
        }
    }
}

int64_t SystemClock::UnixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace nk
