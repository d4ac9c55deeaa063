#pragma once

#include "actors/service/ActionRequireItem.h"
#include "actors/service/ActionSimple.h"

#include <string_view>

namespace nk {

/// Names shared by the endless eater's actions.
struct InfiniteEating {
    /// On the endless eater, its table's parent and every child of that parent.
    static constexpr std::string_view kTag = "Infinite";
    /// The machine that replaces the table's own once the endless eater sits down.
    static constexpr std::string_view kTableMachine = "Prefabs/UsableFSM/usableInfiniteTableFSM";

    /// The character on an object tagged kTag; null when none of them has one.
    static Character* FindEater(const World& world);
};

/// The start of the endless eater's day: the customer is tagged, and its table gets the
/// machine of a table that never empties, so that it keeps serving the same guest.
class ActionInitiateInfiniteEating : public ActionSimple {
public:
    static void Describe(Schema<ActionInitiateInfiniteEating>& schema);

    void Init(const ActionData& data) override;
};

/// The endless eater's order. It has no patience and ends only when the day does.
///
/// A row of this type whose actor is the level controller's object is a holder: it does
/// not order anything itself but carries the next order's "#item". It serves the eater's
/// running action one frame later, so that the eater's machine moves on to its next order,
/// which takes the holder's items and removes the holder. A holder that comes while the
/// eater already orders is dropped, as is one that finds no eater.
class ActionOrderInfinite : public ActionRequireItem {
public:
    static void Describe(Schema<ActionOrderInfinite>& schema);

    void Init(const ActionData& data) override;
    void Fire() override;

    /// Whether this action carries an order for the eater rather than ordering itself.
    bool IsHolder() const;

protected:
    void OnDestroy() override;

private:
    void OnDayEnd();
};

/// The endless eater's meal: a plain timed stay that also ends when the day does.
class ActionEatInfinite : public ActionSimple {
public:
    static void Describe(Schema<ActionEatInfinite>& schema);

protected:
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace nk
