/*
 * Enters the timer classes in the engine's registry, each under a string equal to its class name
 * and, where one is given, with its base type.
 */
#include "actors/stations/timers/RegisterTimers.h"

#include "actors/stations/timers/CookingTimer.h"
#include "actors/stations/timers/PlaceTimer.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterTimerStations() {
    Registry::Add<TimerLoops>("TimerLoops");
    Registry::Add<StateTimer, UsableState>("StateTimer");
    Registry::Add<StateTimerRequireActivate, UsableState>("StateTimerRequireActivate");
    // These three are entered with StateTimer as their base; the place timer states below derive
    // straight from UsableState and are entered that way.
    Registry::Add<StateTimerCounting, StateTimer>("StateTimerCounting");
    Registry::Add<StateTimerOfferItem, StateTimer>("StateTimerOfferItem");
    Registry::Add<StateTimerOverdue, StateTimer>("StateTimerOverdue");
    Registry::Add<StatePlaceTimerRequireActivate, UsableState>("StatePlaceTimerRequireActivate");
    Registry::Add<StatePlaceTimerCounting, UsableState>("StatePlaceTimerCounting");
    Registry::Add<StatePlaceTimerOfferItem, UsableState>("StatePlaceTimerOfferItem");
    Registry::Add<StatePlaceTimerOverdue, UsableState>("StatePlaceTimerOverdue");
    Registry::Add<ActionStartTimer, Action>("ActionStartTimer");
}

}  // namespace nk
