/*
 * Keeps the coroutines and timers of components and runs those that are due. Starting a routine
 * runs it up to its first suspension; from then on the two tick functions resume it when its wait
 * is over. Stopping and cancelling merely mark an entry, and Collect removes marked entries later,
 * so entries can be stopped from inside the very callbacks the scheduler is running. Routines and
 * timers draw their ids from one counter that starts at 1, which leaves 0 to mean that nothing is
 * pending.
 */
#include "engine/scene/Waits.h"

#include "engine/scene/Guard.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

WaitScheduler::~WaitScheduler() {
    for (auto& entry : _routines) {
        if (entry->coroutine)
            entry->coroutine.destroy();
    }
}

// An entry without an owner counts as alive for good. Routines pass true and so always need a
// living owner; timers pass what Schedule found.
bool WaitScheduler::OwnerAlive(Handle owner, bool owned) const {
    return !owned || HandleTable::Lookup(owner) != nullptr;
}

// Runs the routine at once, inside this call. The result is 0 if the routine is empty or has
// already ended, and waiting on that id is over immediately because IsRunning finds no such entry.
RoutineId WaitScheduler::Start(Handle owner, Routine routine, const Time& time) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++_nextId;
    entry->owner = owner;
    entry->coroutine = routine.Adopt();
    if (!entry->coroutine)
        return 0;
    RoutineEntry& added = *entry;
    _routines.push_back(std::move(entry));
    Resume(added, time);
    return added.finished ? 0 : added.id;
}

void WaitScheduler::Resume(RoutineEntry& entry, const Time& time) {
    // While this is set the tick functions don't resume the coroutine a second time, and Collect
    // doesn't destroy a frame that is still executing.
    entry.running = true;
    entry.coroutine.resume();
    entry.running = false;
    auto& promise = entry.coroutine.promise();
    if (promise.error) {
        // Rethrown inside Guarded, so an exception from a coroutine takes the same route as one
        // from a timer.
        Guarded("routine", [&] { std::rethrow_exception(promise.error); });
        promise.error = nullptr;
        entry.finished = true;
    }
    if (entry.coroutine.done())
        entry.finished = true;
    // Also true when the routine stopped itself or lost its owner's support through StopOwner
    // while it ran; the new wait is then ignored.
    if (entry.finished)
        return;
    entry.wait = promise.wait;
    entry.frame = time.frameCount;
    switch (entry.wait.kind) {
        case WaitRequest::Kind::Scaled:
            entry.due = time.time + entry.wait.seconds;
            break;
        case WaitRequest::Kind::Real:
            entry.due = time.realTime + entry.wait.seconds;
            break;
        case WaitRequest::Kind::Frames:
            // Here the field holds the frame to resume on, not the one of suspension: waiting 3
            // frames from frame 10 stores 13.
            entry.frame = time.frameCount + entry.wait.frames;
            break;
        default:
            break;
    }
}

bool WaitScheduler::IsDue(const RoutineEntry& entry, const Time& time) const {
    switch (entry.wait.kind) {
        case WaitRequest::Kind::Scaled:
            // The frame test makes a wait of zero seconds last until a later frame. Without it the
            // routine could resume again in the frame in which it suspended.
            return time.frameCount > entry.frame && time.time >= entry.due;
        case WaitRequest::Kind::Real:
            return time.frameCount > entry.frame && time.realTime >= entry.due;
        case WaitRequest::Kind::Frames:
            return time.frameCount >= entry.frame;
        case WaitRequest::Kind::Routine:
            // A routine whose owner has died no longer counts as running, so whoever waits for it
            // goes on and isn't stuck.
            return !IsRunning(entry.wait.routine);
        case WaitRequest::Kind::EndOfFrame:
            return false;  // resumed by TickEndOfFrame
        case WaitRequest::Kind::None:
            return true;
    }
    return true;
}

void WaitScheduler::Stop(RoutineId id) {
    if (RoutineEntry* entry = FindRoutine(id))
        entry->finished = true;
}

bool WaitScheduler::IsRunning(RoutineId id) const {
    for (const auto& entry : _routines) {
        if (entry->id == id)
            return !entry->finished && OwnerAlive(entry->owner, true);
    }
    return false;
}

