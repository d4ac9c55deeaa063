/*
 * Picks the icon for a unit on its way to a stock and flies it there, adding the unit only on
 * landing.
 */
#include "actors/stations/restock/Flights.h"

#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "level/products/SlotItem.h"
#include "ui/effects/ImageMover.h"

#include "engine/scene/World.h"

namespace nk::flights {

std::string TargetIcon(const Stocker& target) {
    const Usable* station = target.GetComponent<Usable>();
    const SlotItem* slot = station ? station->GetUsableSlotItem() : target.GetComponent<SlotItem>();
    return target.TargetIcon(slot ? slot->itemId : std::string());
}

void RestockOne(Object& from, Stocker& target) {
    // The target may be destroyed while the icon is in the air; the landing then adds nothing.
    Ref<Stocker> into(&target);
    ImageMover::Fly(from, target.GetObject(), TargetIcon(target), [into] {
        if (Stocker* landed = into.Get())
            landed->IncrementVal(true);
    });
}

}  // namespace nk::flights
