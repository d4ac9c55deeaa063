#pragma once

#include "actors/stations/UpgradeBonus.h"

namespace nk {

class World;

/// The patience upgrade. On a station it lengthens the orders taken there (its bonus is
/// `decayTimeMultiplier`); a global one (`isGlobal`) gives 0.1 to every order.
class UpgradeBonusPatience : public UpgradeBonus {
public:
    static constexpr float kGlobalBonus = 0.1f;

    static void Describe(Schema<UpgradeBonusPatience>& schema);

    bool isGlobal = false;
    float decayTimeMultiplier = 0.7f;

    float GetBonus() const override;
    /// The sum of the bonuses of the global patience upgrades of the world.
    static float GlobalBonus(const World& world);
};

/// The tip upgrade: points (and money) the cash register adds once at each use.
class UpgradeBonusTips : public UpgradeBonus {
public:
    static void Describe(Schema<UpgradeBonusTips>& schema);

    float bonusTip = 10;

    float GetBonus() const override { return _isUpgraded ? bonusTip : 0.f; }
    /// The sum of the bonuses of the world's tip upgrades.
    static float TotalBonus(const World& world);
};

}  // namespace nk
