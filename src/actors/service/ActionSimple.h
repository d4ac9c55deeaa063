#pragma once

#include "actors/actions/Action.h"

#include "engine/scene/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class ImageBubble;

/// A customer's timed stay with an optional picture over it: thinking, eating, waiting
/// to pay. The picture ("#img") goes into the order bubble of the customer's station
/// when there is one, else into the customer's speech bubble. While the id begins with
/// "actionPay" the picture is the coins the customer will pay (the level's currency
/// followed by 0 to 5), redrawn whenever its patience changes.
///
/// The first action of a level whose id begins with "actionThinkAbout" lasts exactly one
/// second, so the very first customer makes up its mind at once.
class ActionSimple : public Action {
public:
    static constexpr std::string_view kPayPrefix = "actionPay";
    static constexpr std::string_view kThinkAboutPrefix = "actionThinkAbout";
    /// A picture name that asks for the station bubble's thinking cloud instead of an icon.
    static constexpr std::string_view kUncertain = "uncertain";
    static constexpr int kMaxCoins = 5;

    static void Describe(Schema<ActionSimple>& schema);

    /// Coins shown for a patience level: one per started heart of 20, 0 to 5.
    static int CoinCount(int patience);
    /// The pay picture: `currency` ("tokens" when empty) followed by the coin count.
    static std::string PayImage(std::string_view currency, int patience);

    void OnComplete() override;
    void Fire() override;
    float CalculateActionDuration() override;
    /// The speech bubble as the base closes it; the station bubble too for "actionPay" exactly.
    void DestroyBubble() override;

protected:
    /// The base step, then the pay picture follows the patience.
    void OnUpdate() override;

    int _prevSatisfaction = 0;
    Ref<ImageBubble> _imgBubble;

private:
    bool IsPayAction() const;
    /// Shows `image` in the station bubble (heart meter visible), else in the speech bubble.
    void ShowPayImage(const std::string& image);
    ImageBubble* StationBubble() const;

    bool _isFirstThinkAbout = false;
};

/// The heroine's work at the cash register. When it is done every waiting payer (a fired
/// "actionPay" at a station) pays at once: points from its patience and tips for the tip
/// products it ordered; more than one payer adds the cash combo, and every use adds the
/// tip upgrade's bonus. The payers are then sent on one after the other, 0.1 s apart,
/// and the register's own completion follows the last of them.
///
/// Its completion table adds "customersserved" (payers collected) and "tip" (what the
/// patience points and the tip upgrade brought beyond 30, else 0).
class ActionCashRegister : public Action {
public:
    static constexpr std::string_view kPayId = "actionPay";
    static constexpr double kReleaseInterval = 0.1;  // seconds between two payers leaving
    static constexpr int kTipThreshold = 30;         // points counted before "tip" reports any

    static void Describe(Schema<ActionCashRegister>& schema);

    void OnComplete() override;
    void OnCompleteEvent() override;
    void Fire() override;

    /// Queues the pop-ups and grows the delay of the register's sound by one bonus interval each.
    void VisualizePoints(Character& character, int points);
    void VisualizeTip(Character& character, int points);
    void VisualizeCashCombo(int points, int count);

    int CustomersServed() const { return _customersServed; }
    int BonusTip() const { return _bonusTip; }
    float SoundDelay() const { return _soundDelay; }

    /// The payers the register collects from now: fired "actionPay" actions that have a
    /// station, ordered by the station's object name (ties keep scene order).
    static std::vector<Action*> FindPayers(const World& world);

protected:
    int _customersServed = 0;
    int _cahsGained = 0;
    int _bonusTip = 0;
    float _soundDelay = 0;

private:
    /// Scores one payer; false when a side objective holds it back.
    bool Collect(Action& payer);
    float BonusInterval() const;

    bool _collected = false;
};

/// The leave action: strips the character of its other actions and its state machine,
/// walks it to the target (normally "Exit") and removes it there: a lone character the
/// frame after it arrives, a group leader 5 s later (or when its duration runs out
/// first). Its completion removes the character and does nothing else.
class ActionDestroy : public Action {
public:
    static constexpr double kLeaderDelay = 5;  // seconds a leader waits for its followers at the exit

    static void Describe(Schema<ActionDestroy>& schema);

    void OnComplete() override;
    void Init(const ActionData& data) override;
    /// A leaving character's patience is not topped up.
    void OnInit() override {}
    void GotoTarget() override;
    void Fire() override;

private:
    bool _walkStarted = false;
};

}  // namespace nk
