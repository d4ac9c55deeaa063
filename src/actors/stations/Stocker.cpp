/*
 * Keeps a station's stock count and the looks that show it. Picks from a stock and restocks go
 * through the stockerCount setter, which refreshes the stage sprites, the meter and the item
 * places, and then Raise tells the listeners. A stocker with a target lets picks pass without
 * touching its own count. OnStart finds the meter and draws the initial count, and OnUpdate
 * restocks on a timer. StockerMeter works apart from this and pins a screen element over a world
 * object.
 */
#include "actors/stations/Stocker.h"

#include "framework/utils/Utils.h"
#include "level/products/SlotItem.h"
#include "ui/counters/Counters.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/widgets/RectTransform.h"

namespace nk {

void Stocker::Describe(Schema<Stocker>& schema) {
    schema.Field("stockerItems", &Stocker::stockerItems)
        .Field("maxItemsAmount", &Stocker::maxItemsAmount)
        .Field("duration", &Stocker::duration)
        .Field("targetStocker", &Stocker::targetStocker)
        .Field("incrementVal", &Stocker::incrementVal)
        .Field("timedStocker", &Stocker::timedStocker)
        .Field("compoundRestocker", &Stocker::compoundRestocker)
        .Field("restockManySound", &Stocker::restockManySound)
        .Field("targetSprite", &Stocker::targetSprite)
        .Field("changeSprites", &Stocker::_changeSprites)
        .Field("spritesToChange", &Stocker::_spritesToChange)
        .Field("forceMeter", &Stocker::_forceMeter)
        .Field("stockerCount", &Stocker::_stockerCount);
}

void Stocker::stockerCount(int count) {
    _stockerCount = count;
    if (_changeSprites) {
        // The sprites are stages indexed by the count: at a count of 2 only the third is active,
        // and a count past the end hides them all.
        for (size_t i = 0; i < _spritesToChange.size(); ++i) {
            if (Object* look = _spritesToChange[i].Get())
                look->SetActive(int(i) == count);
        }
    }
    // OnStart sets _meter, so a count stored before that moves neither the meter nor the places
    // until OnStart applies it again.
    if (SpriteCounter* meter = _meter.Get()) {
        meter->SetCount(count);
        // Places are only ever switched on here, never off.
        for (int i = 0; i < count && size_t(i) < stockerItems.size(); ++i) {
            SlotItem* place = stockerItems[size_t(i)].Get();
            if (SpriteRenderer* renderer = place ? place->spriteRenderer.Get() : nullptr)
                renderer->SetEnabled(true);
        }
    }
}

void Stocker::Raise() {
    OnStockerEv.Raise(this, GetObject().InstanceId(), _stockerCount, maxItemsAmount);
}

bool Stocker::IncrementVal(bool oneItem) {
    int step = oneItem ? 1 : incrementVal;
    // With a capacity of 5, a count of 4 and a step of 3 the result is 5; the surplus is lost.
    stockerCount(std::min(_stockerCount + step, maxItemsAmount));
    Raise();
    return true;
}

bool Stocker::DecrementVal(int amount) {
    // Without this early return a restocker whose own count is 0 would fail the check below and
    // refuse the pick.
    if (targetStocker)
        return true;
    // Taking 2 from a stock of 2 passes and leaves 0; taking 3 would give -1 and is refused before
    // anything changes.
    if (_stockerCount - amount < 0)
        return false;
    stockerCount(_stockerCount - amount);
    Raise();
    return true;
}

std::string Stocker::OwnSlotItemId() const {
    SlotItem* own = GetComponent<SlotItem>();
    return own ? own->itemId : std::string();
}

std::string Stocker::ItemId() const {
    std::string own = OwnSlotItemId();
    if (!own.empty())
        return own;
    SlotItem* first = stockerItems.empty() ? nullptr : stockerItems.front().Get();
    return first ? first->itemId : std::string();
}

std::string Stocker::TryPickItem() {
    Stocker* target = targetStocker.Get();
    if (!DecrementVal(1))
        return {};
    if (!target) {
        Raise();
        return ItemId();
    }
    // From here on this is a restocker and no count has changed. With a slot item of its own it
    // returns without an event; otherwise it reports the target's counts under the target's id.
    std::string own = OwnSlotItemId();
    if (!own.empty())
        return own;
    OnStockerEv.Raise(this, target->GetObject().InstanceId(), target->_stockerCount, target->maxItemsAmount);
    SlotItem* first = stockerItems.empty() ? nullptr : stockerItems.front().Get();
    return first ? first->itemId : std::string();
}

std::string Stocker::TargetIcon(const std::string& fallback) const {
    for (const Ref<SlotItem>& entry : targetSprite) {
        if (SlotItem* slot = entry.Get(); slot && !slot->itemId.empty())
            return slot->itemId;
    }
    return fallback;
}

void Stocker::OnStart() {
    if (!targetStocker || _forceMeter) {
        // The meter may be switched off in the scene, so the search covers inactive objects and
        // the one found is activated before the count is drawn.
        if (Object* child = Utils::FindChildIncludingDeactivated(&GetObject(), "StockerMeter");
            child && child != &GetObject()) {
            if (SpriteCounter* meter = child->GetComponent<SpriteCounter>()) {
                _meter = Ref<SpriteCounter>(meter);
                child->SetActive(true);
                stockerCount(_stockerCount);
            }
        }
    }
    // The stage sprites need the initial count even when no meter was found.
    if (_changeSprites)
        stockerCount(_stockerCount);
}

void Stocker::OnUpdate() {
    if (duration == 0)
        return;
    _timelapse += float(GetWorld().GetTime().deltaTime);
    // The timer restarts from 0, so time beyond the duration is not carried over and one frame
    // adds at most one step.
    if (_timelapse > duration) {
        _timelapse = 0;
        IncrementVal(false);
    }
}

void StockerMeter::Describe(Schema<StockerMeter>& schema) {
    schema.Field("target", &StockerMeter::target);
}

void StockerMeter::Init() {
    rectT = Ref<RectTransform>(GetComponent<RectTransform>());
}

void StockerMeter::OnUpdate() {
    Object* followed = target.Get();
    RectTransform* rect = rectT.Get();
    Camera* camera = Camera::Main();
    if (!followed || !rect || !camera)
        return;
    Vec3 world = followed->WorldPosition();
    Vec2 point = camera->WorldToViewport(Vec2(world.x, world.y));
    // Giving both anchors the same point pins the element there without stretching it.
    rect->SetAnchors(point, point);
}

}  // namespace nk
