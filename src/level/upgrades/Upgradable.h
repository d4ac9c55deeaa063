#pragma once

#include "engine/base/Math.h"
#include "engine/input/PointerHandler.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "ui/effects/MaterialManager.h"

#include <memory>
#include <string>
#include <vector>

namespace nk {

class BoxCollider2D;
class Object;
class Text;
class TMPlayerData;
class UpgradableLinker;
class UpgradeMenu;
class World;

template <typename T>
class Schema;

/// A station as the pre-level shop shows it for sale. The shop object stands beside the
/// station's gameplay object in the level scene, named as it with "Upgradable" added; it
/// has a normal and an upgraded look (children "Normal" and "Upgraded" unless set), an
/// outline shown while the upgrade pane is open, two price labels (one for a price the
/// player can pay, one for a price out of reach) and colliders that open the upgrade
/// window when clicked.
///
/// The gameplay object's UpgradableLinker finds it when it starts and registers it with
/// the level. A purchase is kept in the profile's record of the chapter by the shop
/// object's name, so every level of the chapter shows the station bought. When play
/// starts the level hands each upgradable's state to its linkers and hides the shop
/// objects.
class Upgradable : public Component, public PointerHandler {
public:
    static constexpr const char* kNameSuffix = "Upgradable";
    static constexpr const char* kIconFolder = "Upgrades/";

    /// At every purchase request; price labels follow the money on it.
    static inline Event<> OnUpgrade;
    /// With `upgradableId`, the first time the upgrade is bought.
    static inline Event<const std::string&> OnUpgradeName;

    // Scene values.

    /// Row of the Upgrade table and key of the texts "usableUpgradeName_" and
    /// "usableUpgradeDesc_".
    std::string upgradableId;
    /// Further gameplay objects this upgradable drives (their linkers use a forced link).
    std::vector<Ref<UpgradableLinker>> forcedSceneObjects;
    /// False: a placeholder that is never for sale.
    bool isUpgradable = true;
    /// False: the shop object has only the upgraded look, shown as a preview in the shop.
    bool hasNormalState = true;
    Ref<Object> labelOn;
    Ref<Object> labelOff;
    /// The picture of the upgrade window; without one the window shows the upgrade's icon.
    SpriteRef _sprite;
    Ref<Object> outlinesContainer;
    Ref<Object> _normalState;
    Ref<Object> _upgradedState;

    // State.

    bool isUpgraded = false;
    /// The window that sells it, set by the window when it starts.
    Ref<UpgradeMenu> upgradeMenu;

    /// The upgrade pane opens: a station for sale shows its price and outline and
    /// becomes clickable; a bought one or a placeholder only hides its label.
    void ActivateUpgradeMode();
    /// The upgrade pane closes: arrows go, colliders off, label and outline hidden.
    void DeactivateUpgradeMode();
    /// Play starts: the main linker, then each forced linker, takes the state.
    void UpgradeLinkedObject();
    /// Called by the main linker when it starts: registers with the level and, unless a
    /// placeholder, loads the purchase and the table data and, a frame later, hides the
    /// gameplay looks behind the shop object.
    void LinkObjectFromScene(Object& sceneObject);
    /// Reads the profile's purchases of the chapter, the texts and the table row and sets
    /// the look. Nothing without a current profile.
    void Init();

    /// Release, enter and exit on the shop object's own collider; further colliders pass
    /// theirs on by these names (UpgradableColider).
    void MouseUpHandler();
    void MouseEnterHandler();
    void MouseExitHandler();

    /// Buys the upgrade: raises OnUpgrade and, while the window is serving this
    /// upgradable, marks it bought, shows the upgraded look and stores it in the
    /// profile (once per name) and saves. The caller takes the money.
    void Upgrade();
    /// The window closed: no longer serviced, default material.
    void OnMenuEnd();

    /// True without a collider or with an enabled one.
    bool ColliderEnabled() const;
    /// Gives the shown look's sprites the shared material (additive ones excepted).
    void ChangeMaterial(MaterialManager::Mat material);
    /// Shows the label that matches the money (`state` true) or hides both.
    void ToggleLabel(bool state);
    void EnableOutlines(bool state);
    /// Destroys every hint arrow of the world.
    static void KillArrows(World& world);

    const std::string& GetName() const { return _displayName; }
    const std::string& GetDescription() const { return _displayDesc; }
    const std::string& GetSpriteName() const { return _spriteName; }
    const SpriteRef& GetSprite() const { return _sprite; }
    int GetCost() const { return _upgradeCost; }
    UpgradableLinker* MainUpgradableObject() const;
    bool IsBeingServiced() const { return _isBeingServiced; }
    bool IsUpgradeModeActive() const { return _isUpgradeModeActive; }
    bool LabelState() const { return _labelState; }
    /// The upgradable's box colliders (own and descendants'), found at Init.
    const std::vector<Ref<BoxCollider2D>>& Colliders() const { return _coliders; }

    void OnPointerUp(const PointerEvent&) override { MouseUpHandler(); }
    void OnPointerEnter(const PointerEvent&) override { MouseEnterHandler(); }
    void OnPointerExit(const PointerEvent&) override { MouseExitHandler(); }

    static void Describe(Schema<Upgradable>& schema);

protected:
    void OnStart() override;
    /// The price labels live elsewhere (on a canvas): they go with the shop object.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LoadData();
    void ApplyUpgradedLook();
    void ApplyDefaultLook();
    void HideGameplayObjects();
    void SetColliders(bool enabled);
    void OnUpgradeRequested();
    Object* ShownLook() const;
    void FindLooks();
    /// The chapter record's list of bought upgradables, or null without a profile.
    std::vector<std::string>* UpgradeData() const;

    std::string _displayName;
    std::string _displayDesc;
    int _upgradeCost = 0;
    std::string _spriteName;
    bool _isBeingServiced = false;
    bool _isUpgradeModeActive = false;
    Ref<UpgradableLinker> _linkedSceneObject;
    std::vector<Ref<BoxCollider2D>> _coliders;
    /// The profile that keeps the purchases, and the chapter whose record holds them.
    std::shared_ptr<TMPlayerData> _profileData;
    int _chapter = 0;
    bool _labelState = false;
};

/// A price label of a shop object on a screen canvas: it shows the upgradable's price
/// and keeps itself over the shop object (`offset` world units above its origin),
/// whatever the screen's shape. The upgradable switches it on and off.
class UpgradableLabel : public Component {
public:
    Ref<Upgradable> upgradable;
    Vec2 offset{0};
    /// The text that shows the price; the label's own when not set.
    Ref<Text> priceText;

    static void Describe(Schema<UpgradableLabel>& schema);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void Follow();
};

}  // namespace nk
