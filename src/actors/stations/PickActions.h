#pragma once

#include "actors/actions/Action.h"

#include <string>

namespace nk {

class Inventory;
class SlotItem;
class Stocker;

/// The heroine takes the station's product into her tray. Refused (emot "no_no") when
/// the tray is full at fire time, which also flashes the tray. At completion the item is
/// added only while there is room and the product is shown; only a taken item is
/// consumed at the station.
class ActionPickItem : public Action {
public:
    void OnComplete() override;
    void Fire() override;
    /// 1 minus the station's upgrade bonus, minus 0.3 for a "Quick" product.
    float CalculateBonusDuration() override;
};

/// Decides, when the heroine's click runs, whether it is a plain pick or the next part
/// of her compound, and queues that step right behind itself.
class ActionPickOrCompound : public Action {
public:
    void Init(const ActionData& data) override;
};

/// The heroine takes one unit of a station's stock; at a restocker she carries units
/// into the stock it feeds; at a station linked by a TargetObject the station's item goes
/// into the linked station's stock. Completion may wait for the restock flights.
class ActionPickStocker : public Action {
public:
    static void Describe(Schema<ActionPickStocker>& schema);

    /// Flights subtracted from the wait before completion.
    int offset = 0;

    static constexpr float kFlightInterval = 0.5f;  // seconds between restock flights
    static constexpr float kHoldDuration = 100;     // seconds the action stays up while it finishes

    void OnComplete() override;
    void Fire() override;
    float CalculateBonusDuration() override;

private:
    /// The unit moves from a linked station into its target's stock; the wait in seconds.
    float CompleteLinked();
    /// A pick from a stock or a restocker; the wait in seconds.
    float CompleteStock(Stocker& stocker);
};

/// Takes an item from the station and puts it into the linked device that waits for one
/// (a place-timer station); the completion checks stock and device again.
class ActionPlaceItem : public Action {
public:
    void OnComplete() override;
    void Fire() override;

private:
    /// The device station the TargetObject names, or null.
    Usable* Device() const;
    bool DeviceWaits() const;
};

}  // namespace nk
