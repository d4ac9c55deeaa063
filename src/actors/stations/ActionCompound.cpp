/*
 * Adds a station's item to the product the heroine is assembling. Fire finds the station's stock,
 * aims a compound restocker at its target and lets Refuses choose the pose; OnComplete reads item,
 * tray and compound again, tries Extend and then Start, and has the station give up its item only
 * if one of them took a step. `_stocker` is set in Fire alone, so a completion works with the
 * stock found there. Products are matched as text: part ids joined by "_" are compared with the
 * product keys, whole or as a prefix.
 */
#include "actors/stations/ActionCompound.h"

#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "level/core/TMLevel.h"
#include "level/products/Compound.h"
#include "level/products/Inventory.h"
#include "level/products/SlotItem.h"
#include "ui/hud/HUD.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {
namespace {

constexpr std::string_view kRefused = "no_no";

int TraySize() {
    TMLevel* level = TMLevel::InstanceIfAny();
    return level ? level->traySize : 5;
}

// The parts "bun" and "patty" give "bun_patty"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : "_") + part;
    return joined;
}

/// Stocks of the scene sorted by their objects' names.
template <typename Keep>
std::vector<Stocker*> StocksByName(World& world, Keep keep) {
    std::vector<Stocker*> stocks;
    for (Stocker* stocker : world.FindAll<Stocker>()) {
        if (keep(*stocker))
            stocks.push_back(stocker);
    }
    // The stable sort keeps stocks with equal names in the order the scene search gave them.
    std::stable_sort(stocks.begin(), stocks.end(), [](const Stocker* a, const Stocker* b) {
        return a->GetObject().Name() < b->GetObject().Name();
    });
    return stocks;
}

}  // namespace

float ActionCompound::CalculateBonusDuration() {
    Usable* usable = GetActionUsable();
    return usable ? usable->PickDurationFactor() : 1.f;
}

std::string ActionCompound::SlotGroup() const {
    Usable* usable = GetActionUsable();
    SlotItem* slot = usable ? usable->GetUsableSlotItem() : nullptr;
    return slot ? slot->group : std::string();
}

// Reads the cached `_inventory`, so Refuses or OnComplete must set it first. No inventory counts
// as zero items.
bool ActionCompound::TrayFull() const {
    const Inventory* inventory = _inventory.Get();
    return (inventory ? inventory->Count() : 0) >= TraySize();
}

// Fire --------------------------------------------------------------------------------

void ActionCompound::AimRestocker() {
    Stocker* restocker = _stocker.Get();
    Compound* compound = Compound::Of(GetObject());
    if (!restocker || !restocker->compoundRestocker || !compound)
        return;
    std::string joined = Joined(compound->compounds);
    // The first product station, by name, whose item holds the parts built so far.
    std::vector<SlotItem*> slots;
    // The match is by substring: with "bun" and "patty" built, an item "bun_patty_salad"
    // qualifies. Slots without a stock cannot be a target.
    for (SlotItem* slot : GetWorld().FindAll<SlotItem>()) {
        if (slot->itemId.find(joined) != std::string::npos && slot->GetComponent<Stocker>())
            slots.push_back(slot);
    }
    auto first = std::min_element(slots.begin(), slots.end(), [](const SlotItem* a, const SlotItem* b) {
        return a->GetObject().Name() < b->GetObject().Name();
    });
    // With no match the restocker keeps the target it had.
    if (first != slots.end())
        restocker->targetStocker = (*first)->GetComponent<Stocker>();
}

// Besides answering, this fills the item, inventory and compound fields and may flash the tray, so
// it is more than a query. The order of the tests matters: an empty stock is refused before the
// tray is looked at, and so causes no flash.
bool ActionCompound::Refuses() {
    Usable* usable = GetActionUsable();
    SlotItem* slot = usable ? usable->GetUsableSlotItem() : nullptr;
    _itemId = slot ? slot->itemId : std::string();
    _inventory = GetComponent<Inventory>();
    _compound = Compound::Of(GetObject());
    Stocker* stocker = _stocker.Get();
    if (stocker && stocker->compoundRestocker) {
        // Only the last compound restocker by name looks at its target.
        auto restockers = StocksByName(GetWorld(), [](const Stocker& s) { return s.compoundRestocker; });
        Stocker* target = stocker->targetStocker.Get();
        // Returns here for every compound restocker, so its own stock and the tray are not
        // considered. A target holding 4 of 4 refuses the last restocker by name; an earlier one,
        // or one without a target, is let through.
        return !restockers.empty() && restockers.back() == stocker && target &&
               target->stockerCount() >= target->maxItemsAmount;
    }
    if (stocker && stocker->stockerCount() < 1)
        return true;
    if (TrayFull()) {
        if (HUD* hud = HUD::Instance())
            hud->FullHUDEffect(kFullTrayFlash);
        return true;
    }
    // With a compound under way the item's fit is not tested here; Extend decides that at
    // completion.
    if (!_compound)
        return !Compound::KeyStartsWith(_itemId);
    return false;
}

