/*
 * Ties the names that scene files use to the framework's component classes, through the engine's
 * registry.
 */
#include "framework/core/RegisterFrameworkCore.h"

#include "framework/sheets/BalanceSheet.h"
#include "framework/sheets/ConfigFile.h"
#include "framework/utils/UtilComponents.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterFrameworkCore() {
    // BalanceSheet stands for the whole list: once it is registered, a repeated call returns
    // before adding a class twice.
    if (Registry::Find(typeid(BalanceSheet)))
        return;
    Registry::Add<BalanceSheet>("BalanceSheet");
    Registry::Add<ItemSheet>("ItemSheet");
    Registry::Add<AchievementsSheet>("AchievementsSheet");
    Registry::Add<ConfigFile>("ConfigFile");
    Registry::Add<Pivot>("Pivot");
    Registry::Add<TargetObject>("TargetObject");
    Registry::Add<DestroyedObjects>("DestroyedObjects");
    Registry::Add<TrackMouseMovement>("TrackMouseMovement");
}

}  // namespace nk
