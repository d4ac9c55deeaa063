/*
 * Ties the upgrade components to the names that scene data uses for them, in one call that has to
 * run before such data is loaded.
 */
#include "level/upgrades/RegisterUpgrades.h"

#include "actors/stations/UpgradeBonus.h"
#include "engine/scene/Registry.h"
#include "level/upgrades/DisableColliderInShop.h"
#include "level/upgrades/TMLevelButton.h"
#include "level/upgrades/Upgradable.h"
#include "level/upgrades/UpgradableLinker.h"
#include "level/upgrades/UpgradeBonuses.h"
#include "level/upgrades/UpgradeMenu.h"

namespace nk {

void RegisterUpgrades() {
    Registry::Add<Upgradable>("Upgradable");
    Registry::Add<UpgradableLabel>("UpgradableLabel");
    Registry::Add<UpgradableLinker>("UpgradableLinker");
    // The four bonuses also pass UpgradeBonus as a second type argument, which the other
    // registrations leave out; a new bonus derived from it belongs in this group.
    Registry::Add<UpgradeBonusAutoStock, UpgradeBonus>("UpgradeBonusAutoStock");
    Registry::Add<UpgradeBonusLessSpill, UpgradeBonus>("UpgradeBonusLessSpill");
    Registry::Add<UpgradeBonusSpeed, UpgradeBonus>("UpgradeBonusSpeed");
    Registry::Add<UpgradeBonusWalkingSpeed, UpgradeBonus>("UpgradeBonusWalkingSpeed");
    Registry::Add<UpgradeMenu>("UpgradeMenu");
    Registry::Add<DisableColliderInShop>("DisableColliderInShop");
    Registry::Add<TMLevelButton>("TMLevelButton");
}

}  // namespace nk
