#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace nk {

class BoxCollider2D;
class Object;
class Upgradable;
class UpgradeBonus;

template <typename T>
class Schema;

/// The gameplay side of an upgradable station: it holds the station's normal look
/// ("Sprites/Normal"), its upgraded look ("Sprites/Upgraded") and a part shown in both
/// ("Sprites/Persistant"), and the upgrade bonuses on the station and below it. When it
/// starts it finds its shop object (a sibling named as it with "Upgradable" added,
/// unless the shop object links it by force) and hands itself over.
///
/// Bonuses are on exactly while the upgradable is bought: from linking on, at the
/// purchase and when play starts.
class UpgradableLinker : public Component {
public:
    static constexpr const char* kNormalPath = "Sprites/Normal";
    static constexpr const char* kUpgradedPath = "Sprites/Upgraded";
    static constexpr const char* kPersistantPath = "Sprites/Persistant";

    /// Set once its looks were switched to the upgrade.
    bool isUpgraded = false;
    /// The upgradable assigns itself through its `forcedSceneObjects`, no name lookup.
    bool useForcedLink = false;
    /// When active at play start, it hides its upgradable's main gameplay object (a
    /// forced linker that stands in for the main station).
    bool hideMainObject = false;
    Ref<Object> _normalState;
    Ref<Object> _upgradedState;
    Ref<Object> _persistants;

    /// Play starts: takes the upgradable's state (looks, collider, bonuses). Errors are
    /// logged and leave the other linkers unharmed.
    void Upgrade();
    /// Hides every look and disables the optional collider (the shop shows the shop
    /// object instead); a station that is also a product slot keeps its collider.
    void HideOnScene();
    /// Sets the linked upgradable when `useForcedLink`.
    void ForceLinkUpgradable(Object& upgradable);
    /// Switches every bonus of the station on or off.
    void EnableBonuses(bool enabled);

    Upgradable* LinkedUpgradable() const;
    const std::vector<Ref<UpgradeBonus>>& Bonuses() const { return _upgradeBonuses; }

    static void Describe(Schema<UpgradableLinker>& schema);

protected:
    void OnStart() override;

private:
    void TakeLook(bool bought);

    Ref<Object> _linkedUpgradable;
    Ref<BoxCollider2D> _optionalColider;
    std::vector<Ref<UpgradeBonus>> _upgradeBonuses;
};

}  // namespace nk
