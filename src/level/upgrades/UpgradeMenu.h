#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <memory>

namespace nk {

class Animator;
class Button;
class HUD;
class Object;
class Text;
class TMPlayerData;
class UiImage;
class Upgradable;

template <typename T>
class Schema;

/// The upgrade window of the pre-level shop: the upgrade's name, description, price and
/// picture, a buy button (live only when the money covers the price) and a close button,
/// over a click blocker. One per level scene; it registers itself with the level as
/// the level's upgrade window and keeps its object off until a shop object calls it.
///
/// Its parts are found by path below its object: "UpgradeBtn" (its child "Text", else
/// "Label", the caption), "UpgradeExit", "DescLayout/UpgradeName", "DescLayout/UpgradeDesc",
/// "Mask/CostPanel/UpgradeCost" and "Mask/UpgradeImage"; its animator has the states
/// "WindowOut", "WindowPopIn" and "WindowPopOut".
class UpgradeMenu : public Component {
public:
    static constexpr const char* kShowSound = "UpgradeMenuShow";
    static constexpr const char* kHideSound = "UpgradeMenuHide";
    static constexpr const char* kBuySound = "OnItemChoose";
    static constexpr const char* kAchievement = "achi_all_upgrades";

    bool isVisible = false;
    bool playHideSound = true;
    Ref<HUD> hud;
    Ref<Object> _mouseInputBlocker;

    /// Finds its parts, gives itself to every active upgradable, registers with the level
    /// and switches its object off. Runs once.
    void Init();
    /// Opens the window for `upgradable`; only in the shop (the Edit timeline).
    void CallMenu(Upgradable& upgradable);
    void Show();
    void Hide();
    /// Buys the current upgrade. Nothing, and nothing charged, without one or while the
    /// button is not interactable.
    void UpgradeBtnHandler();
    /// Closes without buying; nothing without a current upgradable.
    void ExitBtnHandler();

    Upgradable* CurrentUpgradable() const;
    Button* UpgradeButton() const;

    static void Describe(Schema<UpgradeMenu>& schema);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void SetUpgradablesColliders(bool enabled);
    void ReleaseCurrent();

    bool _initialized = false;
    Ref<Text> _header;
    Ref<Text> _description;
    Ref<Text> _cost;
    Ref<UiImage> _image;
    Ref<Button> _upgradeBtn;
    Ref<Button> _exitBtn;
    Ref<Animator> _animatorContoller;
    std::shared_ptr<TMPlayerData> _profileData;
    Ref<Upgradable> _currentUpgradable;
    TimerId _hideTimer = 0;
};

}  // namespace nk
