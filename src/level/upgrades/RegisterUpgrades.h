#pragma once

namespace nk {

/// Registers the station upgrades (shop objects, gameplay links, bonuses, the upgrade
/// window, the shop's collider guard and the level buttons) for scene data.
void RegisterUpgrades();

}  // namespace nk
