#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>
#include <string_view>

namespace nk {

class MenuMenuManager;
class SlotSpriteChanger;
class SpriteRenderer;

/// A product slot: the place in a level scene where a product shows, on a station, a
/// shelf or a counter. It knows the item it offers, its category and group in the
/// product menu and the bonus words of its item. In the pre-level shop the player
/// clicks it to choose its item; during play the stations read it to know what they
/// hand out and which bonuses apply.
///
/// The item id "disabled" stands for "no item" in the product data.
class SlotItem : public Component, public PointerHandler {
public:
    static constexpr std::string_view kDisabledItem = "disabled";

    static void Describe(Schema<SlotItem>& schema);

    /// The slot's sprite (scene value).
    Ref<SpriteRenderer> spriteRenderer;
    /// The item offered; empty for none. May be set in the scene.
    std::string itemId;
    /// The slot sits on a clickable parent whose box collider is off while the slots
    /// are edited and on again in play.
    bool disableParentColider = false;
    /// This slot's item is its group's fallback when no compound of the group can be built.
    bool itemToSelect = false;
    std::string category;
    /// Slots sharing a non-empty group are set together by one choice.
    std::string group;
    /// The slot whose item names the group's current choice in the choice menu, or none.
    Ref<SlotItem> mainGroupItem;
    /// Hides the sprite in play.
    bool forceHideOnScene = false;
    /// The choice menu marks the current choice by equality with the main group item
    /// rather than by containment.
    bool forceEquals = false;
    /// Number of sprite stages a timer station steps through.
    int stagesCount = 0;
    /// The level's product menu; set when the menu groups its slots.
    Ref<MenuMenuManager> menuMenuManager;
    /// The bonus words of the item ("Tip", "Quick", "Burn", "Spill"); empty for none.
    std::string bonuses;

    /// The icon that shows `item` on a slot whose renderer currently shows `currentSprite`:
    /// the item followed by "_raw" when that sprite's name ends with "_raw", else the item
    /// cut before its first "_bag" when it ends with "_bag", else the item.
    static std::string IconName(std::string_view item, std::string_view currentSprite);

    /// Fills the slot once: nothing for an empty name or a slot already set. "disabled"
    /// marks the slot set and leaves its item as it was; any other name becomes the item
    /// and its icon is loaded.
    void SetItem(std::string_view itemName);
    /// Sets the item whatever the slot held. "disabled" empties the item and deactivates
    /// the object; any other name becomes the item, the object is activated, the sprite
    /// shown and its icon loaded, and with `disable` the object is deactivated again.
    void ChangeItem(std::string_view name, bool disable);
    /// Empties the item and removes the sprite, set or not.
    void ForceNoItem();
    /// The empty counterpart of SetItem: on a slot not yet set, marks it set and empties it.
    void NoItem();
    const std::string& GetCurrent() const { return itemId; }

    /// Highlights the slot while a choice menu is open for it (blinking material).
    void Select();
    void Deselect();
    bool IsSelected() const { return _isSelected; }
    bool IsSet() const { return _isSet; }

    /// False for empty bonuses, else whether they contain `bonus` (also inside a word).
    bool ContainsBonus(std::string_view bonus) const;
    /// Destroys `go` one second of real time later (the choice menu's sparkles).
    void KillParticles(Object& go);

    /// The slot's sprite renderer: the scene value, else the one on its object; may be null.
    SpriteRenderer* Renderer() const;

    /// The slot lay in the left half of the main camera's view when it started.
    bool IsOnLeftSide() const { return _isOnLeftSide; }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnStart() override;

    /// Shows the item's icon on the renderer and updates the sprite changer.
    void ShowItem(std::string_view item);
    void LoadIcon(std::string_view icon);
    void UpdateSpriteChanger();

    bool _isSelected = false;
    bool _isSet = false;
    Ref<SlotSpriteChanger> _slotSpritChanger;
    bool _isOnLeftSide = false;
};

/// A slot with a fixed item: each time its object is activated it shows `forcedItem`.
class SlotItemSpecial : public SlotItem {
public:
    static void Describe(Schema<SlotItemSpecial>& schema);

    std::string forcedItem;

protected:
    void OnEnable() override;
};

}  // namespace nk
