/*
 * Drives the studio's supporting jobs: the make-up artist at her table, photo requests and the
 * shot that serves them, and switching the set on or off. The artist follows her table's state
 * every update and changes pose with it. A separate one-shot action only flags her to leave, and
 * she goes by herself once the table is idle. Photo requests pass their events to their station,
 * and a finished shot services those that have fired.
 */
#include "actors/movieset/actions/StudioActions.h"

#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "level/movieset/MovieSetController.h"
#include "ui/bubbles/SatisfactionMetter.h"

#include "engine/input/Collider2D.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace nk {
namespace {

// Does nothing in a level without a controller.
void SwitchMovieSet(bool enabled) {
    if (MovieSetController* controller = MovieSetController::Find())
        controller->SetMovieSetEnabled(enabled);
}

}  // namespace

// --- ActionMakeUpArtist -------------------------------------------------------------------

void ActionMakeUpArtist::Describe(Schema<ActionMakeUpArtist>& /*schema*/) {}

void ActionMakeUpArtist::Fire() {
    Action::Fire();
    Object* table = GetWorld().FindWithTag(kTableTag);
    // The table is found by tag, independently of the action's own target. When none is found the
    // reference stays null, and OnUpdate then does no more than the base update.
    _makeUpTable = table ? table->GetComponent<Usable>() : nullptr;
    if (Usable* station = _makeUpTable.Get())
        station->OnActionFire(this);
    Character* character = GetCharacter();
    if (BoxCollider2D* collider = character ? character->collider.Get() : nullptr)
        collider->SetEnabled(false);
}

void ActionMakeUpArtist::OnUpdate() {
    Action::OnUpdate();
    // Checked after the base update, so an action that was doomed during it changes no pose and
    // sends nobody away.
    if (!IsActionFired() || IsDoomed())
        return;
    Usable* table = _makeUpTable.Get();
    const UsableState* state = table ? table->currentState.Get() : nullptr;
    if (!state)
        return;
    const bool working = state->id == kWorkingState;
    // _startedWorking remembers the last seen state, so the pose is written only when work begins
    // or ends, not on every update.
    if (!_startedWorking && working) {
        _startedWorking = true;
        aData.emot = kWorkingEmot;
    } else if (_startedWorking && !working) {
        _startedWorking = false;
        aData.emot = kSittingEmot;
    }
    Node* head = table->nodeNPC.Get();
    // She leaves only when the table is back in its waiting state and its customer node is free or
    // absent, so a request made during a treatment is held until the customer has gone.
    if (forceLeave && !_sentAway && state->id == kWaitingState && (!head || head->Free()))
        SendAway();
}

void ActionMakeUpArtist::SendAway() {
    ActionData leave;
    leave.actor = GetObject().Name();
    leave.id = "ActionLeave";
    leave.type = "ActionDestroy";
    leave.target = "Exit";
    // The leave action replaces this one; until it does, she is not sent twice.
    _sentAway = true;
    // The leave row is built in code and created on her own object, with her object name as the
    // actor.
    if (ActionManager* manager = ActionManager::Instance())
        manager->CreateAction(leave, &GetObject(), nullptr);
}

// --- ActionLeaveAfter ---------------------------------------------------------------------

void ActionLeaveAfter::Describe(Schema<ActionLeaveAfter>& /*schema*/) {}

void ActionLeaveAfter::OnStart() {
    // Flags only the artists present at this moment; the departure itself is left to their
    // OnUpdate. The action then destroys itself without waiting to fire.
    for (ActionMakeUpArtist* artist : GetWorld().FindAll<ActionMakeUpArtist>())
        artist->forceLeave = true;
    GetWorld().Destroy(*this);
}

// --- Photos -------------------------------------------------------------------------------

void ActionRequirePhoto::Describe(Schema<ActionRequirePhoto>& /*schema*/) {}

void ActionRequirePhoto::Fire() {
    Character* character = GetCharacter();
    // The patience meter is turned on before the base fire, and the station hears of the request
    // last.
    if (SatisfactionMetter* meter = character ? character->_satisfactionMetter.Get() : nullptr)
        meter->SetIsEnabled(true);
    Action::Fire();
    OnActionFire();
}

void ActionRequirePhoto::OnActionFire() {
    if (Usable* station = GetActionUsable())
        station->OnActionFire(this);
}

void ActionRequirePhoto::OnTimeout() {
    if (Usable* station = GetActionUsable())
        station->OnActionTimeout(this);
}

void ActionTakePhoto::Describe(Schema<ActionTakePhoto>& /*schema*/) {}

void ActionTakePhoto::OnComplete() {
    if (IsDoomed())
        return;
    // Requests are collected before any is serviced, because servicing can change the set of
    // actions being searched. They are matched by row id rather than by class, and only fired ones
    // count, so a character still walking to the spot is left out.
    std::vector<Ref<Action>> requests;
    for (Action* action : GetWorld().FindAll<Action>()) {
        if (action->aData.id == ActionRequirePhoto::kPhotoId && action->IsActionFired())
            requests.emplace_back(action);
    }
    // Serving one request may end another's; each is checked again when its turn comes.
    for (const Ref<Action>& request : requests) {
        Action* live = request.Get();
        if (live && live->IsActionFired() && !live->IsDoomed())
            live->Service();
    }
    Action::OnComplete();
}

// --- Switching the set --------------------------------------------------------------------

void ActionEnableMovieSet::Describe(Schema<ActionEnableMovieSet>& /*schema*/) {}

void ActionEnableMovieSet::OnComplete() {
    if (IsDoomed())
        return;
    // The set is switched before the base completion, so actions started by that completion find
    // it already enabled.
    SwitchMovieSet(true);
    Action::OnComplete();
}

void ActionDisableMovieSet::Describe(Schema<ActionDisableMovieSet>& /*schema*/) {}

void ActionDisableMovieSet::OnComplete() {
    if (IsDoomed())
        return;
    // Same order as enabling: the set is off before completion lets anything else follow.
    SwitchMovieSet(false);
    Action::OnComplete();
}

}  // namespace nk
