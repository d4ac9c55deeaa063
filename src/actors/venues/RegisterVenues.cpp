/*
 * Enters venue states, actions and level components in the engine's registry, each under a text
 * name. One function runs straight down: the service and HUD groups register first, because
 * entries further on name classes from those groups as their base, and the venue classes follow,
 * grouped by place. No state is kept on this side, so the registry holds the whole result.
 */
#include "actors/venues/RegisterVenues.h"

#include "actors/service/RegisterService.h"
#include "actors/venues/entertainer/EntertainerActions.h"
#include "actors/venues/fireplace/Fireplace.h"
#include "actors/venues/tables/InfiniteEating.h"
#include "actors/venues/tables/TableStates.h"
#include "actors/venues/tavern/TavernBrawl.h"
#include "actors/venues/tavern/TavernOrder.h"
#include "actors/venues/theater/Theater.h"
#include "actors/venues/waiting/StateUsableWaiting.h"
#include "level/patience/SatisfactionMeterTavern.h"
#include "level/venues/BrawlManager.h"
#include "level/venues/CustomerAmbientManager.h"
#include "level/venues/Phone75.h"
#include "ui/hud/RegisterHud.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterVenues() {
    // Has to stay ahead of the entries below, which give ActionRequireItem, ActionSimple and
    // UsableState as their bases.
    RegisterService();
    // Tavern brawls.
    RegisterHud();  // the tavern meter's base
    // The base type really is spelled SatisfactionMetter in the code, while the registered text
    // has the other spelling; both have to stay as they are.
    Registry::Add<SatisfactionMeterTavern, SatisfactionMetter>("SatisfactionMeterTavern");
    Registry::Add<BrawlManager>("BrawlManager");
    // The same class goes in under a second, dotted name, so data using either text refers to
    // BrawlManager.
    Registry::Add<BrawlManager>("TM.Tavern.BrawlManager");
    Registry::Add<StateTableBrawl, UsableState>("StateTableBrawl");
    Registry::Add<ActionBrawl, Action>("ActionBrawl");
    Registry::Add<ActionCalmDown, Action>("ActionCalmDown");
    Registry::Add<ActionCalmDownBurst, Action>("ActionCalmDownBurst");
    // The second type is the nearest registered parent, not plain Action, when a class builds on a
    // more specific one. If a class gets a new parent, its entry has to change too.
    Registry::Add<ActionRequireItemBrawl, ActionRequireItem>("ActionRequireItemBrawl");
    Registry::Add<ActionRequireItemAfterBrawl, ActionRequireItem>("ActionRequireItemAfterBrawl");
    // Tables and the endless eater; the entertainer and the waiting station; phone and murmur.
    Registry::Add<StateTableRequireCustomers, UsableState>("StateTableRequireCustomers");
    Registry::Add<StateTableRequireService, UsableState>("StateTableRequireService");
    Registry::Add<ActionInitiateInfiniteEating, ActionSimple>("ActionInitiateInfiniteEating");
    Registry::Add<ActionOrderInfinite, ActionRequireItem>("ActionOrderInfinite");
    Registry::Add<ActionEatInfinite, ActionSimple>("ActionEatInfinite");
    Registry::Add<ActionEntertainer, Action>("ActionEntertainer");
    Registry::Add<ActionEntertaining, ActionSimple>("ActionEntertaining");
    Registry::Add<ActionEntertainerRequireItem, ActionRequireItem>("ActionEntertainerRequireItem");
    Registry::Add<StateUsableWaiting, UsableState>("StateUsableWaiting");
    Registry::Add<Phone75>("Phone75");
    Registry::Add<CustomerAmbientManager>("CustomerAmbientManager");
    // Theater; fireplace and dog.
    Registry::Add<StateTheaterEmpty, UsableState>("StateTheaterEmpty");
    Registry::Add<StateTheaterEntering, UsableState>("StateTheaterEntering");
    Registry::Add<StateTheaterWait, UsableState>("StateTheaterWait");
    Registry::Add<StateTheaterLeaving, UsableState>("StateTheaterLeaving");
    Registry::Add<StateTheaterInside, UsableState>("StateTheaterInside");
    Registry::Add<ActionCheckTicket, Action>("ActionCheckTicket");
    Registry::Add<ActionTheaterLine, Action>("ActionTheaterLine");
    Registry::Add<ActionStartTheaterTimer, Action>("ActionStartTheaterTimer");
    Registry::Add<ActionToggleTheaterDoor, Action>("ActionToggleTheaterDoor");
    // These texts name classes and are separate from state ids: the fireplace code compares ids
    // such as fireplaceWeak and dogFed, which do not appear here.
    Registry::Add<StateFirePlaceUnLit, UsableState>("StateFirePlaceUnLit");
    Registry::Add<StateFirePlaceReady, UsableState>("StateFirePlaceReady");
    Registry::Add<ActionFireplace, Action>("ActionFireplace");
    Registry::Add<StateRequireFeeding, UsableState>("StateRequireFeeding");
    Registry::Add<StateFeedingInProgress, UsableState>("StateFeedingInProgress");
    Registry::Add<StateFed, UsableState>("StateFed");
    Registry::Add<ActionFeeding, Action>("ActionFeeding");
    Registry::Add<ActionDogFeeding, Action>("ActionDogFeeding");
}

}  // namespace nk
