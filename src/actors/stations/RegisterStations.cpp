/*
 * Enters the station components, their states and the heroine's station actions into the engine
 * registry, each under the name by which data asks for it. Two further functions add the work and
 * timer stations. The entries must exist before a station creates its first state, because
 * Usable::CreateState looks the class up here by name.
 */
#include "actors/stations/RegisterStations.h"

#include "actors/actions/Action.h"
#include "actors/stations/ActionCompound.h"
#include "actors/stations/PickActions.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/TargetObject.h"
#include "actors/stations/UpgradeBonus.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "actors/stations/restock/RegisterWorks.h"
#include "actors/stations/timers/RegisterTimers.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterStations() {
    Registry::Add<Usable>("Usable");
    Registry::Add<UsableAlternateAnimator>("UsableAlternateAnimator");
    Registry::Add<UsableUI>("UsableUI");
    // Usable::CreateState needs this entry as well as those of the derived states: it checks the
    // class found by name against UsableState and creates nothing when either is missing.
    Registry::Add<UsableState>("UsableState");
    Registry::Add<StateSimple, UsableState>("StateSimple");
    Registry::Add<UsableStateBlocker, UsableState>("UsableStateBlocker");
    Registry::Add<StateTimed, UsableState>("StateTimed");
    Registry::Add<StateWorking, UsableState>("StateWorking");
    Registry::Add<StateNonPlayer>("StateNonPlayer");
    Registry::Add<Stocker>("Stocker");
    Registry::Add<StockerMeter>("StockerMeter");
    Registry::Add<TargetObject>("TargetObject");
    Registry::Add<UpgradeBonus>("UpgradeBonus");
    Registry::Add<ActionPickItem, Action>("ActionPickItem");
    Registry::Add<ActionPickOrCompound, Action>("ActionPickOrCompound");
    Registry::Add<ActionPickStocker, Action>("ActionPickStocker");
    Registry::Add<ActionPlaceItem, Action>("ActionPlaceItem");
    Registry::Add<ActionCompound, Action>("ActionCompound");
    Registry::Add<ActionPlaceCompound, ActionCompound>("ActionPlaceCompound");
    RegisterWorkStations();
    RegisterTimerStations();
}

}  // namespace nk
