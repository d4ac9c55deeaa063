#pragma once

#include "framework/core/Sheet.h"

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nk {

class MenuChoiceMenu;
class Object;
class SlotItem;
class TMPlayerData;

/// For each product category, the item ids customers may order, in order and without
/// repeats. The combination category is "combi".
using ProductPossibilities = std::map<std::string, std::vector<std::string>, std::less<>>;

/// The product menu of the pre-level shop. It collects the level's product slots and
/// groups them, fills them from the profile's saved menu or from the chapter's item
/// table, applies the choices made in the choice menu, saves them in the profile when
/// editing ends and turns the slots into the level's possibilities.
///
/// The level controller keeps one, on its own object, for the life of the level and
/// calls Init once, after the chapter's item table is loaded and the level's disabled
/// objects are switched off.
///
/// Slots with the empty group are chosen one by one; slots sharing a group are set
/// together by one choice, their items being the parts of the group's products. Slots
/// that are inactive direct children of a layout row when Init runs are the level's
/// disabled slots: listed, never shown, never offered.
class MenuMenuManager : public Component {
public:
    static constexpr std::string_view kCombiCategory = "combi";
    static constexpr std::string_view kCombiSuffix = "_combi";
    static constexpr const char* kLeftMenuTemplate = "Prefabs/Other/ChoiceMenuLeft";
    static constexpr const char* kRightMenuTemplate = "Prefabs/Other/ChoiceMenuRight";

    /// What the menu reads from the rest of the game. DefaultSources() takes them from the
    /// managers, the current profile and the level controller.
    struct Sources {
        /// The chapter's item table.
        Sheet itemTable;
        /// The balance workbook's compound keys, in key order.
        std::vector<std::string> compoundKeys;
        /// The current profile, or none.
        std::shared_ptr<TMPlayerData> profile;
        /// The chapter, which numbers the profile's location record.
        int chapter = 0;
        /// Receives the possibilities.
        std::function<void(const ProductPossibilities&)> setPossibilities;
        /// Asks the profile store to save.
        std::function<void()> saveProfile;
    };
    static Sources DefaultSources();

    /// Slots in groups, the groups and their slots in the order they were added.
    using SlotGroup = std::pair<std::string, std::vector<Ref<SlotItem>>>;

    std::vector<SlotGroup> groupChangableDict;
    /// The choice menu opened last, or none.
    Ref<MenuChoiceMenu> menuChoiceMenu;
    /// Whether the slots are shown in the edit view.
    bool slotItemsState = true;

    /// Collects the active slots of the loaded scenes, then the slots under active
    /// layout rows that are not among them (the disabled ones), groups them, finds the
    /// objects choices may hide and fills the slots.
    void Init();
    void Init(Sources sources);

    /// Shows (true) or hides the slots of the edit view; disabled slots stay hidden.
    void SwitchSlotItemsState(bool newState);
    /// Gives the slots their play look.
    void SwitchSlotItemsToGameplayMode();
    /// Opens the choice menu for a clicked slot, closing the one open before.
    void CallMenu(SlotItem& changable);
    /// A new choice menu beside the slot, under the scene's HUD object; null when its
    /// template is missing.
    MenuChoiceMenu* SpawnChoiceMenu(SlotItem& changable);
    /// Deselects the slots of the open choice; nothing without one.
    void EndMenu();
    /// Applies one choice: `item` the choice's items joined by "_", `slot` the names of
    /// the group's slots they go to, `disable` the names of objects whose slot sprite the
    /// choice hides, and the linked slots and their items. Disabled slots stay hidden.
    void ChangeItem(SlotItem& changable, std::string_view item, std::string_view slot,
                    std::string_view disable, std::string_view linkedSlot, std::string_view linkedItem);
    /// Saves the choices in the profile, closes the choice menu and hands the
    /// possibilities to the level.
    void EndEdition();
    /// Computes the possibilities (destroying the slots left without an item) and hands
    /// them to the level.
    void SetPossibilities();
    /// The possibilities as SetPossibilities computes them, without its side effects.
    ProductPossibilities ComputePossibilities() const;
    /// Gives every slot under the first active location the bonuses of its item.
    static void SetBonuses();
    /// Gives each slot the "#bonus" of the last row of `itemTable` whose "#items" is its
    /// item or holds it as a word; slots without an item are skipped.
    static void ApplyBonuses(const std::vector<SlotItem*>& slots, const Sheet& itemTable);

    const std::vector<Ref<SlotItem>>& SlotItems() const { return _slotItems; }
    bool IsDisabled(const SlotItem& slot) const;
    /// The group's slots; null for an unknown group.
    const std::vector<Ref<SlotItem>>* Group(std::string_view group) const;

private:
    void FindItems();
    void FindDisablables();
    void FillItems();
    void FillUngrouped(SlotItem& slot, std::vector<std::string>& used);
    void FillGrouped(SlotItem& slot, std::vector<std::string>& used);
    void ChangeGrouped(SlotItem& changable, std::string_view item, std::string_view slot,
                       std::string_view linkedSlot, std::string_view linkedItem);
    std::vector<Ref<Object>>* Disablables(std::string_view category);
    template <typename Visit>
    void ForEachSlot(Visit&& visit) const;

    std::vector<Ref<SlotItem>> _selected;
    std::vector<std::pair<std::string, std::vector<Ref<Object>>>> _disablables;
    std::shared_ptr<TMPlayerData> _playerData;
    std::vector<Ref<SlotItem>> _slotItems;
    std::vector<Ref<SlotItem>> _disabledSlotItems;
    Sources _sources;
};

}  // namespace nk
