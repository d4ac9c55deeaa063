#pragma once

#include "actors/actions/Action.h"
#include "actors/service/ActionRequireItem.h"

#include "engine/input/PointerHandler.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace nk {

class Bubble;
class StatePickOnce;

/// A customer who asks for one of the quest items hidden about the location (pick-once
/// stations). At its station it chooses, at random, one hidden item that is still there
/// or that the heroine carries, and waits for it like any order; each one served adds the
/// "QuestItems" bonus. With nothing left to ask for it leaves for "Exit" without
/// ordering. While it waits, the end of the working day fails an unfinished objective.
///
/// The objective's parameter may change the order before it starts: the words after
/// "emot" give its pose (the first word), and the words after "nodes" its target, one
/// per earlier timed wait of the customer ("none" keeps the row's).
class ActionRequireQuestItem : public ActionRequireItem {
public:
    static constexpr const char* kLeaveTarget = "Exit";
    static constexpr const char* kBonusRow = "QuestItems";

    static void Describe(Schema<ActionRequireQuestItem>& schema);

    /// Nothing could be ordered; the customer leaves on the next frame.
    bool forceLeave = false;

    void Init(const ActionData& data) override;
    void Fire() override;
    void OnService() override;
    /// Handler of the level's day end.
    void FailOnDayEnd();

    /// The pick-once stations under the active location, inactive ones included, whose
    /// object is active or whose item the heroine carries.
    static std::vector<StatePickOnce*> Candidates(const World& world);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool _leaving = false;
};

/// A courier's wait at its station with a package. It fires with the courier clickable
/// and a draining mark over the station (an exclamation over the courier when the
/// station has no order bubble); a click on the courier freezes the wait, so it only
/// ends by the heroine's collection (ActionPickPackage) or, unclicked, by its duration.
/// A courier that arrives after the objective is completed goes away at once.
class ActionDeliverPackage : public Action, public PointerHandler {
public:
    static constexpr const char* kMark = "exclamation";

    static void Describe(Schema<ActionDeliverPackage>& schema);

    /// The courier's own speech-bubble owner, when it shows the mark.
    Ref<Bubble> _bubble;
    Ref<Usable> _usable;

    void Fire() override;
    void OnComplete() override;
    /// The pointer released on the courier: the wait no longer runs out.
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    void EnableCollider(bool enabled);
};

/// The heroine's collection of a package at the courier's station. When it starts it
/// freezes the station's mark and queues "controllableLeavePackage" right behind itself;
/// at its end it serves the courier waiting there, if any, and drops her further
/// requests of the same kind. Without the station (gone meanwhile) it only ends.
class ActionPickPackage : public Action {
public:
    static constexpr const char* kLeaveRow = "controllableLeavePackage";

    static void Describe(Schema<ActionPickPackage>& schema);

    void Init(const ActionData& data) override;
    void OnComplete() override;
};

/// The heroine putting a collected package away: a plain action under a name of its own.
class ActionLeavePackage : public Action {
public:
    static void Describe(Schema<ActionLeavePackage>& schema);
};

}  // namespace nk
