#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace nk {

struct Time;

/// Runs the routines and timers of all components. Each belongs to an owner
/// (a component, or nothing for the World's own timers) and is dropped, without
/// running again, once the owner is gone. Main thread only.
class WaitScheduler {
public:
    WaitScheduler() = default;
    WaitScheduler(const WaitScheduler&) = delete;
    ~WaitScheduler();

    RoutineId Start(Handle owner, Routine routine, const Time& time);
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;

    TimerId Schedule(Handle owner, double delay, double interval, TimeKind kind, std::function<void()> action,
                     const Time& time);
    void Cancel(TimerId id);

    /// Ends every routine and timer of the owner.
    void StopOwner(Handle owner);

    /// Runs what is due: timers, then routines, in the order they were made. Work added
    /// while this runs waits for the next call.
    void Tick(const Time& time);
    /// Resumes the routines waiting for the end of this frame.
    void TickEndOfFrame(const Time& time);
    /// Drops entries whose owners are gone and frees finished coroutines.
    void Collect();
    size_t Count() const { return _routines.size() + _timers.size(); }

private:
    struct RoutineEntry {
        RoutineId id;
        Handle owner;
        Routine::Handle coroutine;
        WaitRequest wait;
        double due = 0;
        int64_t frame = 0;  // frame on which it suspended, or may resume
        bool running = false;
        bool finished = false;
    };
    struct TimerEntry {
        TimerId id;
        Handle owner;
        bool owned;
        TimeKind kind;
        double due;
        double interval;
        int64_t frame;  // the frame it was scheduled on; it never fires on that one
        std::function<void()> action;
        bool cancelled = false;
    };

    void Resume(RoutineEntry& entry, const Time& time);
    bool IsDue(const RoutineEntry& entry, const Time& time) const;
    bool OwnerAlive(Handle owner, bool owned) const;
    RoutineEntry* FindRoutine(RoutineId id);

    // Entries stay put while routines and timers add new ones.
    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    std::vector<std::unique_ptr<TimerEntry>> _timers;
    uint64_t _nextId = 0;
};

}  // namespace nk
