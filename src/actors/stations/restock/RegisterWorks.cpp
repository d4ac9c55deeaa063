/*
 * Enters the work stations' states, actions and the wreck record in the Registry, each under a
 * string equal to its class name.
 */
#include "actors/stations/restock/RegisterWorks.h"

#include "actors/stations/progress/ActionMakeProgress.h"
#include "actors/stations/progress/ProgressStates.h"
#include "actors/stations/restock/RestockActions.h"
#include "actors/stations/restock/RestockStates.h"
#include "actors/stations/single/ActionForceUsableComplete.h"
#include "actors/stations/single/SingleStates.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterWorkStations() {
    // The second type argument names the base class, and it is the nearest one where a class
    // extends another concrete state or action: StateDestroyed goes under
    // StateProgressBarRequireActivate, ActionTimedRestock under ActionPickStocker. A new class
    // needs its own line here, with the base it really derives from.
    Registry::Add<StateRestock, UsableState>("StateRestock");
    Registry::Add<StateRestockerActivate, UsableState>("StateRestockerActivate");
    Registry::Add<StateRestockerCounting, UsableState>("StateRestockerCounting");
    Registry::Add<ActionRestockMany, Action>("ActionRestockMany");
    Registry::Add<ActionTimedRestock, ActionPickStocker>("ActionTimedRestock");

    Registry::Add<StateProgressBarRequireActivate, UsableState>("StateProgressBarRequireActivate");
    Registry::Add<StateDestroyed, StateProgressBarRequireActivate>("StateDestroyed");
    // DestroyedObjects is a plain component and not a state or an action, so it is entered without
    // a base.
    Registry::Add<DestroyedObjects>("DestroyedObjects");
    Registry::Add<StateProgressBarWorking, UsableState>("StateProgressBarWorking");
    Registry::Add<StateProgressBarComplete, UsableState>("StateProgressBarComplete");
    Registry::Add<ActionMakeProgress, Action>("ActionMakeProgress");

    Registry::Add<StatePickOnce, UsableState>("StatePickOnce");
    Registry::Add<StateWorkAndRelease, StateWorking>("StateWorkAndRelease");
    Registry::Add<ActionForceUsableComplete, Action>("ActionForceUsableComplete");
}

}  // namespace nk
