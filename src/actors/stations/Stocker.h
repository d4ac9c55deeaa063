#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace nk {

class RectTransform;
class SlotItem;
class SpriteCounter;

template <typename T>
class Schema;

/// A station's count of one item. Two roles, chosen by `targetStocker`:
/// - a stock (no target): the count is real; picks lower it, restocking raises it, and
///   the level end rewards stocks that are all full;
/// - a restocker (a target set): a source that feeds the target stocker. Its own count
///   never drops: taking from it always succeeds and the work goes into the target.
///
/// Every change of a count is announced on OnStockerEv as a report of the current state
/// (the same values may arrive twice for one pick).
class Stocker : public Component {
public:
    static void Describe(Schema<Stocker>& schema);

    /// (this stocker, instance id of the object whose counts are reported, its count, its capacity).
    static inline Event<Stocker*, int, int, int> OnStockerEv;

    /// The stock's item places on the station, shown as the count rises (only with a
    /// meter); the first one's item is what a pick yields when the station's own slot has none.
    std::vector<Ref<SlotItem>> stockerItems;
    /// Capacity; increments stop there.
    int maxItemsAmount = 0;
    /// Seconds between self-restocks; 0 switches them off.
    float duration = 0;
    /// The stocker this one feeds; empty for a stock.
    Ref<Stocker> targetStocker;
    /// Units one restock step adds.
    int incrementVal = 1;
    /// A timer station whose finished product goes into a stock.
    bool timedStocker = false;
    /// A station whose compound assembly restocks its target.
    bool compoundRestocker = false;
    /// Looping sound while many units are carried to the target.
    std::string restockManySound;
    /// When this stocker is a restock target, the first entry with an item names the icon
    /// that flies into it.
    std::vector<Ref<SlotItem>> targetSprite;

    int stockerCount() const { return _stockerCount; }
    /// Stores the count and refreshes the look; raises no event.
    void stockerCount(int count);
    bool IsRestocker() const { return bool(targetStocker); }

    /// Adds 1 (`oneItem`) or `incrementVal`, capped at `maxItemsAmount`, and raises the
    /// event, also when a full stocker stays full. Always true.
    bool IncrementVal(bool oneItem);
    /// A restocker: true, nothing changes. A stock: false when it holds fewer than
    /// `amount`, else takes them, raises the event and returns true.
    bool DecrementVal(int amount);
    /// Takes one item and names it; "" when nothing could be taken.
    std::string TryPickItem();
    /// The item a pick yields: the station's own slot item when it has one, else the
    /// first place's item; "" when neither names one.
    std::string ItemId() const;
    /// The icon of a unit that flies into this stocker: its first `targetSprite` entry
    /// with an item, else `fallback`.
    std::string TargetIcon(const std::string& fallback) const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Raise();
    std::string OwnSlotItemId() const;

    Ref<SpriteCounter> _meter;
    float _timelapse = 0;
    bool _changeSprites = false;
    std::vector<Ref<Object>> _spritesToChange;
    bool _forceMeter = false;
    int _stockerCount = 0;
};

/// Keeps a screen element over a world object.
class StockerMeter : public Component {
public:
    static void Describe(Schema<StockerMeter>& schema);

    Ref<Object> target;

    /// Caches the element's rectangle; call before the first frame with a target.
    void Init();

protected:
    void OnUpdate() override;

private:
    Ref<RectTransform> rectT;
};

}  // namespace nk
