/*
 * Draws tray entries and reports taps on them. Whoever changes a slot's entry sets itemId first
 * and then calls UpdateSlot to bring the picture in line. The view class drives a row of slots,
 * either as a whole from parallel id and grey lists or one slot at a time. Init has to run first,
 * because UpdateSlot does nothing until the image reference is set.
 */
#include "level/products/InventorySlot.h"

#include "ui/icons/IconManager.h"

#include "engine/widgets/Image.h"

namespace nk {

void InventorySlot::Describe(Schema<InventorySlot>& schema) {
    schema.Field("itemId", &InventorySlot::itemId).Handler("OnClick", &InventorySlot::OnClick);
}

std::string_view InventorySlot::IconOf(std::string_view entry) {
    // "tea:2" gives "tea"; without a colon, find returns npos and substr keeps the whole text. The
    // result points into the entry and must not outlive it.
    return entry.substr(0, entry.find(':'));
}

void InventorySlot::Init(const std::string& id) {
    itemId = id;
    _image = Ref<UiImage>(GetComponent<UiImage>());
}

void InventorySlot::UpdateSlot(bool forceGray) {
    UiImage* image = _image.Get();
    if (!image)
        return;
    // Starting from white each time clears the grey left by an earlier preview in the same slot.
    Color color = Color::White();
    if (forceGray)
        color.a = kGreyAlpha;
    image->SetColor(color);
    if (itemId.empty()) {
        image->SetEnabled(false);
        return;
    }
    image->SetEnabled(true);
    if (IconManager* icons = IconManager::Instance())
        icons->LoadSprite(image, IconOf(itemId));
}

UiImage* InventorySlot::Image() const {
    return _image.Get();
}

void InventorySlot::SetActive(bool value) {
    GetObject().SetActive(value);
}

void InventorySlot::OnClick() {
    // Read once: a listener may redraw the tray, and with it this slot, before the next runs.
    const std::string id = itemId;
    if (id.empty())
        return;
    OnClickEv.Raise(this, id);
}

namespace ui {

void Inventory::Describe(Schema<Inventory>& schema) {
    schema.Field("slots", &Inventory::slots).Field("background", &Inventory::background);
}

void Inventory::Init() {
    for (const Ref<InventorySlot>& slot : slots) {
        // This finds the image but redraws nothing; the picture changes at the next refresh.
        if (InventorySlot* live = slot.Get())
            live->Init("");
    }
}

InventorySlot* Inventory::Item(size_t i) const {
    return i < slots.size() ? slots[i].Get() : nullptr;
}

void Inventory::Refresh(const std::vector<std::string>& ids, const std::vector<bool>& forceGrays) {
    // The loop runs over the slots, so with five slots and three ids, slots 3 and 4 are emptied
    // and hidden.
    for (size_t i = 0; i < slots.size(); ++i) {
        InventorySlot* slot = slots[i].Get();
        if (!slot)
            continue;
        bool shown = i < ids.size();
        slot->itemId = shown ? ids[i] : std::string();
        slot->UpdateSlot(shown && i < forceGrays.size() && forceGrays[i]);
    }
}

void Inventory::Refresh() {
    for (const Ref<InventorySlot>& slot : slots) {
        if (InventorySlot* live = slot.Get())
            live->UpdateSlot(false);
    }
}

InventorySlot* Inventory::FirstFree() const {
    for (const Ref<InventorySlot>& slot : slots) {
        if (InventorySlot* live = slot.Get(); live && live->IsEmpty())
            return live;
    }
    return nullptr;
}

void Inventory::Add(const std::string& id) {
    // When no slot is free, the id is not shown.
    if (InventorySlot* slot = FirstFree()) {
        slot->itemId = id;
        slot->UpdateSlot(false);
    }
}

void Inventory::Add(const std::string& id, const std::string&) {
    if (InventorySlot* slot = FirstFree()) {
        slot->itemId = id;
        slot->UpdateSlot(true);
    }
}

void Inventory::Remove(size_t i) {
    if (InventorySlot* slot = Item(i)) {
        // Later slots do not move up: removing slot 1 from A, B, C leaves a gap, and a following
        // Add of D gives A, D, C.
        slot->itemId.clear();
        slot->UpdateSlot(false);
    }
}

void Inventory::Remove(const std::string& id) {
    for (const Ref<InventorySlot>& slot : slots) {
        InventorySlot* live = slot.Get();
        if (live && live->itemId == id) {
            live->itemId.clear();
            live->UpdateSlot(false);
            return;
        }
    }
}

}  // namespace ui

}  // namespace nk
