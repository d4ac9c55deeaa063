#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>

namespace nk {

class Object;
class World;

/// Passed to OnQuitRequested; a component that calls Cancel keeps the game running.
class QuitRequest {
public:
    void Cancel() { _cancelled = true; }
    bool IsCancelled() const { return _cancelled; }

private:
    bool _cancelled = false;
};

/// A piece of behaviour or data attached to a scene object. Game classes derive from
/// it and override the hooks they need; the World calls them, each inside a guard
/// that logs what it throws.
///
/// Order of hooks: OnCreate (at once when added to an active object, else on the
/// object's first activation), OnEnable, then OnStart before the first update that
/// finds it enabled. A component removed before that never starts. Every frame:
/// OnFixedStep (zero or more times, following the time scale), OnUpdate, then the
/// waits and routines, then OnLateUpdate. OnDisable and OnDestroy come when it is
/// removed (OnDestroy only if OnCreate ran).
///
/// Lifetime: World::Destroy(component) removes it at the frame's end and it counts
/// as disabled meanwhile; World::DestroyNow removes it at once. Its memory lasts until
/// the frame's end either way. Waits, timers and routines belong to the component
/// that started them and end with it or with its object's deactivation.
///
/// A per-frame hook (OnFixedStep, OnUpdate, OnLateUpdate) that a class leaves to this
/// base is called once; the frame's passes skip it from then on. An override that
/// calls this base's own empty hook therefore stops its own calls: don't.
class Component : public Entity {
public:
    ~Component() override;

    /// The object this component is on. Valid for the component's whole memory lifetime.
    Object& GetObject() const { return *_object; }
    World& GetWorld() const;

    /// Enabled and not awaiting removal.
    bool IsEnabled() const { return _enabled && !_doomed; }
    void SetEnabled(bool enabled);
    /// Enabled, created, and on an active object.
    bool IsActiveAndEnabled() const;
    bool IsStarted() const { return _started; }
    bool IsCreated() const { return _created; }
    /// True from World::Destroy until the component is gone.
    bool IsDoomed() const { return _doomed; }

    /// The registered class name, or the C++ type name for unregistered classes.
    std::string_view ClassName() const;

    template <typename T>
    T* GetComponent() const;

    /// Runs the routine's first step now, then one step per frame as its waits allow.
    /// Returns 0 if it finished within the first step, or (with a warning) when the
    /// object is inactive: host such waits on an active component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    bool IsRunning(RoutineId id) const;
    /// Calls `action` once after `delay` seconds. A scaled delay of 0 or less means the
    /// next frame; a real-time delay of 0 or less calls at once.
    TimerId After(double delay, std::function<void()> action, TimeKind kind = TimeKind::Scaled);
    /// Calls `action` after `delay`, then every `interval` seconds, until cancelled.
    TimerId Every(double delay, double interval, std::function<void()> action,
                  TimeKind kind = TimeKind::Scaled);
    void CancelTimer(TimerId id);
    /// Ends all routines and timers of this component.
    void StopAllWaits();

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFixedStep() { _unusedHooks |= kFixedStepHook; }
    virtual void OnUpdate() { _unusedHooks |= kUpdateHook; }
    virtual void OnLateUpdate() { _unusedHooks |= kLateUpdateHook; }
    virtual void OnDestroy() {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnPauseChanged(bool /*paused*/) {}
    virtual void OnQuitRequested(QuitRequest& /*request*/) {}

private:
    friend class Object;
    friend class World;

    /// Bits of `_unusedHooks`: per-frame hooks this class leaves to the base.
    static constexpr uint8_t kFixedStepHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;

    /// Runs one hook, logging what it throws with this component's class and object.
    template <typename Body>
    void Hook(std::string_view name, Body&& body) {
        try {
            body();
        } catch (...) {
            ReportHookError(name, std::current_exception());
        }
    }
    void ReportHookError(std::string_view hook, std::exception_ptr error) const;
    bool CanWait(std::string_view what) const;
    void RunCreate();
    void RunEnable();
    void RunDisable();

    Object* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _doomed = false;
    bool _enableDelivered = false;
    bool _destroyed = false;
    uint8_t _unusedHooks = 0;
};

}  // namespace nk

#include "engine/scene/Object.h"

namespace nk {

template <typename T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace nk
