#pragma once

#include "actors/stations/UpgradeBonus.h"

namespace nk {

class Usable;
class World;

/// The automatic-restock upgrade of a cooking station: while it is on, each product the
/// station finishes also restocks the stock the station fills, once.
class UpgradeBonusAutoStock : public UpgradeBonus {
public:
    static void Describe(Schema<UpgradeBonusAutoStock>& schema);

protected:
    /// The bonus is 1 from the start.
    void OnStart() override { _bonus = 1; }
};

/// The no-spill upgrade of a timed station: while it is on (and `_disableTimerFail`), the
/// station's timer stops once its product is ready instead of running on to a burnt or
/// spilt one, as a "Spill" product does.
class UpgradeBonusLessSpill : public UpgradeBonus {
public:
    static void Describe(Schema<UpgradeBonusLessSpill>& schema);

    bool _disableTimerFail = true;

    /// 1 while on and `_disableTimerFail`, else 0.
    float GetBonus() const override;
    /// Whether the station carries an enabled no-spill upgrade, so its timer must not fail.
    static bool StopsFailing(const Usable& station);
};

/// The work-speed upgrade of a station: picks and combining there take (1 - bonus) of
/// their time.
class UpgradeBonusSpeed : public UpgradeBonus {
public:
    static void Describe(Schema<UpgradeBonusSpeed>& schema);

    float _pickTimeMultiplier = 0.5f;

    float GetBonus() const override;
};

/// The walking-speed upgrade: the heroine adds the sum of these bonuses to her walking
/// speed when she starts.
class UpgradeBonusWalkingSpeed : public UpgradeBonus {
public:
    static void Describe(Schema<UpgradeBonusWalkingSpeed>& schema);

    float _bonusWalkingSpeed = 0.2f;

    float GetBonus() const override;
    /// The sum over the world's walking-speed upgrades.
    static float TotalBonus(const World& world);
};

}  // namespace nk
