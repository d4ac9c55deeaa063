/*
 * Keeps a character's carried ids in a vector and connects changes to the tray and to static
 * events. The notifying methods edit the list before they rebuild the tray, because the rebuild
 * reads the list again. Taps travel the other way: a playable character subscribes to slot clicks
 * on start, and a tapped id is dropped from its list.
 */
#include "level/products/Inventory.h"

#include "actors/characters/Character.h"
#include "level/core/TMLevel.h"
#include "level/products/InventorySlot.h"
#include "level/products/ItemActionVisualisationManager.h"
#include "ui/hud/HUD.h"

#include "framework/sound/SoundManager.h"

#include <algorithm>

namespace nk {

void Inventory::Describe(Schema<Inventory>& schema) {
    schema.Field("items", &Inventory::items);
}

void Inventory::OnStart() {
    Character* character = GetComponent<Character>();
    // Other characters, such as customers, must not lose items when the player taps the tray.
    if (!character || character->characterType != Character::CharacterType::playable)
        return;
    InventorySlot::OnClickEv.Subscribe(this, &Inventory::OnSlotClicked);
    _listensToTray = true;
}

void Inventory::OnDestroy() {
    // The flag is set only when OnStart subscribed, so an inventory that did not listen has
    // nothing to undo.
    if (_listensToTray)
        InventorySlot::OnClickEv.Unsubscribe(this, &Inventory::OnSlotClicked);
    _listensToTray = false;
}

void Inventory::RefreshTray() {
    if (ItemActionVisualisationManager* tray = ItemActionVisualisationManager::Instance())
        tray->Refresh();
}

void Inventory::AddItem(const std::string& item) {
    items.push_back(item);
    RefreshTray();
    OnItemAdd.Raise(Count(), item);
}

void Inventory::AddItem(const std::vector<std::string>& ids) {
    items.insert(items.end(), ids.begin(), ids.end());
}

void Inventory::RemoveItem(std::string_view item) {
    auto found = std::find(items.begin(), items.end(), item);
    // Copied before the erase, since the view may point into the very string being removed and the
    // event needs the text afterwards.
    std::string id(item);
    if (found != items.end())
        items.erase(found);
    OnItemDeliver.Raise(Count(), id);
    RefreshTray();
}

void Inventory::AddCompound(const std::string& item) {
    RefreshTray();
    OnItemAdd.Raise(Count(), item);
}

bool Inventory::IsItemExists(std::string_view itemId) const {
    return std::find(items.begin(), items.end(), itemId) != items.end();
}

const std::string& Inventory::Item(size_t index) const {
    // Static, so the returned reference stays valid for an index out of range.
    static const std::string none;
    return index < items.size() ? items[index] : none;
}

void Inventory::SetItem(size_t index, const std::string& id) {
    if (index >= items.size())
        return;
    items[index] = id;
    HUD* hud = HUD::Instance();
    if (!hud)
        return;
    for (HudLayout layout : HUD::kLayouts) {
        // The list index serves as the slot index because the tray places carried items ahead of
        // the previews.
        if (InventorySlot* slot = hud->Layout(layout).inventory.Item(index)) {
            slot->itemId = id;
            slot->UpdateSlot(false);
        }
    }
}

void Inventory::RemoveAt(size_t index) {
    if (index < items.size())
        items.erase(items.begin() + std::ptrdiff_t(index));
}

void Inventory::OnSlotClicked(InventorySlot*, const std::string& itemId) {
    DropFromTray(itemId);
}

void Inventory::DropFromTray(const std::string& itemId) {
    if (TMLevel::IsTutorialRunning())
        return;
    auto found = std::find(items.begin(), items.end(), itemId);
    if (found == items.end())
        return;
    items.erase(found);
    OnItemRemove.Raise(Count(), itemId);
    RefreshTray();
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(kRemoveSound);
}

}  // namespace nk
