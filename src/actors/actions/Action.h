#pragma once

#include "actors/actions/ActionData.h"
#include "actors/actions/EventTable.h"

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace nk {

class BubbleSpeechPrefab;
class Character;
class Node;
class Object;
class StateMachine;
class Usable;

template <typename T>
class Schema;

/// One timed step of a character's script: a customer thinking, ordering or paying, the
/// heroine picking an item, an actor playing a line. The action manager adds the class a
/// table row names to the character and calls Init with the row. The action walks its
/// character to the target, fires there, counts its duration and ends by timing out or
/// by being serviced. At its end the character's action state machine hears "onTimeout"
/// or "onService", and the name of the state it moves to is the id of the next action.
///
/// Subclasses override the virtual steps below; each override that adds to a step calls
/// the base step too unless it means to replace it. Every step raises the static events
/// that side objectives, the tutorial, hints and the tray preview listen to; all of them
/// pass the action and its own argument table (see EventTable).
///
/// Order of calls: the manager adds the component, sets targetUsable, calls Init once.
/// The character calls Fire on arrival; a station or another action calls TryService or
/// Service; the patience component calls Timeout when patience runs out. The component
/// destroys itself at the end of the frame in which it completes.
class Action : public Component {
public:
    static void Describe(Schema<Action>& schema);

    /// This action's own copy of its row, made in Init.
    ActionData aData;
    /// The station the action was queued for; set by the action manager before Init for
    /// the heroine's chain, empty for timeline actions and follow-ups.
    Ref<Usable> targetUsable;
    /// The speech bubble a subclass opened; DestroyBubble closes it.
    Ref<BubbleSpeechPrefab> bubble;

    // Raised with the action and its table (see the .cpp for which table each carries).
    static inline ActionEvHandler OnActionInitEv;
    static inline ActionEvHandler OnActionFireEv;
    static inline ActionEvHandler OnActionServiceEv;
    static inline ActionEvHandler OnActionTimeoutEv;
    static inline ActionEvHandler OnActionCompleteEv;
    /// Raised right after each fire, service and completion event, with the same table.
    static inline ActionEvHandler OnActionEv;
    static inline ActionEvHandler OnActionDestroyEv;
    static inline ActionEvHandler OnActionNeedHelpEv;
    static inline ActionEvHandler OnActionHiddenPicked;

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    /// Seconds of scaled game time counted since Fire.
    float Timelapse() const { return _timelapse; }
    void SetTimelapse(float seconds) { _timelapse = seconds; }
    /// While set, the action does not count its time.
    bool IsTimerStopped() const { return _isTimerStopped; }
    void SetTimerStopped(bool stopped) { _isTimerStopped = stopped; }
    bool IsActionFired() const { return _isFired; }
    bool IsFinished() const { return _isFinished; }
    ActionData& GetActionData() { return aData; }
    const ActionData& GetActionData() const { return aData; }
    /// The table passed with this action's events as last filled.
    const EventTable& Hash() const { return _hash; }

    /// The character on this object, or null.
    Character* GetCharacter() const;
    /// The station the action works at: none without a character; targetUsable for the
    /// playable character; otherwise the character's current target station.
    Usable* GetActionUsable() const;
    /// Runs Service and returns true when CanService allows it; false otherwise.
    bool TryService();
    /// Raises OnActionNeedHelpEv; the patience component calls it when its grace period ends.
    void GetHelp();
    static void OnHiddenPicked(Component* sender, const EventTable& table);
    /// Sets the patience to 40 when the action runs on patience and the actor has one.
    void DropSatisfaction();
    /// Whether the action was served within the "Quick" bonus time.
    bool IsQuick() const;

    // The steps, in the order the base declares them.

    /// A hook for subclasses that need one; they call it from their own fire step.
    virtual void OnActionFire() {}
    virtual bool CanService() { return true; }
    /// OnService, tells the station, then Complete.
    virtual void Service();
    /// The patience reward of a patience action, then the service events.
    virtual void OnService();
    virtual void OnServiceEvent();
    /// Marks the action timed out, raises the timeout event, tells the station (not for
    /// the heroine's chain) and completes.
    virtual void Timeout();
    virtual void OnTimeout();
    /// Tells the station, then OnComplete.
    virtual void Complete();
    /// The end of every action: the follow-up, the chain step, the completion events and
    /// the removal of the component at the frame's end.
    virtual void OnComplete();
    virtual void OnCompleteEvent();
    /// Copies the row and starts: redirects to the state machine's state, or walks.
    virtual void Init(const ActionData& data);
    /// Lifts an exhausted patience back to a floor set by the difficulty.
    virtual void OnInit();
    /// Walks the character to the target, or fires at once.
    virtual void GotoTarget();
    /// Starts the timed work.
    virtual void Fire();
    virtual void OnFireEvent();
    /// A duration factor; 0 or less means none.
    virtual float CalculateBonusDuration() { return 0; }
    /// "#duration" times the character's "#mul_" factors, times the bonus factor.
    virtual float CalculateActionDuration();
    /// The character's arrival at a node, told to its running action.
    virtual void OnNodeReach(Node* /*node*/) {}
    /// The same arrival, told to every action of the character.
    virtual void OnNodeReachBackground(Node* /*node*/) {}
    /// The character's start of a walk, told to its running action.
    virtual void OnMove() {}
    /// Closes the bubble the action opened.
    virtual void DestroyBubble();
    /// Called back by the tutorial when it hears this action fire or be serviced.
    virtual void OnFireTutorial();
    virtual void OnServiceTutorial();

    /// The action's state machine: on the character or below it; null when there is none.
    StateMachine* FindStateMachine() const;

protected:
    /// Counts the duration while fired and times out when it has run.
    void OnUpdate() override;
    /// Removes the waypoint, closes the bubble, releases the patience and raises the
    /// destroy event.
    void OnDestroy() override;

    /// Fills the fire, service and completion tables; each starts from a cleared table.
    void FillCommon(bool serviceTable);
    EventTable& MutableHash() { return _hash; }

    Ref<Object> _tempNode;
    bool _isFired = false;
    bool _isFinished = false;
    bool _timeout = false;
    float _timelapse = 0;
    float _duration = 0;
    bool _isTimerStopped = false;
    EventTable _hash;

private:
    void WalkToOffset();
    /// Sends the end event and starts the follow-up the state machine names.
    void RunFollowUp(StateMachine& machine);
};

}  // namespace nk
