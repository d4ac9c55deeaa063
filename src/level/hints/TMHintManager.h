#pragma once

#include "framework/core/BaseManager.h"

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "framework/core/Sheet.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

struct ActionData;
class ActionRequireItem;
class Animator;
class Canvas;
class Component;
class Dialogbox;
class EventTable;
class HintArrow;
class Inventory;
class Object;
class SlotItem;
class Stocker;
class TMPlayerData;
class Usable;

/// Helps a player who has hints on, and presents what a level has newly unlocked.
///
/// - Arrows: when an order arrives during Gameplay, an arrow rises over the station of the
///   order's first item the player has not met yet, once per item and profile. It walks
///   from part to part of a compound product and goes when she sets off for the item.
///   Other parts of the game place arrows too, through SpawnHintArrow.
/// - New products: products unlocked by serving wait in the chapter's record of the
///   profile; the next shop shows each one in the level's dialog box with its bonuses and
///   offers it in place of the plainest product of its category.
/// - New slots: when Gameplay starts, every product slot the profile has not seen is
///   recorded and, except in a chapter's first level, marked on screen for a while.
///
/// One per level, on an object of the level scene (not at a scene root, so it goes with
/// the level). The profile's hint list is shared with the tutorial pop-ups.
class TMHintManager : public BaseManager<TMHintManager> {
public:
    static void Describe(Schema<TMHintManager>& schema);

    /// Suffix of the hint that tells an item's stock ran out.
    static constexpr std::string_view kStockerEmpty = "StockerEmpty";
    static constexpr const char* kNewItemSound = "NewItemAppear";
    /// The shop's tutorial pop-up, asked for after the products of this level's shop.
    static constexpr const char* kShopTutorial = "Tutorial_Shop";
    static constexpr const char* kShopTutorialLevel = "1_3";

    // Scene values.

    /// Template of an arrow; it carries a HintArrow.
    std::string HintArrowPrefab;
    /// Seconds of game time between an order's arrival and its hint, and after an arrow
    /// is placed or removed.
    float timeBetweenHints = 2;
    /// An item whose arrow waits until the player has picked up what it requires.
    std::string requireSlotItemHint;
    /// Template of a new-slot marker: an animator with "NewProductShow" and
    /// "NewProductHide", texts holding bare language keys.
    std::string newSlotPrefab;
    /// Seconds between two markers, and seconds a marker stays.
    float intervalBetweenNewSlots = 0.5f;
    float timeOfNewSlots = 5;

    /// Points an arrow at the station that supplies `itemId` (or its part `part` of a
    /// compound), or at the object of that name. Nothing while the profile's hints are
    /// off; a warning when no target is found. Unless `keepPrevious`, the arrows already
    /// shown go.
    void SpawnHintArrow(const std::string& itemId, int part, bool keepPrevious);
    /// The object an arrow for `itemId` points at, or null. May rename the arrow (through
    /// `arrowNameOverride`) to an item required first, and records what it decides in
    /// the hint list.
    Object* FindHintArrowTarget(std::string itemId, int part, std::string& arrowNameOverride);
    /// Destroys the arrow's object.
    void DespawnHintArrow(Object* arrow);
    void ResetHintTimer() { _counterBetweenHints = timeBetweenHints; }

    // The product presentation in the shop, one product after another.

    /// Queues the chapter's unlocked products and, once every scene is loaded, starts
    /// presenting them (or finishes at once when there are none).
    void LoadNewProducts();
    void ShowNewProduct();
    void OnYesNewProduct();
    void OnNoNewProduct();
    void CloseBubbleProduct();

    // New-slot markers.

    /// Records the slots the profile has not seen and, outside a chapter's first level,
    /// marks them one after another.
    void InitNewSlots();
    void VisualizeNewSlots();
    void VisualizeNewSlot(int index);
    void VisualizeNewSlot(SlotItem& slot);

    /// The current profile's hint list, or null without a profile.
    std::vector<std::string>* Hints() const;
    /// The heroine's carried items, found on first use and kept; may be null.
    Inventory* GetInventory();

