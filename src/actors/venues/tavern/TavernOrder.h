#pragma once

#include "actors/service/ActionRequireItem.h"

#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace nk {

class Character;
class Satisfaction;
class SatisfactionMeterTavern;
class TMOrder;

/// A tavern customer's order. The order is kept on the customer (TMOrder) so that it
/// outlives the action: a later order of the same customer shows what is still wanted.
/// Each customer has a brawl threshold in hearts ("#brawlHearts"); when its patience at
/// the table falls to it, the order hands over to the brawl by sending "onBrawl" to the
/// customer's machine. In the waiting line, a customer at its threshold breaks up a
/// group that is paying at the table ahead, once. Each delivered item refills the
/// current heart to 14 of its 20 points.
class ActionRequireItemBrawl : public ActionRequireItem {
public:
    static constexpr const char* kBrawlTutorial = "Tutorial_Brawl";
    static constexpr const char* kBrawlEvent = "onBrawl";
    static constexpr const char* kPayId = "actionPay";
    static constexpr int kPointsPerHeart = 20;
    /// Points of the current heart that a delivery refills it to.
    static constexpr int kRefill = 14;
    static constexpr double kTutorialDelay = 1;

    /// Patience at or below this many hearts starts the brawl; 0 or less never lets
    /// troublemakers in.
    int BrawlThreshold() const { return _brawlThreshold; }
    bool CanBrawl() const { return _brawlThreshold > 0; }
    /// Sends "onBrawl", switches to the actions the machine names (making the row when
    /// the customer has none) and ends this order without completing it. Nothing without
    /// a machine; only once.
    void StartBrawl();

    /// The level after a delivery at `level`: the current heart refilled, never lowered.
    static int RefilledLevel(int level);
    /// The threshold and level of a customer arriving at `level` with a threshold of
    /// `hearts`: at or below it, the level is cut to whole hearts and the threshold lies
    /// one heart lower.
    struct Arrival {
        int threshold;
        int level;
        bool changed;
    };
    static Arrival OnArrival(int hearts, int level);

    bool CanService() override;
    void OnServiceEvent() override;
    void Fire() override;
    void OnNodeReachBackground(Node* node) override;
    std::vector<std::string>& RecentRequireItemList() override;
    std::vector<std::string>& OriginalRequireItemList() override;
    int DeliverRequireItem(const std::string& itemId) override;
    void UpdateBubble() override;

    void OnSatisfactionChange(int value);
    void OnSatisfactionChangeQueue(int value);

    static void Describe(Schema<ActionRequireItemBrawl>& schema);

protected:
    void OnDestroy() override;

private:
    void MakeOrder();

    int _brawlThreshold = 3;
    bool _inQueue = false;
    bool _gotAngry = false;
    bool _brawlStarted = false;
    Ref<Satisfaction> _satisfaction;
    Ref<SatisfactionMeterTavern> _meter;
    Ref<TMOrder> _order;
    Ref<Character> _queueLeader;
};

/// A tavern customer's order after a won brawl: what the customer carries, or, when it
/// carries nothing (its first order was never served), what its kept order still wants.
/// Items ordered from the kept order are taken off it as they are delivered.
class ActionRequireItemAfterBrawl : public ActionRequireItem {
public:
    void Fire() override;
    int DeliverRequireItem(const std::string& itemId) override;

    static void Describe(Schema<ActionRequireItemAfterBrawl>& schema);

private:
    bool _fromKeptOrder = false;
};

namespace tavern {
/// Shows an order in the station's order bubble (kept as `bubble`), else in the
/// customer's speech bubble. Nothing for an empty order.
void ShowOrder(ActionRequireItem& action, std::vector<std::string>& items, Ref<ImageBubble>& bubble);
/// Counts a step of the mind-reader achievement when it is still open; errors are logged.
void TryMindReader(ActionRequireItem& action);
/// The profile has the tutorial on and has not seen the hint yet.
bool HintPending(const char* hint);
/// Enables the customer's meter and plays the order sound.
void Announce(Action& action);
}  // namespace tavern

}  // namespace nk
