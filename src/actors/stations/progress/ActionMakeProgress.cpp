/*
 * Holds a character at a progress station by polling instead of by a duration. Each update looks
 * at the character's chain and at the station's current state, and ends the action when either
 * calls for it. The job's own time is counted in StateProgressBarWorking, which calls StopWorking
 * here once it is full. Pausing comes back in OnDestroy, so a station still in its working state
 * is switched off however the action ends.
 */
#include "actors/stations/progress/ActionMakeProgress.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "actors/stations/progress/ProgressStates.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"

#include <exception>

namespace nk {

Usable* ActionMakeProgress::Station() const {
    return targetUsable ? targetUsable.Get() : GetActionUsable();
}

void ActionMakeProgress::OnStart() {
    _nelka = Ref<Controllable>(GetComponent<Controllable>());
}

void ActionMakeProgress::Fire() {
    _working = true;
    Usable* usable = Station();
    if (usable)
        usable->OnActionFire(this);
    if (Controllable* chain = GetComponent<Controllable>(); chain && usable)
        chain->KeepFirstForUsable(usable);
    Action::Fire();
}

void ActionMakeProgress::OnUpdate() {
    if (IsDoomed())
        return;
    Controllable* chain = _nelka.Get();
    // The running action is itself the chain's head, so a size of 2 already means another request
    // waits. Until Fire has set _working, a longer chain does not make the action give way.
    if (chain && chain->ActionChain().size() > 1 && _working) {
        PauseStation();
        GiveWay();
        return;
    }
    Usable* usable = Station();
    UsableState* state = usable ? usable->GetCurrentState() : nullptr;
    // StateDestroyed derives from the waiting state and passes this test too. A null state fails
    // both casts, so a character without a station gives way as well.
    if (!dynamic_cast<StateProgressBarWorking*>(state) &&
        !dynamic_cast<StateProgressBarRequireActivate*>(state))
        GiveWay();
}

void ActionMakeProgress::PauseStation() {
    Usable* usable = Station();
    if (auto* working = usable ? dynamic_cast<StateProgressBarWorking*>(usable->GetCurrentState()) : nullptr)
        working->StopWorking();
}

void ActionMakeProgress::GiveWay() {
    if (IsDoomed())
        return;
    // Gone first, so that the next request's action becomes the character's running one.
    GetWorld().Destroy(*this);
    if (Controllable* chain = GetComponent<Controllable>())
        chain->RemoveFromChain();
}

void ActionMakeProgress::StopWorking() {
    PauseStation();
    GiveWay();
}

void ActionMakeProgress::OnComplete() {
    if (IsDoomed())
        return;
    PauseStation();
    Action::OnComplete();
}

void ActionMakeProgress::OnDestroy() {
    // A standard exception from the pause ends here, so that the helper's walk home and the base
    // class's OnDestroy still run.
    try {
        PauseStation();
    } catch (const std::exception& error) {
        Log::Warning("ActionMakeProgress: the work could not be paused: {}", error.what());
    }
    Controllable* chain = GetComponent<Controllable>();
    Character* helper = GetCharacter();
    if (helper && !GetObject().IsDoomed() && GetObject().Tag() == kHelperTag &&
        (!chain || chain->IsEmpty())) {
        Object* home = GetWorld().FindWithTag(kHelperHomeTag);
        Usable* station = home ? home->GetComponent<Usable>() : nullptr;
        if (NodeUsable* node = station ? station->nodeNPC.Get() : nullptr)
            helper->MoveToNode(node);
    }
    Action::OnDestroy();
}

}  // namespace nk
