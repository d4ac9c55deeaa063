/*
 * Runs the shop side of a station from scene link to purchase, and the label that shows its price.
 * LinkObjectFromScene comes first: through Init it fills the price, texts, colliders and bought
 * flag that later steps read. ActivateUpgradeMode then opens an unsold station to clicks, and a
 * click marks it as being serviced and leads to the upgrade window, or straight to Upgrade when
 * there is none. Upgrade changes the look, the linkers' bonuses and the profile. The static
 * OnUpgrade event is shared, so a request on one station refreshes the labels of the others.
 */
#include "level/upgrades/Upgradable.h"

#include "actors/characters/ClassNames.h"
#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/upgrades/UpgradableLinker.h"
#include "level/upgrades/UpgradeMenu.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/icons/IconManager.h"

#include <algorithm>

namespace nk {
namespace {

constexpr const char* kNameKey = "usableUpgradeName_";
constexpr const char* kDescKey = "usableUpgradeDesc_";
constexpr const char* kNormalLook = "Normal";
constexpr const char* kUpgradedLook = "Upgraded";

// Null without a profile manager; callers then treat the station as having no purchase record and
// its price as out of reach.
std::shared_ptr<TMPlayerData> CurrentProfile() {
    return PlayerProfile::InstanceIfAny() ? TMPlayerData::Current() : nullptr;
}

void SetActive(const Ref<Object>& object, bool active) {
    if (Object* target = object.Get())
        target->SetActive(active);
}

/// The chapter of the level being played: the level's, else the start-up's level id.
int CurrentChapter() {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        return level->sceneNo;
    const std::string& id = TMInitManager::currentLevel;
    // The chapter is the part before the first underscore: "3_12" gives 3. Without an underscore
    // find returns npos, so substr keeps the whole id.
    return Utils::ToInt(std::string_view(id).substr(0, id.find('_')));
}

/// Whether play has begun: a level that runs a timeline other than the shop's.
bool PlayHasBegun() {
    TMLevel* level = TMLevel::InstanceIfAny();
    return level && level->currentTimelineType != TimelineType::Edit;
}

}  // namespace

void Upgradable::Describe(Schema<Upgradable>& schema) {
    schema.Field("upgradableId", &Upgradable::upgradableId)
        .Field("forcedSceneObjects", &Upgradable::forcedSceneObjects)
        .Field("isUpgradable", &Upgradable::isUpgradable)
        .Field("hasNormalState", &Upgradable::hasNormalState)
        .Field("labelOn", &Upgradable::labelOn)
        .Field("labelOff", &Upgradable::labelOff)
        .Field("_sprite", &Upgradable::_sprite)
        .Field("outlinesContainer", &Upgradable::outlinesContainer)
        .Field("_normalState", &Upgradable::_normalState)
        .Field("_upgradedState", &Upgradable::_upgradedState)
        .Handler("MouseUpHandler", &Upgradable::MouseUpHandler)
        .Handler("MouseEnterHandler", &Upgradable::MouseEnterHandler)
        .Handler("MouseExitHandler", &Upgradable::MouseExitHandler)
        .Handler("Upgrade", &Upgradable::Upgrade);
}

UpgradableLinker* Upgradable::MainUpgradableObject() const {
    return _linkedSceneObject.Get();
}

void Upgradable::OnStart() {
    OnUpgrade.Subscribe(this, &Upgradable::OnUpgradeRequested);
    ToggleLabel(false);
    EnableOutlines(false);
}

void Upgradable::OnDisable() {
    SetActive(labelOn, false);
    SetActive(labelOff, false);
}

void Upgradable::OnDestroy() {
    OnUpgrade.UnsubscribeAll(this);
}

void Upgradable::OnUpgradeRequested() {
    // Passes the current state back in, so a visible label is chosen again for the new money and a
    // hidden one stays hidden.
    ToggleLabel(_labelState);
}

// Linking ------------------------------------------------------------------------

void Upgradable::LinkObjectFromScene(Object& sceneObject) {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->AddUpgradable(this);
    // A placeholder is registered with the level but gets no linker and never reaches Init, so its
    // price stays 0 and its collider list empty.
    if (!isUpgradable)
        return;
    _linkedSceneObject = Ref<UpgradableLinker>(sceneObject.GetComponent<UpgradableLinker>());
    for (const Ref<UpgradableLinker>& forced : forcedSceneObjects) {
        if (UpgradableLinker* linker = forced.Get(); linker && linker->useForcedLink)
            linker->ForceLinkUpgradable(GetObject());
    }
    Init();
    if (PlayHasBegun()) {
        // A level opened to play: the station takes its state now and the shop object
        // never shows.
        UpgradeLinkedObject();
        GetObject().SetActive(false);
        return;
    }
    // The object stays active in the shop case, and the gameplay looks are hidden one frame later
    // rather than during the linker's start.
    Utils::WaitFrame(this, [this] { HideGameplayObjects(); });
}

std::vector<std::string>* Upgradable::UpgradeData() const {
    if (!_profileData)
        return nullptr;
    // Points into the profile's own record, so a name that Upgrade appends is stored there
    // directly.
    return &(*_profileData)[_chapter].Upgrades;
}

void Upgradable::FindLooks() {
    Object& self = GetObject();
    for (auto [field, name] :
         {std::pair{&_normalState, kNormalLook}, std::pair{&_upgradedState, kUpgradedLook}}) {
        // A look set in the scene wins. Otherwise the child under "Sprites/" is tried first, then
        // any object of that name in the subtree.
        if (*field)
            continue;
        Object* found = self.FindChild(std::string("Sprites/") + name);
        if (!found)
            found = self.FindInSubtree(name);
        *field = Ref<Object>(found);
    }
}

void Upgradable::Init() {
    _profileData = CurrentProfile();
    // Leaves before the texts and the table are read, so without a profile the name stays empty
    // and the cost 0.
    if (!_profileData)
        return;
    _chapter = CurrentChapter();
    FindLooks();
    // Cleared first so that a repeated Init doesn't list a collider twice. The boxes start
    // disabled, and ActivateUpgradeMode enables them for an unsold station.
    _coliders.clear();
    for (BoxCollider2D* box : GetObject().GetComponentsInChildren<BoxCollider2D>(false)) {
        box->SetEnabled(false);
        _coliders.emplace_back(box);
    }
    // Must run before the look is chosen, because it may set isUpgraded from the profile.
    LoadData();
    if (isUpgraded)
        ApplyUpgradedLook();
    else
        ApplyDefaultLook();
    if (IconManager* icons = IconManager::Instance(); icons && !_spriteName.empty())
        icons->PreloadSprite(kIconFolder + _spriteName);
}

void Upgradable::LoadData() {
    if (LangManager* lang = LangManager::InstanceIfAny()) {
        _displayName = lang->GetText(kNameKey + upgradableId);
        _displayDesc = lang->GetText(kDescKey + upgradableId);
    }
    if (BalanceSheet* balance = BalanceSheet::InstanceIfAny()) {
        Sheet::Row row = balance->upgradeSheet.Get(upgradableId);
        _spriteName = row["#image"];
        _upgradeCost = Utils::ToInt(row["#cost"]);
    }
    // Purchases are matched by the object's name, not by upgradableId, so renaming the shop object
    // loses its stored purchase. The flag is only raised here, never cleared.
    const std::vector<std::string>* bought = UpgradeData();
    if (bought && std::find(bought->begin(), bought->end(), GetObject().Name()) != bought->end())
        isUpgraded = true;
}

void Upgradable::ApplyDefaultLook() {
    SetActive(_normalState, true);
    SetActive(_upgradedState, false);
    ToggleLabel(false);
}

void Upgradable::ApplyUpgradedLook() {
    if (!isUpgradable)
        return;
    SetActive(_normalState, false);
    SetActive(_upgradedState, true);
    // The deferred call picks the look through isUpgraded, so that flag has to be true already;
    // Init and Upgrade both see to it.
    Utils::WaitFrame(this, [this] { ChangeMaterial(MaterialManager::Mat::DEFAULT); });
}

void Upgradable::HideGameplayObjects() {
    // Checked again because this runs a frame after linking, and play may have begun in between.
    if (!isUpgradable || PlayHasBegun())
        return;
    if (UpgradableLinker* main = _linkedSceneObject.Get())
        main->HideOnScene();
    for (const Ref<UpgradableLinker>& forced : forcedSceneObjects) {
        if (UpgradableLinker* linker = forced.Get())
            linker->HideOnScene();
    }
    GetObject().SetActive(true);
}

void Upgradable::UpgradeLinkedObject() {
    if (!isUpgradable)
        return;
    if (UpgradableLinker* main = _linkedSceneObject.Get())
        main->Upgrade();
    for (const Ref<UpgradableLinker>& forced : forcedSceneObjects) {
        if (UpgradableLinker* linker = forced.Get())
            linker->Upgrade();
    }
}

// The shop pane ----------------------------------------------------------------------

void Upgradable::SetColliders(bool enabled) {
    for (const Ref<BoxCollider2D>& box : _coliders) {
        if (BoxCollider2D* live = box.Get())
            live->SetEnabled(enabled);
    }
}

void Upgradable::ActivateUpgradeMode() {
    // Leaving here keeps the colliders off and the mode flag false, so a bought station ignores
    // clicks and hovering.
    if (!isUpgradable || isUpgraded) {
        ToggleLabel(false);
        return;
    }
    ToggleLabel(true);
    // With no normal look the object would show nothing while for sale, so the upgraded look
    // serves as a preview until the pane closes.
    if (!hasNormalState)
        SetActive(_upgradedState, true);
    EnableOutlines(true);
    SetColliders(true);
    _isUpgradeModeActive = true;
}

void Upgradable::DeactivateUpgradeMode() {
    // Arrows and colliders are dealt with before the early return, so bought stations and
    // placeholders are covered too.
    KillArrows(GetWorld());
    SetColliders(false);
    if (!isUpgradable || isUpgraded) {
        ToggleLabel(false);
        return;
    }
    if (!hasNormalState)
        SetActive(_upgradedState, false);
    ToggleLabel(false);
    EnableOutlines(false);
    _isUpgradeModeActive = false;
}

// Pointer and looks ------------------------------------------------------------------

void Upgradable::MouseUpHandler() {
    if (!_isUpgradeModeActive || !ColliderEnabled())
        return;
    // Upgrade goes through only while this flag is set, so it must be raised before the window or
    // the direct call below. It also stops hovering from changing the material.
    _isBeingServiced = true;
    ChangeMaterial(MaterialManager::Mat::DEFAULT);
    KillArrows(GetWorld());
    UpgradeMenu* menu = upgradeMenu.Get();
    if (!menu) {
        // The window normally sets the handle itself; until then the level's own reference is
        // used, if it really is an UpgradeMenu.
        if (TMLevel* level = TMLevel::InstanceIfAny())
            menu = dynamic_cast<UpgradeMenu*>(level->upgradeMenu.Get());
    }
    if (menu && menu->isVisible)
        return;
    if (!menu) {
        Upgrade();
        return;
    }
    menu->CallMenu(*this);
}

void Upgradable::MouseEnterHandler() {
    if (_isUpgradeModeActive && !_isBeingServiced && ColliderEnabled())
        ChangeMaterial(MaterialManager::Mat::HIGHLIGHT);
}

void Upgradable::MouseExitHandler() {
    if (_isUpgradeModeActive && !_isBeingServiced && ColliderEnabled())
        ChangeMaterial(MaterialManager::Mat::DEFAULT);
}

bool Upgradable::ColliderEnabled() const {
    // Looks at this object's own collider of any kind, not at the box colliders collected in Init.
    auto* collider = GetComponent<Collider2D>();
    return !collider || collider->IsEnabled();
}

Object* Upgradable::ShownLook() const {
    // With hasNormalState false the answer is "Upgraded" even before purchase; with it true, an
    // unsold station gives "Normal" and a bought one "Upgraded".
    bool upgradedShown = !hasNormalState || isUpgraded;
    return GetObject().FindInSubtree(upgradedShown ? kUpgradedLook : kNormalLook, true);
}

void Upgradable::ChangeMaterial(MaterialManager::Mat material) {
    Object* look = ShownLook();
    MaterialManager* materials = look ? MaterialManager::Instance() : nullptr;
    if (!materials)
        return;
    for (SpriteRenderer* renderer : look->GetComponentsInChildren<SpriteRenderer>(false)) {
        if (!materials->IsAdditive(renderer->SharedMaterial().get()))
            renderer->SetSharedMaterial((*materials)[material]);
    }
}

void Upgradable::ToggleLabel(bool state) {
    // Remembered so that OnUpgradeRequested can repeat the choice after the money changes.
    _labelState = state;
    if (!state) {
        SetActive(labelOn, false);
        SetActive(labelOff, false);
        return;
    }
    std::shared_ptr<TMPlayerData> profile = CurrentProfile();
    // An exact match counts as affordable: 100 money against a cost of 100 shows labelOn, 99 shows
    // labelOff.
    bool affordable = profile && profile->money >= _upgradeCost;
    SetActive(labelOff, !affordable);
    SetActive(labelOn, affordable);
}

void Upgradable::EnableOutlines(bool state) {
    SetActive(outlinesContainer, state);
}

void Upgradable::KillArrows(World& world) {
    // Arrows are gathered first and destroyed after the walk, so the object tree doesn't change
    // while it is being walked.
    std::vector<Object*> arrows;
    world.Walk([&](Object& object) {
        if (ClassNames::FindEnabled(object, "HintArrow"))
            arrows.push_back(&object);
        return true;
    });
    for (Object* arrow : arrows)
        world.Destroy(*arrow);
}

// Buying -----------------------------------------------------------------------------

void Upgradable::Upgrade() {
    // Raised before the serviced check, so labels refresh even when the request buys nothing.
    OnUpgrade.Raise();
    if (!_isBeingServiced)
        return;
    // Has to come before isUpgraded is set: for a bought station this call returns early and would
    // leave the outline showing and the mode flag on.
    DeactivateUpgradeMode();
    isUpgraded = true;
    ApplyUpgradedLook();
    if (UpgradableLinker* main = _linkedSceneObject.Get())
        main->EnableBonuses(true);
    for (const Ref<UpgradableLinker>& forced : forcedSceneObjects) {
        if (UpgradableLinker* linker = forced.Get())
            linker->EnableBonuses(true);
    }
    if (std::vector<std::string>* bought = UpgradeData()) {
        const std::string& name = GetObject().Name();
        // A name already in the list is neither added again nor announced through OnUpgradeName,
        // yet the profile is still saved below.
        if (std::find(bought->begin(), bought->end(), name) == bought->end()) {
            bought->push_back(name);
            OnUpgradeName.Raise(upgradableId);
        }
    }
    if (PlayerProfile* profiles = PlayerProfile::InstanceIfAny())
        profiles->SaveProfile();
}

void Upgradable::OnMenuEnd() {
    _isBeingServiced = false;
    ChangeMaterial(MaterialManager::Mat::DEFAULT);
}

// Price labels -----------------------------------------------------------------------

void UpgradableLabel::Describe(Schema<UpgradableLabel>& schema) {
    schema.Field("upgradable", &UpgradableLabel::upgradable)
        .Field("offset", &UpgradableLabel::offset)
        .Field("priceText", &UpgradableLabel::priceText);
}

// Places the label and sets its price as soon as it is switched on, without waiting for the next
// late update.
void UpgradableLabel::OnEnable() {
    Follow();
}

void UpgradableLabel::OnLateUpdate() {
    Follow();
}

void UpgradableLabel::Follow() {
    Upgradable* shop = upgradable.Get();
    if (!shop)
        return;
    // Without a set text the label searches its own subtree, and it does so on each call, so a
    // text added later is picked up.
    Text* price = priceText ? priceText.Get() : GetObject().GetComponentInChildren<Text>(true);
    if (price)
        price->SetText(std::to_string(shop->GetCost()));
    auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    // Both anchors get this one point, which pins the label to the shop object's place on the
    // canvas instead of stretching it.
    Vec2 anchor =
        BubbleCanvas::WorldToCanvasAnchor(GetWorld(), Vec2(shop->GetObject().WorldPosition()) + offset);
    // Anchors are written only when they differ, so a label over a still object isn't touched
    // every frame.
    if (rect->AnchorMin() != anchor || rect->AnchorMax() != anchor)
        rect->SetAnchors(anchor, anchor);
}

}  // namespace nk
