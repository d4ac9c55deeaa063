#pragma once

#include "actors/actions/ActionData.h"
#include "actors/actions/EventTable.h"

#include "engine/input/PointerHandler.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

#include <optional>
#include <string>
#include <vector>

namespace nk {

class Action;
class SpriteRenderer;
class Usable;

template <typename T>
class Schema;

/// The behaviour of a station in one state of its machine. The station adds the class
/// the UsableState table's "#type" names for the active state, and replaces it with a
/// fresh one at every event sent to the machine. The state decides what a click asks the
/// heroine to do, reacts to the actions that fire, are serviced, time out or complete at
/// the station, and moves the machine on with "OnService", "OnComplete", "OnTimeout" and
/// "OnBrawl".
///
/// It announces the station's life on six static events; each carries the state and its
/// own table holding "usable" = the station object's name (OnUsableClick: the state only).
///
/// The base behaviour (also under the names StateSimple and UsableStateBlocker): a click
/// queues the row's "#onClickAction"; a service sends "OnService", so that the state
/// replacing it hears the completion and sends "OnComplete".
class UsableState : public Component, public PointerHandler {
public:
    static void Describe(Schema<UsableState>& schema);

    /// The state refuses clicks.
    bool isBlocked = false;
    /// The UsableState row and machine state this component stands for; set by the
    /// station right after adding it.
    std::string id;
    std::string onClickAction;
    /// Seconds left, for timed states.
    float duration = 0;
    /// The action a click asks for; read from the table on the first click unless a
    /// subclass has chosen it before.
    std::optional<ActionData> reActionData;

    static inline ActionEvHandler OnStateStartEv;
    static inline ActionEvHandler OnStateFireEv;
    static inline ActionEvHandler OnStateServiceEv;
    static inline ActionEvHandler OnStateCompleteEv;
    static inline ActionEvHandler OnStateTimeoutEv;
    /// Every release on the station, before anything may refuse it.
    static inline Event<UsableState*> OnUsableClick;

    /// The station on this object, or null.
    Usable* GetUsable() const;
    const EventTable& Hash() const { return _hash; }

    /// The heroine has taken the station's item: sounds "pickItem_" + the slot's item and
    /// the station's "pickItem". Item stations add their own bookkeeping.
    virtual void PickItem();
    virtual void TryFire() {}
    virtual void Fire() {}
    virtual void OnActionComplete(Action* action);
    virtual void OnActionTimeout(Action* action);
    virtual void OnActionBrawl(Action* action);
    virtual void OnActionService(Action* action);
    virtual void OnActionFire(Action* action);
    /// Remembers when the press came.
    virtual void MouseDownHandler();
    /// The click rule: announce, then, unless refused, queue `reActionData` on the
    /// station's chain.
    virtual void MouseUpHandler();
    virtual void OnServiceEvent();
    virtual void OnCompleteEvent();
    virtual void OnFireEvent();
    virtual void OnStartEvent();
    virtual void OnTimeoutEvent();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    /// Announces the state.
    void OnStart() override;

    /// Sends the event to the station's machine when the object has a station.
    void Send(const std::string& eventStr);
    /// Clears the table and sets "usable".
    void FillHash();

    EventTable _hash;
    /// Real time of the last press, in seconds.
    double _clickStart = 0;
    float _gracePeriod = 0.2f;
};

class StateSimple : public UsableState {};

class UsableStateBlocker : public UsableState {};

/// Ends itself with "OnTimeout" once the row's "#duration" seconds of game time have
/// passed; a duration of 0, empty or not a number never ends.
class StateTimed : public UsableState {
protected:
    void OnStart() override;
    void OnUpdate() override;
};

/// A completing action counts as service: it sends "OnService" instead of "OnComplete".
class StateWorking : public UsableState {
public:
    void OnActionComplete(Action* action) override;
};

/// Takes a station away from the player for a while: its state refuses clicks and the
/// station's own pointer handling is off until Destroy. Hovering still shows the
/// highlight on the station's sprites.
class StateNonPlayer : public Component, public PointerHandler {
public:
    bool _isBlinking = false;

    void Init();
    /// Restores the default look, unblocks the state, enables the station and removes
    /// this component.
    void Destroy();
    void StartBlinking();

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

private:
    void Apply(const MaterialRef& material);

    Ref<UsableState> _currentState;
    Ref<Usable> _currentUsable;
    std::vector<Ref<SpriteRenderer>> _spriteRenderers;
    MaterialRef _defaultMaterial;
    MaterialRef _highlightMaterial;
    MaterialRef _blinkingMaterial;
};

}  // namespace nk
