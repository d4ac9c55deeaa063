#pragma once

#include "actors/actions/Action.h"

#include <string>
#include <string_view>

namespace nk {

class ActionRequireItem;
class Character;

/// The heroine hands carried products to the customer being served at the station: the
/// station's current fired order. Every carried unit the order still owes is handed over
/// (a product carried once but owed twice goes once). The delivery that completes the
/// order advances her streak, pays the full-order bonus (a multi-unit order delivered in
/// one go) and the quick bonus, and services the order. Each unit handed over counts as
/// a serve of its product's category in the profile, which may unlock new products.
///
/// When she carries nothing the order owes, the delivery shows the refusing pose and the
/// further requests queued for the same station are dropped.
///
/// Its service and completion tables add "_isQuick" and "_isFull" when anything was
/// handed over.
class ActionDeliverItem : public Action {
public:
    static constexpr const char* kQuickAchievement = "achi_quick_order";
    static constexpr const char* kHotAchievement = "achi_hot_products";
    static constexpr const char* kUnlockAchievement = "achi_all_products_unlocked";
    static constexpr float kBonusRaise = 2;  // world units above a station for its bonus pop-up

    static void Describe(Schema<ActionDeliverItem>& schema);

    bool _isQuick = false;
    bool _isFull = false;
    bool _isAnything = false;
    int deliveredItemsCount = 0;

    void OnServiceEvent() override;
    void OnComplete() override;
    void OnCompleteEvent() override;
    void Fire() override;

    void FullOrderBonus(Character& customer);
    void QuickOrderBonus(Character& customer);
    /// The heroine carries the item.
    bool CanDeliverItem(const std::string& itemId) const;
    /// Takes one unit out of the heroine's items and counts it as served.
    void ReduceDeliveringItem(const std::string& itemId);

    /// The order being served at this action's station, or null.
    ActionRequireItem* ServedOrder() const;

    /// The id a product unlock announces for an item-table row: its "#displayicon", else
    /// its "#items" with blanks turned into "_".
    static std::string UnlockedId(std::string_view displayIcon, std::string_view items);

private:
    void AddFlags();
};

/// A delivery that keeps the heroine at the station: it drops further deliveries of its
/// kind from her queue, puts the "actionHold" row right behind itself, and after that
/// row's duration services whatever the customer at the head of the line does next.
class ActionDeliverItemAndHold : public ActionDeliverItem {
public:
    static constexpr std::string_view kHoldId = "actionHold";

    static void Describe(Schema<ActionDeliverItemAndHold>& schema);

    void OnComplete() override;
    void Init(const ActionData& data) override;
    void Fire() override;

    /// Removes, from the last element down to the second, the queued requests with this
    /// action's id.
    void ClearChain();
};

}  // namespace nk
