#pragma once

#include "actors/actions/Action.h"

#include <optional>
#include <string>
#include <vector>

namespace nk {

class Compound;
class Inventory;
class Stocker;

/// The heroine's step at a station that adds the station's item to the product she is
/// assembling (her Compound): it starts a product when the item is the first part of
/// one, adds a part, finishes the product (into the tray, or, at a compound restocker,
/// as stock of the matching product station), or starts over when the item begins
/// another product only.
///
/// Refused at fire (emot "no_no") when the station's stock is empty, the tray is full
/// (the tray flashes), or nothing is being assembled and the item begins no product; at a
/// compound restocker only a full target refuses. The completion then still does what
/// fits: a full tray never starts a product nor finishes one into the tray, and a stock
/// is counted down only for a part that was used.
class ActionCompound : public Action {
public:
    static constexpr float kFullTrayFlash = 1;  // seconds

    /// What the completion did with the station's item.
    enum class Step { None, Started, Extended, Restarted, Finished };

    /// Unused; kept for data that names it.
    virtual void SendEventWithItem() {}
    void OnComplete() override;
    void Fire() override;
    /// 1 minus the station's upgrade bonus, minus 0.3 for a "Quick" product.
    float CalculateBonusDuration() override;

    /// What the last completion did.
    Step LastStep() const { return _lastStep; }

protected:
    /// True when the step must be refused; notes the station's item, stock and the
    /// heroine's compound.
    bool Refuses();
    /// Extends, finishes or restarts the running compound with the station's item.
    Step Extend();
    /// Starts a compound when none ran at the start of the completion.
    Step Start();
    /// At a compound restocker, points its target at the stock of the product being built.
    void AimRestocker();

    std::string _itemId;
    Ref<Inventory> _inventory;
    Ref<Stocker> _stocker;
    /// The compound's parts when the completion began; nothing without a compound.
    std::optional<std::vector<std::string>> _compounds;
    int _inventoryNumber = 0;
    /// When set, the completion skips every compound step.
    bool _break = false;
    Ref<Compound> _compound;

private:
    std::string SlotGroup() const;
    bool TrayFull() const;
    Step _lastStep = Step::None;
};

/// The same step under a second class name for station data.
class ActionPlaceCompound : public ActionCompound {};

}  // namespace nk
