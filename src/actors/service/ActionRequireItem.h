#pragma once

#include "actors/actions/Action.h"
#include "actors/service/ActionSimple.h"

#include "engine/scene/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class ImageBubble;

/// A customer's order, and the base of every order of products. When it fires at its
/// station the customer picks its products ("#item": product ids, item groups,
/// categories or "a/b" alternatives, one per unit), shows them in the station's order
/// bubble (else in its speech bubble) and waits while its patience drains. Deliveries
/// take units off the owed list; once nothing is owed the delivery services the order.
///
/// Every product ordered is also added to the customer's carried items, where the cash
/// register finds the tip products later.
class ActionRequireItem : public Action {
public:
    /// At a station with this tag a fully served order keeps its (empty) bubble open.
    static constexpr std::string_view kCashQueueTag = "CashQueue";
    /// Orders whose id begins with this, or equals kDirectId, leave the bubble open when
    /// they are served with patience left.
    static constexpr std::string_view kOrderCashPrefix = "actionOrderCash";
    static constexpr std::string_view kDirectId = "actionDirect";
    static constexpr const char* kMindReader = "achi_mind_reader";
    static constexpr float kLargestPatienceDivisor = 0.4f;

    static void Describe(Schema<ActionRequireItem>& schema);

    /// The units still owed, one entry per unit.
    std::vector<std::string> recentRequireItemList;
    /// The whole order as chosen at fire; a subclass may fill it before this fire step,
    /// which then takes it as it is.
    std::vector<std::string> originalRequireItemList;

    bool CanService() override;
    void Fire() override;
    /// The patience upgrades' factor on the order's time: 0 (none) when the station's
    /// bonus minus the global bonuses is exactly 0, else 1 / max(that, 0.4).
    float CalculateBonusDuration() override;
    void DestroyBubble() override;

    /// The live lists, not copies.
    virtual std::vector<std::string>& RecentRequireItemList() { return recentRequireItemList; }
    virtual std::vector<std::string>& OriginalRequireItemList() { return originalRequireItemList; }
    /// Takes one owed unit of `itemId` off (none when it is not owed); the units left.
    virtual int DeliverRequireItem(const std::string& itemId);
    /// After a delivery: redraws the bubble with what is still owed, or closes it.
    virtual void UpdateBubble();

    /// Only the fire step of the base, for subclasses that build their order themselves.
    void BaseFire();
    /// Counts a step of "achi_mind_reader" when the heroine already carries the whole order.
    void CheckMindReaderAchievement();

    /// The factor CalculateBonusDuration gives for a bonus difference `d`.
    static float PatienceFactor(float d);
    /// Splits an order text at white space; an empty text orders one empty entry.
    static std::vector<std::string> SplitOrder(std::string_view itemText);

protected:
    /// Replaces every entry by the product the level's pick chooses for it.
    void ChooseProducts(std::vector<std::string>& order);
    ImageBubble* OrderBubble() const;

    Ref<ImageBubble> _imageBubble;
};

/// A customer who orders work rather than products: "#item" names stations (blank
/// separated, a station twice needs the work twice). Each piece of the heroine's work at
/// one of them (ActionMakeAction) crosses it off; when none is left the order is serviced.
class ActionOrderAction : public Action {
public:
    static void Describe(Schema<ActionOrderAction>& schema);

    void Fire() override;
    /// Runs right before the service that ends the order; nothing here.
    virtual void PreService() {}
    /// One piece of the work was done at the station named `item`.
    void DoAction(const std::string& item);

    const std::vector<std::string>& RequiredActions() const { return _requiredActions; }

protected:
    /// Closes the bubble at once, then the base hook.
    void OnDestroy() override;

    std::vector<std::string> _requiredActions;
    Ref<ImageBubble> _imageBubble;
};

/// The heroine's work that satisfies work orders: its completion crosses its station
/// off the list of every fired work order of the scene.
class ActionMakeAction : public Action {
public:
    static void Describe(Schema<ActionMakeAction>& schema);

    void OnComplete() override;
};

/// Table names for a timed wait that behaves exactly as ActionSimple.
class ActionRequireAction : public ActionSimple {};
class ActionRequireSetUp : public ActionSimple {};

}  // namespace nk
