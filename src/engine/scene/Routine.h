#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace nk {

/// Identifies a running routine or timer; 0 is none. Stopping an id that has
/// finished, or that never was, does nothing.
using RoutineId = uint64_t;
using TimerId = uint64_t;

/// Which clock a wait or timer runs on. Scaled time follows the time scale and stands
/// still at scale 0; real time does not.
enum class TimeKind : uint8_t { Scaled, Real };

// The things a routine can wait for. They are small and trivially copyable on
// purpose: `co_await Seconds{0.5};` is safe, while awaiting anything with a
// destructor is not (see Routine).

/// Game time that follows the time scale. Resumes on a later frame, never the same one.
struct Seconds {
    double seconds;
};
/// Time that ignores the time scale.
struct RealSeconds {
    double seconds;
};
/// The next frame, also at time scale 0.
struct NextFrame {};
/// A number of frames, at least one.
struct Frames {
    int count;
};
/// The end of this frame, after every update and before pending destroys.
struct EndOfFrame {};
/// Until the routine with this id has finished (or at once if it has).
struct UntilDone {
    RoutineId routine;
};

/// What a suspended routine waits for, as the scheduler records it.
struct WaitRequest {
    enum class Kind : uint8_t { None, Scaled, Real, Frames, Routine, EndOfFrame };
    Kind kind = Kind::None;
    double seconds = 0;
    int frames = 0;
    RoutineId routine = 0;
};

/// The result of a routine function: a coroutine that runs on the main thread, one
/// step per frame at most, and belongs to the component that starts it
/// (Component::StartRoutine). It dies, silently, with its component or when the
/// component's object is deactivated; it outlives a mere disabling of the component.
///
/// Rules that keep routines safe with the compiler we use:
/// - take parameters by value (a routine may outlive its caller's locals);
/// - co_await only the wait structs above or named locals, never a temporary that has a destructor;
/// - never put co_await inside a condition (`if (co_await ...)`);
/// - never make a capturing lambda a routine: write a member function instead.
/// A routine that throws is logged and ends.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(Seconds w) { return Set({WaitRequest::Kind::Scaled, w.seconds}); }
        std::suspend_always await_transform(RealSeconds w) {
            return Set({WaitRequest::Kind::Real, w.seconds});
        }
        std::suspend_always await_transform(NextFrame) { return Set({WaitRequest::Kind::Frames, 0, 1}); }
        std::suspend_always await_transform(Frames w) {
            return Set({WaitRequest::Kind::Frames, 0, w.count < 1 ? 1 : w.count});
        }
        std::suspend_always await_transform(EndOfFrame) { return Set({WaitRequest::Kind::EndOfFrame}); }
        std::suspend_always await_transform(UntilDone w) {
            return Set({WaitRequest::Kind::Routine, 0, 0, w.routine});
        }

    private:
        std::suspend_always Set(WaitRequest request) {
            wait = request;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    /// Hands the coroutine over to the scheduler.
    Handle Adopt() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Release() {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

}  // namespace nk
