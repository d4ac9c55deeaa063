/*
 * Keeps a slot's item id and its sprite in step, and answers the pointer while the level runs its
 * Edit timeline. SetItem and NoItem fill a slot once, guarded by _isSet, while ChangeItem and
 * ForceNoItem neither read nor change that flag. A named item goes through ShowItem, which derives
 * the icon name from the sprite now shown, loads the icon and then refreshes the sprite changer. A
 * click measures the slot's screen side again before it hands the slot to the menu.
 */
#include "level/products/SlotItem.h"

#include "level/core/TMLevel.h"
#include "level/products/MenuMenuManager.h"
#include "level/products/SlotCompanions.h"
#include "ui/effects/MaterialManager.h"
#include "ui/icons/IconManager.h"

#include "framework/startup/TMInitManager.h"
#include "framework/utils/Utils.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace nk {

namespace {

constexpr std::string_view kRawSuffix = "_raw";
constexpr std::string_view kBagSuffix = "_bag";
/// Real seconds the choice menu's sparkles stay on a slot.
constexpr double kParticleSeconds = 1;
/// Viewport x below which a slot counts as lying on the left.
constexpr float kScreenMiddle = 0.5f;

bool InEditTimeline() {
    TMLevel* level = TMLevel::InstanceIfAny();
    return level && level->currentTimelineType == TimelineType::Edit;
}

void SetMaterial(SpriteRenderer* renderer, MaterialManager::Mat kind) {
    MaterialManager* materials = MaterialManager::Instance();
    if (renderer && materials)
        renderer->SetSharedMaterial((*materials)[kind]);
}

/// Whether the object lies in the left half of the main camera's view; `otherwise` without a camera.
bool LiesLeft(const Object& object, bool otherwise) {
    Camera* camera = Camera::Main();
    // The bound is strict: a viewport x of 0.49 counts as left, 0.5 as right.
    return camera ? camera->WorldToViewport(Vec2(object.WorldPosition())).x < kScreenMiddle : otherwise;
}

}  // namespace

void SlotItem::Describe(Schema<SlotItem>& schema) {
    schema.Field("spriteRenderer", &SlotItem::spriteRenderer)
        .Field("itemId", &SlotItem::itemId)
        .Field("disableParentColider", &SlotItem::disableParentColider)
        .Field("itemToSelect", &SlotItem::itemToSelect)
        .Field("category", &SlotItem::category)
        .Field("group", &SlotItem::group)
        .Field("mainGroupItem", &SlotItem::mainGroupItem)
        .Field("forceHideOnScene", &SlotItem::forceHideOnScene)
        .Field("forceEquals", &SlotItem::forceEquals)
        .Field("stagesCount", &SlotItem::stagesCount)
        .Field("bonuses", &SlotItem::bonuses);
}

// The current sprite is tested before the item, so "_raw" wins over "_bag": "tea_bag" on a slot
// showing "cup_raw" gives "tea_bag_raw", while on a slot showing "cup" it gives "tea".
std::string SlotItem::IconName(std::string_view item, std::string_view currentSprite) {
    if (currentSprite.ends_with(kRawSuffix))
        return std::string(item) + std::string(kRawSuffix);
    if (item.ends_with(kBagSuffix))
        return std::string(item.substr(0, item.find(kBagSuffix)));
    return std::string(item);
}

void SlotItem::OnStart() {
    _slotSpritChanger = Ref<SlotSpriteChanger>(GetComponent<SlotSpriteChanger>());
    _isOnLeftSide = LiesLeft(GetObject(), _isOnLeftSide);
}

SpriteRenderer* SlotItem::Renderer() const {
    if (SpriteRenderer* renderer = spriteRenderer.Get())
        return renderer;
    return GetComponent<SpriteRenderer>();
}

void SlotItem::LoadIcon(std::string_view icon) {
    SpriteRenderer* renderer = Renderer();
    if (!renderer)
        return;
    if (IconManager* icons = IconManager::Instance())
        icons->LoadSprite(renderer, icon);
}

void SlotItem::UpdateSpriteChanger() {
    SlotSpriteChanger* changer = _slotSpritChanger.Get();
    // The cached handle is empty until OnStart has run, so a slot filled earlier looks the
    // component up here.
    if (!changer)
        changer = GetComponent<SlotSpriteChanger>();
    if (changer)
        changer->UpdateSprites();
}

