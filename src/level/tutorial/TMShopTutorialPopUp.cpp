/*
 * Locks the shop through colliders and buttons instead of blocked stations, and lets the upgrade
 * mode event close the window. The base class's Show and Hide drive these overrides, which do not
 * call the base versions, so usableToClick plays no part here. The slots are locked at once, while
 * the HUD part is handed over to run when the HUD is loaded; EnableObjects releases whatever the
 * two lists hold.
 */
#include "level/tutorial/TMShopTutorialPopUp.h"

#include "level/core/TMLevel.h"
#include "level/products/SlotItem.h"

#include "engine/input/Collider2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "framework/scenes/BaseSceneManager.h"
#include "ui/hud/HUD.h"

namespace nk {

namespace {

/// The slot's own 2D collider, else the first one among its children.
Collider2D* SlotCollider(SlotItem& slot) {
    if (Collider2D* own = slot.GetComponent<Collider2D>())
        return own;
    return slot.GetObject().GetComponentInChildren<Collider2D>(true);
}

}  // namespace

void TMShopTutorialPopUp::Describe(Schema<TMShopTutorialPopUp>& /*schema*/) {}

void TMShopTutorialPopUp::SubscribeToEvent() {
    TMLevel::OnUpgradeMode.UnsubscribeAll(this);
    TMLevel::OnUpgradeMode.Subscribe(this, [this] { Hide(); });
}

void TMShopTutorialPopUp::UnsubscribeFromEvent() {
    TMLevel::OnUpgradeMode.UnsubscribeAll(this);
}

void TMShopTutorialPopUp::DisableObjects() {
    _slotItems.clear();
    for (SlotItem* slot : GetWorld().FindAll<SlotItem>()) {
        _slotItems.emplace_back(slot);
        if (Collider2D* collider = SlotCollider(*slot))
            collider->SetEnabled(false);
    }
    // The HUD may load after the window has closed or gone. Locking then would leave the Play
    // buttons off with no later EnableObjects to release them, hence the handle and the IsShown
    // test. The test already passes during Show, which sets the flag before it calls
    // DisableObjects.
    Ref<TMShopTutorialPopUp> self(this);
    auto lock = [self] {
        if (TMShopTutorialPopUp* popup = self.Get(); popup && popup->IsShown())
            popup->LockHud();
    };
    if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
        scenes->DoWhenHUDLoaded(lock);
    else
        lock();
}

void TMShopTutorialPopUp::LockHud() {
    HUD* hud = HUD::Instance();
    if (!hud)
        return;
    _playButtons.clear();
    // All three layouts are collected, so a change of layout while the window shows does not bring
    // up a working Play button.
    for (HUD::HudElements* layout : {&hud->horizontal, &hud->vertical, &hud->verticalNarrow}) {
        if (Button* play = layout->playButton.Get())
            _playButtons.emplace_back(play);
    }
    // Beside the pane buttons it explains, when the layout groups them.
    if (ToggleGroup* toggles = hud->CurrentHUD().toggles.Get()) {
        GetObject().SetParent(&toggles->GetObject(), false);
        if (RectTransform* rect = GetComponent<RectTransform>())
            rect->SetAnchoredPosition(Vec2(0));
        else
            GetObject().SetLocalPosition(Vec3(0));
    }
    for (const Ref<Button>& entry : _playButtons) {
        if (Button* play = entry.Get())
            play->SetInteractable(false);
    }
}

// Slots and buttons destroyed meanwhile give null and are skipped; emptying both lists makes a
// second call change nothing.
void TMShopTutorialPopUp::EnableObjects() {
    for (const Ref<SlotItem>& entry : _slotItems) {
        if (SlotItem* slot = entry.Get()) {
            if (Collider2D* collider = SlotCollider(*slot))
                collider->SetEnabled(true);
        }
    }
    _slotItems.clear();
    for (const Ref<Button>& entry : _playButtons) {
        if (Button* play = entry.Get())
            play->SetInteractable(true);
    }
    _playButtons.clear();
}

}  // namespace nk
