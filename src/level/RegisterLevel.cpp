/*
 * Ties seven level types to the string names under which the registry knows them; each string
 * equals its class name, so renaming a class means deciding what happens to the name scene data
 * already uses.
 */
#include "level/RegisterLevel.h"

#include "engine/scene/Registry.h"
#include "level/bonus/BonusElement.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/bonus/ComboInARow.h"
#include "level/core/TMLevel.h"
#include "level/patience/DifficultyManager.h"
#include "level/patience/Satisfaction.h"

namespace nk {

void RegisterLevel() {
    Registry::Add<TMLevel>("TMLevel");
    Registry::Add<Location>("Location");
    Registry::Add<Satisfaction>("Satisfaction");
    Registry::Add<DifficultyManager>("DifficultyManager");
    Registry::Add<BonusManagerV2>("BonusManagerV2");
    Registry::Add<BonusElement>("BonusElement");
    Registry::Add<ComboInARow>("ComboInARow");
}

}  // namespace nk
