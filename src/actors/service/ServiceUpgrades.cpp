/*
 * Computes what the patience and tip upgrades are worth, singly and summed over the world. The
 * sums are taken afresh at each call, and an upgrade not yet bought adds 0.
 */
#include "actors/service/ServiceUpgrades.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace nk {

void UpgradeBonusPatience::Describe(Schema<UpgradeBonusPatience>& schema) {
    schema.Field("isGlobal", &UpgradeBonusPatience::isGlobal)
        .Field("decayTimeMultiplier", &UpgradeBonusPatience::decayTimeMultiplier);
}

float UpgradeBonusPatience::GetBonus() const {
    if (!_isUpgraded)
        return 0;
    return isGlobal ? kGlobalBonus : decayTimeMultiplier;
}

float UpgradeBonusPatience::GlobalBonus(const World& world) {
    float sum = 0;
    // Two bought global upgrades give 0.1 + 0.1 = 0.2; station upgrades are skipped, so their
    // multiplier stays out of the sum.
    for (const UpgradeBonusPatience* upgrade : world.FindAll<UpgradeBonusPatience>()) {
        if (upgrade->isGlobal)
            sum += upgrade->GetBonus();
    }
    return sum;
}

void UpgradeBonusTips::Describe(Schema<UpgradeBonusTips>& schema) {
    schema.Field("bonusTip", &UpgradeBonusTips::bonusTip);
}

float UpgradeBonusTips::TotalBonus(const World& world) {
    float sum = 0;
    for (const UpgradeBonusTips* upgrade : world.FindAll<UpgradeBonusTips>())
        sum += upgrade->GetBonus();
    return sum;
}

}  // namespace nk
