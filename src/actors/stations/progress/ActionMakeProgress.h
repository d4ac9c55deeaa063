#pragma once

#include "actors/actions/Action.h"

#include "engine/scene/Handle.h"

namespace nk {

class Controllable;

/// The worker's action at a progress-bar station: it keeps the work on for as long as
/// it lasts, and never ends by its duration. Firing starts the job at a waiting station
/// or resumes it at a working one, and drops the worker's further requests for the same
/// station. When the worker gets another request the work pauses and the action gives
/// way to it; when the station no longer runs a progress state the action ends. A helper
/// with nothing left to do walks back to the station tagged "HelperHome".
class ActionMakeProgress : public Action {
public:
    static constexpr const char* kHelperTag = "Helper";
    static constexpr const char* kHelperHomeTag = "HelperHome";

    bool IsWorking() const { return _working; }
    /// The station the action was queued for, else the one its character heads for.
    Usable* Station() const;

    void Fire() override;
    void OnComplete() override;
    /// Pauses the work, moves the chain on and removes the action.
    void StopWorking();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// Switches the station's work off when it still runs a working state.
    void PauseStation();
    /// Drops the chain's head (its next request starts) and removes this action.
    void GiveWay();

    Ref<Controllable> _nelka;
    bool _working = false;
};

}  // namespace nk
