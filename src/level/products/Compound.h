#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class BubbleCompound;
class EventTable;
class Stocker;

template <typename T>
class Schema;

/// The product the heroine is assembling from parts taken one after the other at
/// several stations (a sandwich: bread, then ham, then mustard). At most one sits on her
/// object. It records the parts, shows them in the compound bubble above her, remembers
/// the stocks whose units went into it, and when the last part arrives it either puts
/// the finished product into her carried items or, at a compound restocker, sends it to
/// that restocker's target stock.
///
/// A product id is its part ids joined by "_" in the order they are added, and is a key
/// of the balance workbook's "Compound" table. While unfinished, `currentItem` ends with
/// "_" ("bread_ham_").
///
/// It gives up (removing itself and its bubble) one frame after the heroine starts an
/// action that can't continue it, and when the Outro starts. Stock units are taken only
/// when the product is finished, so a product given up costs nothing.
class Compound : public Component {
public:
    static void Describe(Schema<Compound>& schema);

    static constexpr const char* kPickupSound = "CompoundPickup";
    static constexpr double kPickupSoundDelay = 0.2;  // seconds of game time after a part
    static constexpr float kPickupPitchBase = 0.6f;
    static constexpr float kPickupPitchStep = 0.2f;  // per part added after the first

    /// The finished product's id, raised when it goes into the carried items.
    static inline Event<const std::string&> OnFinish;

    /// The parts added so far, in order.
    std::vector<std::string> compounds;
    /// The product as built so far (see the class comment); "" before Init.
    std::string currentItem;
    /// Parts added after the first; it only grows, also across a restart by Init.
    int whichItem = 0;

    /// Starts, or starts over, with `item` as the first part: the part and stock lists
    /// are emptied, the old bubble closes and a new one opens with `item` over the
    /// heroine (or over the object "<group>_Compound"). Listens to her actions and to
    /// the timelines from the first call on; a repeated call does not listen twice.
    void Init(const std::string& item, const std::string& group);
    /// A further part that does not finish the product; `newItem` is the new
    /// `currentItem` (ending with "_"). Plays the pickup sound.
    void AddItem(const std::string& item, const std::string& newItem);
    /// Remembers a stock that supplied a part; it gives up one unit when the product is
    /// finished (none when the compound is given up).
    void AddStocker(Stocker* stocker);
    /// The last part: `newItem` is the finished product. When `stockerToRestock` is a
    /// restocker (it has a target stock) the product restocks that target (nothing moves
    /// and nothing is used up when the target is full); otherwise the product goes into
    /// the carried items, and a plain stock given here gives up its unit like the others.
    /// Removes the component in either case.
    void AddFinalItem(const std::string& item, const std::string& newItem, Stocker* stockerToRestock);
    /// Gives up: closes the bubble and removes the component.
    void Destroy();

    /// The group of the slot that gave the first part.
    const std::string& Group() const { return _group; }
    /// The stocks remembered so far.
    std::vector<Stocker*> Stockers() const;
    /// The target stock of the last restock, or null.
    Stocker* TargetStocker() const;
    /// The running compound on `object`, or null (one being removed does not count).
    static Compound* Of(const Object& object);
    /// The running compound's `currentItem` on `object`, or nothing.
    static std::optional<std::string> CurrentItemOf(const Object& object);

    /// Keys of the balance workbook's "Compound" table; empty when it is not loaded.
    static const std::vector<std::string>& Keys();
    static bool KeyEquals(std::string_view text);
    static bool KeyStartsWith(std::string_view prefix);

protected:
    void OnDestroy() override;

private:
    void OnActionInit(Component* sender, const EventTable& table);
    void OnTimelineStart(const EventTable& table);
    /// Continues the compound after the action `action` of the heroine initialised, or
    /// gives it up (run one frame later).
    void CheckAction(const Ref<Component>& action);
    void PlayPickupSound() const;
    void FinishPickItem();
    void FinishRestock(Stocker& restocker);

    std::vector<Ref<Stocker>> _stockers;
    Ref<BubbleCompound> _bubble;
    std::string _group;
    Ref<Stocker> _targetStocker;
    bool _subscribed = false;
};

}  // namespace nk
