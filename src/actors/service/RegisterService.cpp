/*
 * Fills the engine registry with the customer-service actions, the dirty-table state and the two
 * service upgrades. Each entry pairs a class with a base type and a text name spelled exactly like
 * the class. The calls run from top to bottom, and a base that is itself listed here stands above
 * the classes registered on it, so new entries have to keep that order.
 */
#include "actors/service/RegisterService.h"

#include "actors/actions/RegisterActions.h"
#include "actors/service/ActionDeliverItem.h"
#include "actors/service/ActionRequireItem.h"
#include "actors/service/ActionSimple.h"
#include "actors/service/CustomerExtras.h"
#include "actors/service/ServiceUpgrades.h"
#include "actors/service/objective/ObjectiveActions.h"
#include "actors/service/objective/QuestActions.h"
#include "actors/stations/RegisterStations.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterService() {
    // These two calls stay first, because the entries below name Action and UsableState as bases
    // without adding them here.
    RegisterActions();
    RegisterStations();
    // Has to precede the entries that give ActionSimple as their base, from ActionRequireAction
    // down to ActionDisableItemTimeout.
    Registry::Add<ActionSimple, Action>("ActionSimple");
    Registry::Add<ActionCashRegister, Action>("ActionCashRegister");
    Registry::Add<ActionDestroy, Action>("ActionDestroy");
    Registry::Add<ActionRequireItem, Action>("ActionRequireItem");
    Registry::Add<ActionOrderAction, Action>("ActionOrderAction");
    Registry::Add<ActionMakeAction, Action>("ActionMakeAction");
    Registry::Add<ActionRequireAction, ActionSimple>("ActionRequireAction");
    Registry::Add<ActionRequireSetUp, ActionSimple>("ActionRequireSetUp");
    Registry::Add<ActionDeliverItem, Action>("ActionDeliverItem");
    Registry::Add<ActionDeliverItemAndHold, ActionDeliverItem>("ActionDeliverItemAndHold");
    Registry::Add<ActionCleanTable, Action>("ActionCleanTable");
    // The base given is UsableState, although the class derives directly from UsableStateBlocker.
    Registry::Add<StateTableRequireCleaning, UsableState>("StateTableRequireCleaning");
    Registry::Add<ActionChangeClothes, ActionSimple>("ActionChangeClothes");
    Registry::Add<ActionSpawn, ActionSimple>("ActionSpawn");
    Registry::Add<ActionDropSatisfactionGlobal, Action>("ActionDropSatisfactionGlobal");
    Registry::Add<UpgradeBonusPatience, UpgradeBonus>("UpgradeBonusPatience");
    Registry::Add<UpgradeBonusTips, UpgradeBonus>("UpgradeBonusTips");
    // Actions tied to the level's side objective.
    Registry::Add<ActionRequireQuestItem, ActionRequireItem>("ActionRequireQuestItem");
    Registry::Add<ActionDeliverPackage, Action>("ActionDeliverPackage");
    Registry::Add<ActionPickPackage, Action>("ActionPickPackage");
    Registry::Add<ActionLeavePackage, Action>("ActionLeavePackage");
    Registry::Add<ActionPoster, Action>("ActionPoster");
    Registry::Add<ActionTextBubble, Action>("ActionTextBubble");
    Registry::Add<ActionStop, Action>("ActionStop");
    Registry::Add<ActionSimpleLeave, ActionSimple>("ActionSimpleLeave");
    // Relies on ActionDestroy having been added near the top.
    Registry::Add<ActionFailDestroy, ActionDestroy>("ActionFailDestroy");
    Registry::Add<ActionForceService, Action>("ActionForceService");
    Registry::Add<ActionDisableItemTimeout, ActionSimple>("ActionDisableItemTimeout");
}

}  // namespace nk
