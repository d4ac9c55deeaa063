#pragma once

#include "engine/scene/Component.h"

namespace nk {

template <typename T>
class Schema;

/// What a bought upgrade of a station gives: its bonus while the upgrade is enabled.
/// Stations read it to shorten the heroine's work there. The station's link to its shop
/// object (UpgradableLinker) switches it on exactly while the upgrade is bought.
class UpgradeBonus : public Component {
public:
    static void Describe(Schema<UpgradeBonus>& schema);

    float _bonus = 0;
    bool _isUpgraded = false;

    /// `_bonus` while upgraded, else 0.
    virtual float GetBonus() const { return _isUpgraded ? _bonus : 0.f; }
    /// Switches the bonus on (bought) or off.
    void EnableUpgrade(bool upgraded) { _isUpgraded = upgraded; }
};

}  // namespace nk