void ActionCompound::Fire() {
    Usable* usable = GetActionUsable();
    _stocker = usable ? usable->GetComponent<Stocker>() : nullptr;
    // Has to come before Refuses, which compares the target's count with its maximum.
    AimRestocker();
    if (Refuses())
        aData.emot = std::string(kRefused);
    Action::Fire();
}

// Completion ----------------------------------------------------------------------------

ActionCompound::Step ActionCompound::Extend() {
    Compound* compound = Compound::Of(GetObject());
    _compound = compound;
    if (!compound)
        return Step::None;
    std::string base = compound->currentItem;
    // Strips a trailing separator so that the join does not double it: "bun_" and the item "patty"
    // give the candidate "bun_patty" and the prefix "bun_patty_".
    if (!base.empty() && base.back() == '_')
        base.pop_back();
    std::string candidate = base + "_" + _itemId;
    std::string prefix = candidate + "_";
    Stocker* stocker = _stocker.Get();
    // Equality wins: a product that also begins a longer one is finished.
    if (Compound::KeyEquals(candidate)) {
        bool intoTray = !stocker || !stocker->IsRestocker();
        // A full tray keeps the product waiting in the bubble rather than over-filling it.
        if (intoTray && TrayFull())
            return Step::None;
        compound->AddFinalItem(_itemId, candidate, stocker);
        return Step::Finished;
    }
    // The closing "_" makes the prefix end at a whole part, so "bun_pat" does not pass for the
    // start of "bun_patty".
    if (Compound::KeyStartsWith(prefix)) {
        compound->AddItem(_itemId, prefix);
        return Step::Extended;
    }
    // Reached only when the item neither finishes nor continues the running product; the compound
    // then begins again with this item alone.
    if (Compound::KeyStartsWith(_itemId)) {
        compound->Init(_itemId, SlotGroup());
        return Step::Restarted;
    }
    return Step::None;
}

ActionCompound::Step ActionCompound::Start() {
    // Uses the copy taken before Extend ran, so an item that did not fit a running compound cannot
    // start a second one beside it.
    if (_compounds)
        return Step::None;
    // The added "_" demands a product with at least one more part: "bun" needs a key such as
    // "bun_patty".
    if (!Compound::KeyStartsWith(_itemId + "_"))
        return Step::None;
    Stocker* stocker = _stocker.Get();
    // A compound restocker may start with a full tray.
    if (TrayFull() && !(stocker && stocker->compoundRestocker))
        return Step::None;
    Compound* compound = GetObject().AddComponent<Compound>();
    _compound = compound;
    compound->Init(_itemId, SlotGroup());
    return Step::Started;
}

void ActionCompound::OnComplete() {
    // Cleared first, so a skipped completion does not report the step of an earlier one.
    _lastStep = Step::None;
    Usable* usable = GetActionUsable();
    if (!_break && usable) {
        SlotItem* slot = usable->GetUsableSlotItem();
        _itemId = slot ? slot->itemId : std::string();
        _inventory = GetComponent<Inventory>();
        // Index of the last carried item: three items give 2, and an empty or missing tray gives
        // -1.
        _inventoryNumber = _inventory ? _inventory->Count() - 1 : -1;
        _compound = Compound::Of(GetObject());
        _compounds.reset();
        if (Compound* compound = _compound.Get())
            _compounds = compound->compounds;

        Stocker* stocker = _stocker.Get();
        // A station without a stock is never out of items; one with a stock needs a unit left.
        if (!stocker || stocker->stockerCount() > 0) {
            Step step = Extend();
            if (step == Step::None)
                step = Start();
            _lastStep = step;
            // Only a stock whose unit went into the product gives one up when it is done;
            // a finished product has counted its stocks already.
            Compound* compound = _compound.Get();
            bool used = step == Step::Started || step == Step::Extended || step == Step::Restarted;
            if (stocker && used && compound)
                compound->AddStocker(stocker);
        }
        // When nothing was used, the station keeps its item.
        if (_lastStep != Step::None) {
            if (UsableState* state = usable->GetCurrentState())
                state->PickItem();
        }
    }
    Action::OnComplete();
}

}  // namespace nk