WaitScheduler::RoutineEntry* WaitScheduler::FindRoutine(RoutineId id) {
    for (auto& entry : _routines) {
        if (entry->id == id)
            return entry.get();
    }
    return nullptr;
}

// A delay below zero counts as zero, and an interval of zero or less makes the timer fire once. A
// real-time timer with neither delay nor interval runs right here and returns 0; a scaled one
// waits for a later frame even without a delay.
TimerId WaitScheduler::Schedule(Handle owner, double delay, double interval, TimeKind kind,
                                std::function<void()> action, const Time& time) {
    bool owned = bool(owner);
    if (kind == TimeKind::Real && delay <= 0 && interval <= 0) {
        Guarded("timer", action);
        return 0;
    }
    double now = kind == TimeKind::Scaled ? time.time : time.realTime;
    auto entry =
        std::make_unique<TimerEntry>(TimerEntry{++_nextId, owner, owned, kind, now + std::max(delay, 0.0),
                                                interval, time.frameCount, std::move(action)});
    TimerId id = entry->id;
    _timers.push_back(std::move(entry));
    return id;
}

void WaitScheduler::Cancel(TimerId id) {
    for (auto& entry : _timers) {
        if (entry->id == id)
            entry->cancelled = true;
    }
}

void WaitScheduler::StopOwner(Handle owner) {
    for (auto& entry : _routines) {
        if (entry->owner == owner)
            entry->finished = true;
    }
    for (auto& entry : _timers) {
        if (entry->owned && entry->owner == owner)
            entry->cancelled = true;
    }
}

void WaitScheduler::Tick(const Time& time) {
    // The count is fixed first and entries are reached by index, because an action may add timers
    // and make the vector reallocate. The entries themselves don't move.
    size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        TimerEntry& timer = *_timers[i];
        if (timer.cancelled || time.frameCount <= timer.frame)
            continue;
        if (!OwnerAlive(timer.owner, timer.owned)) {
            timer.cancelled = true;
            continue;
        }
        double now = timer.kind == TimeKind::Scaled ? time.time : time.realTime;
        if (now < timer.due)
            continue;
        if (timer.interval > 0) {
            // Adding to the old due time keeps the rhythm when a tick comes a little late. After a
            // long gap the missed rounds are dropped: with interval 1, due 10 and now 13.5, the
            // sum 11 is already past, so the next is 14.5.
            timer.due += timer.interval;
            if (timer.due <= now)
                timer.due = now + timer.interval;
        } else {
            timer.cancelled = true;
        }
        std::function<void()> action = timer.action;  // the timer may be cancelled while it runs
        Guarded("timer", action);
    }
    size_t routineCount = _routines.size();
    for (size_t i = 0; i < routineCount; ++i) {
        RoutineEntry& entry = *_routines[i];
        if (entry.finished || entry.running)
            continue;
        if (!OwnerAlive(entry.owner, true)) {
            entry.finished = true;
            continue;
        }
        if (IsDue(entry, time))
            Resume(entry, time);
    }
}

// Visits each routine at most once, so one that waits for the end of the frame again is resumed in
// the next frame.
void WaitScheduler::TickEndOfFrame(const Time& time) {
    size_t routineCount = _routines.size();
    for (size_t i = 0; i < routineCount; ++i) {
        RoutineEntry& entry = *_routines[i];
        if (entry.finished || entry.running || entry.wait.kind != WaitRequest::Kind::EndOfFrame)
            continue;
        if (!OwnerAlive(entry.owner, true)) {
            entry.finished = true;
            continue;
        }
        Resume(entry, time);
    }
}

// The place where stopped coroutines lose their frames, which also destroys their local variables.
// A running one is left for a later call.
void WaitScheduler::Collect() {
    std::erase_if(_timers, [&](const auto& timer) {
        return timer->cancelled || !OwnerAlive(timer->owner, timer->owned);
    });
    std::erase_if(_routines, [&](const auto& entry) {
        if (entry->running)
            return false;
        if (!entry->finished && OwnerAlive(entry->owner, true))
            return false;
        entry->coroutine.destroy();
        return true;
    });
}

}  // namespace nk
