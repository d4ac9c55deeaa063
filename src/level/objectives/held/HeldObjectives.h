#pragma once

#include "level/bonus/BonusManagerV2.h"
#include "level/objectives/SideObjective.h"

#include <map>
#include <string>
#include <vector>

namespace nk {

class Stocker;

/// The common shape of the objectives that must be kept for the whole level and fail on
/// one kind of event: Init subscribes the virtual CheckAction to the events a subclass
/// names, and the tear-down takes exactly those subscriptions back. A subclass says which
/// events it hears and when an event breaks the objective; a broken objective fails.
class HeldEventObjective : public HeldSideObjective {
public:
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;

    /// The events CheckAction hears from Init on.
    virtual std::vector<ActionEvHandler*> Events() const = 0;
    /// Whether the event breaks the objective.
    virtual bool Breaks(const Component* sender, const EventTable& args) const = 0;

    /// The flag is set, the table has the `sheetParam` key and the sender's class is
    /// `action`: the test most members start with.
    bool Kept(const Component* sender, const EventTable& args) const;
    /// The text under `sheetParam`.
    std::string Value(const EventTable& args) const;

private:
    std::vector<ActionEvHandler*> _subscribed;
};

/// Keeps station stocks within limits. `param` lists "name<limit" and "name>limit"
/// words: the objective fails as soon as the stock of the stocker object called name
/// drops below, or rises above, its limit. Words with neither sign are skipped and a
/// limit that is not a number reads 0. A name given twice for one sign is an error of
/// the level's data: Init throws, the objective clears its flag and stays inactive.
class SideObjectiveStockerCondition : public HeldSideObjective {
public:
    std::map<std::string, int> lessThan;
    std::map<std::string, int> moreThan;

    void Init() override;

protected:
    void OnDestroy() override;

private:
    void OnStockerEventHandler(Stocker* sender, int id, int current, int max);
};

/// A station state of class `action` may start only at the station whose value (under
/// `sheetParam`, "usable" names the station) is `param`.
class SideObjectiveNegative : public HeldEventObjective {
protected:
    std::vector<ActionEvHandler*> Events() const override;
    bool Breaks(const Component* sender, const EventTable& args) const override;
};

/// No station state of class `action` may start with the value `param` (with an empty
/// `param`, with any value).
class SideObjectiveStartNegative : public HeldEventObjective {
protected:
    std::vector<ActionEvHandler*> Events() const override;
    bool Breaks(const Component* sender, const EventTable& args) const override;
};

/// No action or station state of class `action` may complete with the value `param`.
class SideObjectiveCompleteNegative : public HeldEventObjective {
protected:
    std::vector<ActionEvHandler*> Events() const override;
    bool Breaks(const Component* sender, const EventTable& args) const override;
};

/// No character of class `action` may change to the mood (or other value) `param`.
class SideObjectiveChangeMoodNegative : public HeldEventObjective {
protected:
    std::vector<ActionEvHandler*> Events() const override;
    bool Breaks(const Component* sender, const EventTable& args) const override;
};

/// No action of the (up to two, blank-separated) classes in `action` may run out of time
/// with the value `param`.
class SideObjectiveTimeout : public HeldEventObjective {
protected:
    std::vector<ActionEvHandler*> Events() const override;
    bool Breaks(const Component* sender, const EventTable& args) const override;
};

/// The director (the character named `param`) and the actors waiting on the set for an
/// item must never get angry.
class SideObjectiveDirectorsMoodNegative : public HeldSideObjective {
public:
    void Init() override;

protected:
    void OnDestroy() override;

private:
    void MoodChanged(Component* sender, const EventTable& args);
};

/// None of the items listed in `param` may be served to a customer whose name begins
/// with "Kid", through an action or state of class `action`.
class SideObjectiveServiceItemNegative : public HeldEventObjective {
public:
    static constexpr std::string_view kChildPrefix = "Kid";

protected:
    std::vector<ActionEvHandler*> Events() const override;
    bool Breaks(const Component* sender, const EventTable& args) const override;
};

/// The bonus named `param` ("Quick", "FullOrder", "CashCombo" ...) must never be earned.
class SideObjectiveBonusNegative : public HeldSideObjective {
public:
    void Init() override;

protected:
    void OnDestroy() override;

private:
    void BonusManagerV2_OnBonus(BonusManagerV2::BonusType type, int count, const std::string& text);
};

/// Every delivery and every table cleaning must belong to a streak of two or more: a
/// streak of either kind that ends at length one fails the objective.
class SideObjectiveOnlyComboNegative : public HeldSideObjective {
public:
    void Init() override;

protected:
    void OnDestroy() override;

private:
    void ComboInARow_ComboInArowEndEv(Component* sender, const EventTable& args);
};

/// No item may be thrown away from the tray.
class SideObjectiveDontWasteItemsNegative : public HeldSideObjective {
public:
    void Init() override;

protected:
    void OnDestroy() override;

private:
    void CustomCheck(int count, const std::string& item);
};

/// The heroine may never carry more than `timesToService` items; the meter shows how
/// much of that allowance is in use.
class SideObjectiveHaveXItemsNegative : public HeldSideObjective {
public:
    void Init() override;

protected:
    void OnDestroy() override;

private:
    void CustomCheck(int count, const std::string& item);
    void ItemsCountChanged(int count, const std::string& item);
};

/// No action of class `action` whose actor has patience may complete with a patience
/// level above `param`.
class SideObjectiveDirectorAngry : public HeldEventObjective {
protected:
    std::vector<ActionEvHandler*> Events() const override;
    bool Breaks(const Component* sender, const EventTable& args) const override;
};

/// Kept unless a scripted customer action fails it.
class SideObjectiveSimpleNegative : public HeldSideObjective {};

/// Customers paying through `action` with patience below `param` pay nothing: the cash
/// register skips them. It never fails.
class SideObjectivePointsByMood : public HeldSideObjective {
public:
    bool BlockActioon(const std::string& action, const std::string& param) override;
};

/// Changes a game rule for the level instead of setting a goal: `param` holds
/// "name=value" parts separated by ";" ("useGracePeriod=false"). It neither completes
/// nor fails, and the rules are reset when it goes. A "useGracePeriod" part without "="
/// makes Init throw before the objective is initialised.
class SideObjectiveModifier : public HeldSideObjective {
public:
    void Init() override;
    void OnComplete() override {}
    void Fail() override {}
    void OnLevelEnd() override {}

protected:
    void OnDestroy() override;
};

}  // namespace nk