void SlotItem::ShowItem(std::string_view item) {
    SpriteRenderer* renderer = Renderer();
    // The name of the old sprite decides the "_raw" suffix, so it has to be read before LoadIcon
    // asks for a new sprite.
    LoadIcon(IconName(item, renderer ? renderer->SpriteName() : std::string_view()));
    UpdateSpriteChanger();
}

void SlotItem::SetItem(std::string_view itemName) {
    if (itemName.empty() || _isSet)
        return;
    // Set before the "disabled" test, so a slot marked as disabled also refuses later SetItem and
    // NoItem calls.
    _isSet = true;
    if (itemName == kDisabledItem)
        return;
    itemId = std::string(itemName);
    ShowItem(itemId);
}

void SlotItem::ChangeItem(std::string_view name, bool disable) {
    if (name == kDisabledItem) {
        itemId.clear();
        GetObject().SetActive(false);
        return;
    }
    itemId = std::string(name);
    GetObject().SetActive(true);
    if (SpriteRenderer* renderer = Renderer())
        renderer->SetEnabled(true);
    ShowItem(itemId);
    // The item and its icon request stay in place; the object is just inactive again.
    if (disable)
        GetObject().SetActive(false);
}

// Leaves _isSet alone: a slot that was not yet set can still be filled by SetItem afterwards.
void SlotItem::ForceNoItem() {
    itemId.clear();
    if (SpriteRenderer* renderer = Renderer())
        renderer->SetSprite(nullptr);
}

void SlotItem::NoItem() {
    if (_isSet)
        return;
    _isSet = true;
    ForceNoItem();
}

void SlotItem::Select() {
    _isSelected = true;
    SetMaterial(Renderer(), MaterialManager::Mat::BLINKING);
}

void SlotItem::Deselect() {
    _isSelected = false;
    SetMaterial(Renderer(), MaterialManager::Mat::DEFAULT);
}

bool SlotItem::ContainsBonus(std::string_view bonus) const {
    // Searching an empty text for an empty word would succeed at position 0; the first test makes
    // slots without bonuses answer false in that case too.
    return !bonuses.empty() && bonuses.find(bonus) != std::string::npos;
}

void SlotItem::KillParticles(Object& go) {
    // The handle, not the reference, is captured, because the object may be destroyed by something
    // else before the delay ends.
    Ref<Object> target(go);
    Utils::DelayedCall(
        this, kParticleSeconds,
        [target] {
            if (Object* object = target.Get())
                object->GetWorld().Destroy(*object);
        },
        true);
}

void SlotItem::OnPointerEnter(const PointerEvent&) {
    // A selected slot keeps its blinking material: without the _isSelected test, moving the
    // pointer over it would replace the blinking, and OnPointerExit would reset it to the default.
    if (InEditTimeline() && !_isSelected)
        SetMaterial(Renderer(), MaterialManager::Mat::HIGHLIGHT);
}

void SlotItem::OnPointerExit(const PointerEvent&) {
    if (InEditTimeline() && !_isSelected)
        SetMaterial(Renderer(), MaterialManager::Mat::DEFAULT);
}

void SlotItem::OnPointerClick(const PointerEvent&) {
    if (!InEditTimeline() || TMInitManager::codeRev == 1)
        return;
    // A click on UI that covers the slot must not open the slot's menu as well. Without an input
    // system this test is passed over and the click counts.
    if (InputSystem* input = InputSystem::Find(GetWorld()); input && input->IsPointerOverUI())
        return;
    // Measured again: when the slot started, the camera of the screen before may still have been the main
    // one.
    _isOnLeftSide = LiesLeft(GetObject(), _isOnLeftSide);
    if (MenuMenuManager* menu = menuMenuManager.Get())
        menu->CallMenu(*this);
}

void SlotItemSpecial::Describe(Schema<SlotItemSpecial>& schema) {
    schema.Field("forcedItem", &SlotItemSpecial::forcedItem);
}

void SlotItemSpecial::OnEnable() {
    // An empty forcedItem clears the item but leaves the sprite as it is. The name goes straight
    // to LoadIcon, without the "_raw" and "_bag" handling of IconName and without a sprite changer
    // update.
    itemId = forcedItem;
    if (!forcedItem.empty())
        LoadIcon(forcedItem);
}

}  // namespace nk
