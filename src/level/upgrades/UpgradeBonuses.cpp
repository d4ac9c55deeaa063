/*
 * Works out what the spill, speed and walking bonuses are worth: their own value while
 * `_isUpgraded` is set and 0 otherwise, so callers can use the number without asking whether the
 * upgrade is on. Two static queries build on this, one over the components of a single station and
 * one over the whole world.
 */
#include "level/upgrades/UpgradeBonuses.h"

#include "actors/stations/Usable.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace nk {

void UpgradeBonusAutoStock::Describe(Schema<UpgradeBonusAutoStock>& /*schema*/) {}

void UpgradeBonusLessSpill::Describe(Schema<UpgradeBonusLessSpill>& schema) {
    schema.Field("_disableTimerFail", &UpgradeBonusLessSpill::_disableTimerFail);
}

float UpgradeBonusLessSpill::GetBonus() const {
    return _isUpgraded && _disableTimerFail ? 1.f : 0.f;
}

bool UpgradeBonusLessSpill::StopsFailing(const Usable& station) {
    // One bonus in force is enough; a station with none, or with all of them off, can still fail.
    for (const UpgradeBonusLessSpill* bonus : station.GetObject().GetComponents<UpgradeBonusLessSpill>()) {
        if (bonus->GetBonus() != 0)
            return true;
    }
    return false;
}

void UpgradeBonusSpeed::Describe(Schema<UpgradeBonusSpeed>& schema) {
    schema.Field("_pickTimeMultiplier", &UpgradeBonusSpeed::_pickTimeMultiplier);
}

float UpgradeBonusSpeed::GetBonus() const {
    return _isUpgraded ? _pickTimeMultiplier : 0.f;
}

void UpgradeBonusWalkingSpeed::Describe(Schema<UpgradeBonusWalkingSpeed>& schema) {
    schema.Field("_bonusWalkingSpeed", &UpgradeBonusWalkingSpeed::_bonusWalkingSpeed);
}

float UpgradeBonusWalkingSpeed::GetBonus() const {
    return _isUpgraded ? _bonusWalkingSpeed : 0.f;
}

float UpgradeBonusWalkingSpeed::TotalBonus(const World& world) {
    float sum = 0;
    // Bonuses that are off add 0. Two that are on at the default 0.2 give 0.4, and a world without
    // any gives 0.
    for (const UpgradeBonusWalkingSpeed* bonus : world.FindAll<UpgradeBonusWalkingSpeed>())
        sum += bonus->GetBonus();
    return sum;
}

}  // namespace nk
