/*
 * Runs the shop window that sells one upgrade at a time. Init collects the window's parts and
 * makes the window known to the upgradables and the level; CallMenu fills it for one upgradable,
 * decides whether the price can be paid and opens it. Buying and exiting both release the current
 * upgradable and end in Hide, whose timer switches the object off once the closing clip is over.
 * `_currentUpgradable` and `isVisible` change before that timer fires, and they are what stops
 * late clicks and keys.
 */
#include "level/upgrades/UpgradeMenu.h"

#include "engine/input/Collider2D.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/upgrades/Upgradable.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/hud/HUD.h"
#include "ui/icons/IconManager.h"

namespace nk {
namespace {

constexpr const char* kWindowOut = "WindowOut";
constexpr const char* kWindowPopIn = "WindowPopIn";
constexpr const char* kWindowPopOut = "WindowPopOut";
constexpr Color kAffordableOutline{0, 0, 0, 1};
constexpr Color kTooDearOutline{0.196f, 0.196f, 0.196f, 1};

template <typename T>
Ref<T> Part(Object& root, std::string_view path) {
    // A missing child or component gives an empty handle, so each part is tested before use and
    // the window works without it.
    Object* found = root.FindChild(path);
    return Ref<T>(found ? found->GetComponent<T>() : nullptr);
}

void PlaySound(const char* id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

void SetText(const Ref<Text>& target, std::string text) {
    if (Text* label = target.Get())
        label->SetText(std::move(text));
}

}  // namespace

void UpgradeMenu::Describe(Schema<UpgradeMenu>& schema) {
    schema.Field("hud", &UpgradeMenu::hud)
        .Field("_mouseInputBlocker", &UpgradeMenu::_mouseInputBlocker)
        .Handler("UpgradeBtnHandler", &UpgradeMenu::UpgradeBtnHandler)
        .Handler("ExitBtnHandler", &UpgradeMenu::ExitBtnHandler);
}

Upgradable* UpgradeMenu::CurrentUpgradable() const {
    return _currentUpgradable.Get();
}

Button* UpgradeMenu::UpgradeButton() const {
    return _upgradeBtn.Get();
}

void UpgradeMenu::OnCreate() {
    Init();
}

void UpgradeMenu::Init() {
    // A second run would search for the parts again and switch off a window that may be open by
    // then.
    if (_initialized)
        return;
    _initialized = true;
    for (Upgradable* upgradable : GetWorld().FindAll<Upgradable>())
        upgradable->upgradeMenu = Ref<UpgradeMenu>(this);
    Object& self = GetObject();
    _upgradeBtn = Part<Button>(self, "UpgradeBtn");
    _exitBtn = Part<Button>(self, "UpgradeExit");
    _header = Part<Text>(self, "DescLayout/UpgradeName");
    _description = Part<Text>(self, "DescLayout/UpgradeDesc");
    _cost = Part<Text>(self, "Mask/CostPanel/UpgradeCost");
    _image = Part<UiImage>(self, "Mask/UpgradeImage");
    _animatorContoller = Ref<Animator>(GetComponent<Animator>());
    if (PlayerProfile::InstanceIfAny())
        _profileData = TMPlayerData::Current();
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->upgradeMenu = Ref<Component>(this);
    self.SetActive(false);
}

void UpgradeMenu::CallMenu(Upgradable& upgradable) {
    TMLevel* level = TMLevel::InstanceIfAny();
    // Outside the Edit timeline, or without a level, the call changes nothing, not even the
    // current upgradable.
    if (!level || level->currentTimelineType != TimelineType::Edit)
        return;
    _currentUpgradable = Ref<Upgradable>(upgradable);
    SetText(_header, upgradable.GetName());
    SetText(_description, upgradable.GetDescription());
    SetText(_cost, std::to_string(upgradable.GetCost()));
    if (UiImage* picture = _image.Get()) {
        // The upgradable's own sprite wins, and an icon loaded by name is the fallback. With
        // neither, the picture stays as it was.
        if (upgradable.GetSprite())
            picture->SetSprite(upgradable.GetSprite());
        else if (IconManager* icons = IconManager::Instance(); icons && !upgradable.GetSpriteName().empty())
            icons->LoadSprite(picture, Upgradable::kIconFolder + upgradable.GetSpriteName());
    }
    // Fetched again on each opening, so the price is held against the current profile and not one
    // kept from Init.
    if (PlayerProfile::InstanceIfAny())
        _profileData = TMPlayerData::Current();
    // Money equal to the price is enough: 100 buys an upgrade that costs 100. Without a profile
    // nothing is affordable.
    bool affordable = _profileData && _profileData->money >= upgradable.GetCost();
    if (Button* buy = _upgradeBtn.Get()) {
        Object* caption = buy->GetObject().FindChild("Text");
        if (!caption)
            caption = buy->GetObject().FindChild("Label");
        if (caption) {
            // Only the outline's colour changes; its present width is passed back in.
            if (auto* text = caption->GetComponent<Text>())
                text->SetOutline(affordable ? kAffordableOutline : kTooDearOutline, text->OutlineWidth());
        }
        buy->SetInteractable(affordable);
    }
    isVisible = true;
    if (Object* blocker = _mouseInputBlocker.Get(); blocker && !blocker->IsActiveSelf())
        blocker->SetActive(true);
    GetObject().SetActive(true);
    if (Animator* clips = _animatorContoller.Get())
        clips->Play(kWindowOut);
    Show();
}

void UpgradeMenu::Show() {
    // A purchase turns the closing sound off, so each opening turns it on again.
    playHideSound = true;
    PlaySound(kShowSound);
    // The window may be reopened while it is still folding away. Left running, the old timer would
    // switch the reopened window off and enable the shop colliders behind it.
    CancelTimer(_hideTimer);
    _hideTimer = 0;
    GetObject().SetActive(true);
    // The shop objects' colliders stay off while the window is open, and the timer in Hide turns
    // them on again.
    SetUpgradablesColliders(false);
    if (Animator* clips = _animatorContoller.Get())
        clips->Play(kWindowPopIn);
}

void UpgradeMenu::Hide() {
    if (playHideSound)
        PlaySound(kHideSound);
    if (Object* blocker = _mouseInputBlocker.Get(); blocker && blocker->IsActiveSelf())
        blocker->SetActive(false);
    // Cleared at once, although the object stays active until the clip ends, so the buy button and
    // Escape do nothing in between.
    isVisible = false;
    // Without an animator the length stays 0 and the timer is set with no delay.
    double length = 0;
    if (Animator* clips = _animatorContoller.Get()) {
        clips->Play(kWindowPopOut);
        length = Utils::GetAnimationClipDuration(clips, kWindowPopOut);
    }
    CancelTimer(_hideTimer);
    _hideTimer = After(length, [this] {
        // The timer has fired, so its id is dropped; otherwise a later Show or Hide would cancel a
        // timer that is over.
        _hideTimer = 0;
        GetObject().SetActive(false);
        SetUpgradablesColliders(true);
    });
}

void UpgradeMenu::SetUpgradablesColliders(bool enabled) {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        return;
    // Entries that are gone or have no box collider are skipped.
    for (const Ref<Component>& entry : level->listOfUpgradables) {
        Component* upgradable = entry.Get();
        auto* box = upgradable ? upgradable->GetComponent<BoxCollider2D>() : nullptr;
        if (box)
            box->SetEnabled(enabled);
    }
}

void UpgradeMenu::ReleaseCurrent() {
    // The upgradable is told first, because after the reset there is no handle left to reach it
    // by.
    if (Upgradable* current = _currentUpgradable.Get())
        current->OnMenuEnd();
    _currentUpgradable.Reset();
}

void UpgradeMenu::UpgradeBtnHandler() {
    Upgradable* current = _currentUpgradable.Get();
    Button* buy = _upgradeBtn.Get();
    // A second click while the window folds away finds no upgradable and buys nothing.
    if (!current || !isVisible || (buy && !buy->Interactable()))
        return;
    // The purchase has its own sound, so Hide below must stay silent.
    playHideSound = false;
    PlaySound(kBuySound);
    if (PlayerProfile::InstanceIfAny())
        _profileData = TMPlayerData::Current();
    if (_profileData) {
        _profileData->money -= current->GetCost();
        // The assigned HUD comes first, then the shared instance, then the first one found in the
        // world. If there is none, the price is still taken and only the display is skipped.
        HUD* shown = hud ? hud.Get() : HUD::Instance();
        if (!shown)
            shown = GetWorld().FindFirst<HUD>();
        if (shown)
            shown->MoneyAmount(_profileData->money);
    }
    current->Upgrade();
    ReleaseCurrent();
    if (AchievementManager* achievements = AchievementManager::InstanceIfAny())
        achievements->UpdateAchievementProgress(kAchievement, 1, false);
    // Saved after the charge, the upgrade and the achievement step; an earlier save would miss
    // what they change.
    if (PlayerProfile* profiles = PlayerProfile::InstanceIfAny())
        profiles->SaveProfile();
    Hide();
}

void UpgradeMenu::ExitBtnHandler() {
    // Once the upgradable is released, further exit clicks do not replay the closing clip or
    // restart its timer.
    if (!_currentUpgradable)
        return;
    ReleaseCurrent();
    Hide();
}

void UpgradeMenu::OnUpdate() {
    if (!isVisible)
        return;
    InputSystem* input = InputSystem::Find(GetWorld());
    // Escape takes the same path as the exit button.
    if (input && input->KeyDown(Key::Escape))
        ExitBtnHandler();
}

void UpgradeMenu::OnDisable() {
    // Covers the object being switched off without Hide; a blocker left active would go on
    // covering the scene.
    if (Object* blocker = _mouseInputBlocker.Get(); blocker && blocker->IsActiveSelf())
        blocker->SetActive(false);
}

}  // namespace nk
