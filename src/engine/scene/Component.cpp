/*
 * Delivers a component's lifecycle hooks and forwards its routines and timers to the World's waits
 * under its own handle. Flags are set before each hook runs, so a hook that throws or re-enters is
 * not delivered twice.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Guard.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace nk {

Component::~Component() = default;

World& Component::GetWorld() const {
    return _object->GetWorld();
}

std::string_view Component::ClassName() const {
    return Registry::NameOf(typeid(*this));
}

void Component::ReportHookError(std::string_view hook, std::exception_ptr error) const {
    try {
        // Rethrowing is how the stored exception's type is recovered.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("{}.{} on '{}': {}", ClassName(), hook, _object->Path(), e.what());
    } catch (...) {
        Log::Error("{}.{} on '{}': unknown exception", ClassName(), hook, _object->Path());
    }
}

void Component::RunCreate() {
    if (_created)
        return;
    _created = true;
    // Queued before OnCreate, so components created inside that hook come later in the start
    // queue.
    GetWorld()._startQueue.emplace_back(this);
    Hook("OnCreate", [&] { OnCreate(); });
}

void Component::RunEnable() {
    if (_enableDelivered || !IsAlive())
        return;
    // Set first, so that SetEnabled(false) called within OnEnable still delivers OnDisable.
    _enableDelivered = true;
    Hook("OnEnable", [&] { OnEnable(); });
}

void Component::RunDisable() {
    // OnDisable answers only a delivered OnEnable; unlike RunEnable, this does not ask IsAlive.
    if (!_enableDelivered)
        return;
    _enableDelivered = false;
    Hook("OnDisable", [&] { OnDisable(); });
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // Until creation and activation, only the wish is stored.
    if (!_created || !_object->IsActive())
        return;
    // Asks IsEnabled rather than `enabled`, as a doomed component must not be enabled again.
    if (IsEnabled()) {
        RunEnable();
    } else {
        RunDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return IsEnabled() && _created && _object->IsActive();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!IsAlive())
        return 0;
    World& world = GetWorld();
    return world.Waits().Start(GetHandle(), std::move(routine), world.GetTime());
}

void Component::StopRoutine(RoutineId id) {
    GetWorld().Waits().Stop(id);
}

bool Component::IsRunning(RoutineId id) const {
    return GetWorld().Waits().IsRunning(id);
}

TimerId Component::After(double delay, std::function<void()> action, TimeKind kind) {
    if (!IsAlive())
        return 0;
    World& world = GetWorld();
    // The 0 is the repeat interval, for a single call.
    return world.Waits().Schedule(GetHandle(), delay, 0, kind, std::move(action), world.GetTime());
}

TimerId Component::Every(double delay, double interval, std::function<void()> action, TimeKind kind) {
    if (!IsAlive())
        return 0;
    World& world = GetWorld();
    // An interval of 0 or less becomes one fixed step, since After uses 0 for no repeat.
    double step = interval > 0 ? interval : world.GetTime().fixedDeltaTime;
    return world.Waits().Schedule(GetHandle(), delay, step, kind, std::move(action), world.GetTime());
}

void Component::CancelTimer(TimerId id) {
    GetWorld().Waits().Cancel(id);
}

void Component::StopAllWaits() {
    GetWorld().Waits().StopOwner(GetHandle());
}

}  // namespace nk
