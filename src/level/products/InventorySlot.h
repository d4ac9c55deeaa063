#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class UiImage;

/// One place of the HUD tray: it shows a carried item, a partly built product or a
/// greyed preview of what a queued step will produce. Its button calls OnClick.
///
/// An entry is an item id, or a preview id "icon:number"; the icon shown is the part
/// before the first ":".
class InventorySlot : public Component {
public:
    /// Colour of a greyed entry: white at half opacity.
    static constexpr float kGreyAlpha = 0.5f;

    static void Describe(Schema<InventorySlot>& schema);

    /// Raised by a tap on a slot that shows an entry, with the slot and the entry it
    /// showed when tapped. Listeners must use that id, not the slot's current one: an
    /// earlier listener may already have redrawn the tray. A free slot raises nothing.
    static inline Event<InventorySlot*, const std::string&> OnClickEv;

    /// The entry shown; empty when the slot is free.
    std::string itemId;

    /// The icon name of an entry: its text before the first ":".
    static std::string_view IconOf(std::string_view entry);

    /// Takes the entry and the image on the slot's own object.
    void Init(const std::string& id);
    /// Redraws: nothing without an image; white, or half-transparent white when
    /// `forceGray`; a free slot hides its image, otherwise the entry's icon is loaded
    /// through the icon manager.
    void UpdateSlot(bool forceGray);
    /// Shows or hides the slot's object.
    void SetActive(bool value);
    bool IsEmpty() const { return itemId.empty(); }
    /// The button's call: raises OnClickEv with the entry shown now, once; nothing when free.
    void OnClick();

    /// The slot's icon image, once Init has found it.
    UiImage* Image() const;

private:
    Ref<UiImage> _image;
};

namespace ui {

/// The tray view of one HUD layout: its slots in display order and its background. The
/// HUD holds one per layout, initialises it when a level starts and shows as many slots
/// as the level's tray size.
class Inventory {
public:
    static void Describe(Schema<Inventory>& schema);

    std::vector<Ref<InventorySlot>> slots;
    Ref<UiImage> background;

    /// Every slot takes the empty entry and the image on its own object.
    void Init();
    /// Slot i, or null when there is no such slot or it is gone.
    InventorySlot* Item(size_t i) const;
    /// Slot i takes ids[i], greyed when forceGrays[i] (a missing flag is not grey); the
    /// slots beyond the ids are freed. Entries beyond the slots are not shown.
    void Refresh(const std::vector<std::string>& ids, const std::vector<bool>& forceGrays);
    /// Redraws every slot, none greyed.
    void Refresh();
    /// Puts the id into the first free slot and redraws it; greyed in the second form.
    void Add(const std::string& id);
    void Add(const std::string& id, const std::string& imageId);
    /// Frees slot i, or the first slot showing the id.
    void Remove(size_t i);
    void Remove(const std::string& id);
    size_t Length() const { return slots.size(); }

private:
    InventorySlot* FirstFree() const;
};

}  // namespace ui

}  // namespace nk
