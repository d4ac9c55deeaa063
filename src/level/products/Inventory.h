#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class InventorySlot;

/// Raised with the number of carried items after the change and the item concerned.
using InventoryHandler = Event<int, const std::string&>;

/// The items a character carries, in the order they were added (duplicates allowed).
/// For the heroine it is what the HUD tray shows; a customer's list also holds what it
/// ordered. The list has no limit of its own: the actions that pick items for the
/// heroine add only while her count is below the level's tray size.
///
/// On the heroine (a playable character) it also listens to taps on the tray: tapping a
/// carried item drops it.
class Inventory : public Component {
public:
    static constexpr const char* kRemoveSound = "RemoveItem";

    static void Describe(Schema<Inventory>& schema);

    /// An item was added (AddItem of one item, AddCompound).
    static inline InventoryHandler OnItemAdd;
    /// The player dropped an item from the tray.
    static inline InventoryHandler OnItemRemove;
    /// An item was handed over or used up (RemoveItem), also when it was not carried.
    static inline InventoryHandler OnItemDeliver;

    std::vector<std::string> items;

    /// Appends the item, rebuilds the tray and raises OnItemAdd.
    void AddItem(const std::string& item);
    /// Appends every id, without event or tray rebuild (a customer's order).
    void AddItem(const std::vector<std::string>& ids);
    /// Removes the first occurrence of the item (nothing when it is not carried), raises
    /// OnItemDeliver in either case, then rebuilds the tray.
    void RemoveItem(std::string_view item);
    /// Rebuilds the tray and raises OnItemAdd without adding anything.
    void AddCompound(const std::string& item);

    /// The live list, not a copy.
    std::vector<std::string>& GetItems() { return items; }
    const std::vector<std::string>& GetItems() const { return items; }
    bool IsItemExists(std::string_view itemId) const;
    int Count() const { return int(items.size()); }
    int GetCapacity() const { return Count(); }
    /// The item at `index`; "" out of range.
    const std::string& Item(size_t index) const;
    /// Replaces the item at `index` (nothing out of range) and writes the id into that
    /// slot of every HUD layout's tray.
    void SetItem(size_t index, const std::string& id);

    /// Changes without events or tray rebuild.
    void Add(const std::string& id) { items.push_back(id); }
    void RemoveAt(size_t index);
    void Clear() { items.clear(); }

    /// The heroine's answer to a tray tap: outside the scripted tutorial, drops the first
    /// occurrence of a carried `itemId`, raises OnItemRemove, rebuilds the tray and plays
    /// "RemoveItem". Nothing for an id that is not carried (a preview or a stale slot).
    void DropFromTray(const std::string& itemId);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnSlotClicked(InventorySlot* sender, const std::string& itemId);
    static void RefreshTray();

    bool _listensToTray = false;
};

}  // namespace nk
