#pragma once

#include "level/objectives/SideObjective.h"

#include <set>
#include <string>
#include <vector>

namespace nk {

/// Counts services to certain customers of certain items: `param` is "<actor name
/// parts>,<item id parts>", both blank-separated and matched without regard to case as
/// parts of the actor's object name and of its items' ids. An empty part matches every
/// actor, or every actor that carries an item. Services of actions whose class begins
/// with `action` count. A param without a comma is refused at Init.
class SideObjectiveServeItemsToActors : public SideObjective {
public:
    std::vector<std::string> actors;
    std::vector<std::string> items;

    /// Throws std::invalid_argument when `param` has no comma.
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;
};

/// Counts the items among those a serviced actor carries that are one of `param`'s ids
/// (an id named twice counts twice) and completes once the count reaches the target or
/// passes it. The key must be "itemID".
class SideObjectiveServiceItem : public SideObjective {
public:
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;
};

/// Adds up the tips of completed actions of one of the classes in `action` and completes
/// once they reach `param`; "#count" only picks the meter.
class SideObjectiveGetTip : public SideObjective {
public:
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;
};

/// Counts deliveries that empty a tray the heroine had filled: a completion of class
/// `action` whose value equals `param` arms the objective, one with another value disarms
/// it, and while armed a delivery that leaves the value "0" counts once and disarms it.
class SideObjectiveFullTray : public SideObjective {
public:
    static constexpr std::string_view kDelivery = "ActionDeliverItem";

    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;
    bool IsArmed() const { return _armed; }

protected:
    void OnDestroy() override;

private:
    void CheckForDeliverItem(Component* sender, const EventTable& args);

    bool _armed = false;
};

/// Asks for every item the level offers to be carried once: each distinct id counts the
/// first time it is added to anyone's items. Its target is the number of distinct ids,
/// in place of "#count".
class SideObjectiveAllItems : public SideObjective {
public:
    void Init() override;
    /// The ids still to come.
    const std::set<std::string>& Remaining() const { return _items; }

protected:
    void OnDestroy() override;

private:
    void CustomCheck(int count, const std::string& item);

    std::set<std::string> _items;
};

/// Counts every addition to anyone's items of an item that a product slot of the
/// category `param` offers.
class SideObjectiveMakeXOf : public SideObjective {
public:
    void Init() override;

protected:
    void OnDestroy() override;

private:
    void CustomCheck(int count, const std::string& item);

    std::vector<std::string> _items;
};

/// Completes once the heroine has walked `param` units in the level's play; "#count"
/// only picks the meter. Key D logs the distance counted so far.
class SideObjectiveDistance : public SideObjective {
public:
    void Init() override;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void CustomCheck(float distance, const std::string& name);
};

/// Completes on the first new star within "#count" seconds of level time and fails once
/// the level clock has passed them. It shows no meter.
class SideObjectiveStarInHalf : public SideObjective {
public:
    void Init() override;
    void InitGUI() override;
    virtual void DeactivateProgressCircle() { DeactivateMeter(); }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void StarAcquired(int star);
};

}  // namespace nk
