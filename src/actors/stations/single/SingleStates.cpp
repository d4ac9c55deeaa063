/*
 * Keeps two kinds of station in step with what characters do at them: one whose single item can be
 * taken and returned, and one that swaps its look while someone works there. The first goes from a
 * click, which sets _clickPending, to either PickItem, which sets _taken and hides the object, or
 * OnUpdate, which reopens it for clicks; a removal from the tray reverses PickItem. The second
 * undoes in OnDestroy what OnStart switched.
 */
#include "actors/stations/single/SingleStates.h"

#include "actors/actions/Action.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/stations/Usable.h"
#include "actors/stations/restock/Flights.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "level/products/SlotItem.h"
#include "level/upgrades/UpgradableLinker.h"
#include "ui/effects/ImageMover.h"

#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace nk {

// One single item -------------------------------------------------------------

void StatePickOnce::OnStart() {
    UsableState::OnStart();
    // The subscription runs until OnDestroy, not until PickItem deactivates the object, so a
    // removal can still reach the hidden station and bring it back.
    Inventory::OnItemRemove.Subscribe(this, &StatePickOnce::OnItemRemove);
}

void StatePickOnce::OnDestroy() {
    Inventory::OnItemRemove.Unsubscribe(this, &StatePickOnce::OnItemRemove);
}

std::string StatePickOnce::ItemId() const {
    Usable* usable = GetUsable();
    SlotItem* slot = usable ? usable->GetUsableSlotItem() : nullptr;
    return slot ? slot->itemId : std::string();
}

void StatePickOnce::EnableCollider(bool enabled) {
    if (Collider2D* collider = GetObject().GetComponentInChildren<Collider2D>(true))
        collider->SetEnabled(enabled);
}

void StatePickOnce::MouseUpHandler() {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (isBlocked || !level || level->currentTimelineType != TimelineType::Gameplay || level->isPaused)
        return;
    Object* heroine = GetWorld().FindByName(level->playableCharacter);
    Inventory* tray = heroine ? heroine->GetComponent<Inventory>() : nullptr;
    // With a full tray the collider stays on and no pending click is noted, yet the base handler
    // still runs. With a traySize of 3, a tray of 2 passes and a tray of 3 does not.
    if (tray && tray->Count() < level->traySize) {
        EnableCollider(false);
        _clickPending = true;
    }
    UsableState::MouseUpHandler();
}

void StatePickOnce::OnUpdate() {
    // A request that left every chain without taking the item (refused, cancelled, never
    // queued) gives the item back to the player's clicks.
    if (_clickPending && !Controllable::AnyHasActionForUsable(GetWorld(), GetUsable())) {
        _clickPending = false;
        EnableCollider(true);
    }
}

void StatePickOnce::PickItem() {
    TMLevel* level = TMLevel::InstanceIfAny();
    Object* heroine = level ? GetWorld().FindByName(level->playableCharacter) : nullptr;
    Inventory* tray = heroine ? heroine->GetComponent<Inventory>() : nullptr;
    // The item has to be in the tray before this is called; otherwise the station stays visible
    // and only the base handler runs.
    if (tray && tray->IsItemExists(ItemId())) {
        _clickPending = false;
        _taken = true;
        GetObject().SetActive(false);
    }
    UsableState::PickItem();
}

void StatePickOnce::OnItemRemove(int itemsCount, const std::string& itemId) {
    // Without the _taken test, dropping an equal id while this station still shows its own item
    // would replay the return.
    if (!_taken || itemId != ItemId())
        return;
    _taken = false;
    GetObject().SetActive(true);
    EnableCollider(true);
    Object* item = GetObject().FindChild(kItemChild);
    SpriteRenderer* renderer = item ? item->GetComponent<SpriteRenderer>() : nullptr;
    if (!renderer)
        return;
    renderer->SetEnabled(false);
    // The callback may run after the renderer is gone, so it holds a Ref and tests it.
    Ref<SpriteRenderer> shown(renderer);
    ImageMover::FlyFromTray(itemsCount, *item, itemId, [shown] {
        if (SpriteRenderer* back = shown.Get())
            back->SetEnabled(true);
    });
}

// Work and release ------------------------------------------------------------

void StateWorkAndRelease::OnStart() {
    StateWorking::OnStart();
    Usable* usable = GetUsable();
    UpgradableLinker* linker = GetComponent<UpgradableLinker>();
    if (!usable || !linker)
        return;
    Object* looks = GetObject().FindChild(linker->isUpgraded ? UpgradableLinker::kUpgradedPath
                                                             : UpgradableLinker::kNormalPath);
    if (!looks)
        return;
    for (size_t i = 0; i < looks->ChildCount(); ++i) {
        Object* child = looks->Child(i);
        if (child->Name() == "closed")
            closededState = Ref<Object>(child);
        else if (child->Name() == "open")
            openedState = Ref<Object>(child);
    }
    // Both looks must be found before either is switched; hiding a lone "open" child would leave
    // no look at all.
    if (closededState && openedState) {
        openedState->SetActive(false);
        closededState->SetActive(true);
    }
}

void StateWorkAndRelease::OnDestroy() {
    if (closededState && openedState) {
        openedState->SetActive(true);
        closededState->SetActive(false);
    }
}

void StateWorkAndRelease::OnActionTimeout(Action* action) {
    if (Character* character = action ? action->GetCharacter() : nullptr)
        character->ReleaseNodes();
    StateWorking::OnActionTimeout(action);
}

}  // namespace nk
