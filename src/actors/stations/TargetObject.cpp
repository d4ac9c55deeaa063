/*
 * Binds the data fields of two small components: the link to another object, and the upgrade bonus
 * with its switch.
 */
#include "actors/stations/TargetObject.h"

#include "actors/stations/UpgradeBonus.h"

#include "engine/scene/Registry.h"

namespace nk {

void TargetObject::Describe(Schema<TargetObject>& schema) {
    schema.Field("target", &TargetObject::target);
}

void UpgradeBonus::Describe(Schema<UpgradeBonus>& schema) {
    schema.Field("bonus", &UpgradeBonus::_bonus).Field("isUpgraded", &UpgradeBonus::_isUpgraded);
}

}  // namespace nk