    /// Whether `hints` holds `entry`.
    static bool Contains(const std::vector<std::string>& hints, std::string_view entry);
    /// Whether `entry` is the item `item` itself or a compound id that has it as one of
    /// its "_" parts (the hints a stock that ran out makes worth showing again).
    static bool MentionsItem(std::string_view entry, std::string_view item);
    /// Parts of a product id split at "_", without empty ones.
    static std::vector<std::string> Parts(std::string_view productId);

    /// The slot a new product goes to among `candidates` (slots of its category): each is
    /// ranked by the "#requirement" of the first row of the category whose first part it
    /// shows (none counts 0; one that is not a whole number ranks nothing); the lowest rank below 10000 wins,
    /// the earlier ranked on a tie. None when no candidate can be ranked.
    struct Candidate {
        size_t index;
        int rank;
    };
    static std::optional<Candidate> ChooseSlot(const Sheet& items, const std::string& category,
                                               const std::vector<SlotItem*>& candidates);

    /// The profile whose flag, hints and chapter records are used; unset, the current one.
    std::shared_ptr<TMPlayerData> profile;

    /// The slots shown markers for at the last Gameplay start, in order.
    const std::vector<Ref<SlotItem>>& SlotsToShow() const { return _slotsToShow; }
    /// The slot the product on show would replace, or null.
    SlotItem* CurrentItem() const;
    const std::string& PresentedProduct() const { return _product; }
    bool ShopMode() const { return _shopMode; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnTimelineStart(Component* sender, const EventTable& table);
    void HandleTimeline(const std::string& timelineType);
    void OnItemAdd(int count, const std::string& item);
    void OnStockerChange(Stocker* sender, int id, int count, int max);
    void OnActionChainAdd(Usable* usable, const ActionData& data);
    void OnActionFire(Component* sender, const EventTable& table);
    void OnActionDestroy(Component* sender, const EventTable& table);
    void UpdateOrderHints();
    void DestroyAllArrows();
    void DestroyDialogObject();
    void FinishNewProducts();
    bool AnyArrow() const;
    HintArrow* FirstArrow() const;
    std::vector<HintArrow*> Arrows() const;
    /// Appends `item` unless it is empty or the list holds it or its "StockerEmpty" entry.
    void RecordItem(const std::string& item);
    /// Appends `entry` unless the list holds it; removes every copy of it.
    void AddHint(const std::string& entry);
    void RemoveHint(const std::string& entry);
    /// Drops the entries that mention `item`, all but `keep`.
    void ForgetItem(const std::string& item, const std::string& keep);
    std::shared_ptr<TMPlayerData> Profile() const;
    /// A profile exists and its hints are off.
    bool HintsOff() const;
    bool Carries(const std::string& item);
    /// Where an arrow over `target` stands, in world space.
    static Vec3 ArrowPlace(const Object& target);
    /// The level's own dialog box and marker canvas, else those of another scene.
    Dialogbox* FindDialog() const;
    Canvas* FindCanvas() const;
    /// Presents one product; false (with a warning) when it cannot be placed.
    bool Present(const std::string& unlocked, const std::vector<SlotItem*>& slots);
    void OpenDialog();

    float _counterBetweenHints = 0;
    std::deque<Ref<ActionRequireItem>> _actionsRequireItem;
    Ref<ActionRequireItem> _currentAction;
    Ref<Inventory> _inventory;
    std::deque<std::string> _newProducts;
    Ref<Dialogbox> _dialogBox;
    Ref<SlotItem> _currentItem;
    std::string _product, _slot, _disable, _linkedSlot, _linkedItem, _bonuses, _icon;
    Ref<Animator> _animator;
    bool _shopMode = false;
    std::vector<Ref<SlotItem>> _slots;
    std::vector<Ref<SlotItem>> _slotsToShow;
    Ref<Canvas> _canvas;
    bool _listensToOrders = false;
    /// The last count each stock reported, by the id of the object it reports.
    std::map<int, int> _lastCounts;
};

}  // namespace nk
