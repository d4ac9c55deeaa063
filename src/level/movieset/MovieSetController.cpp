/*
 * Drives the movie set by joining the level's scene list, the set's station and the actions of the
 * actors on it. CallActors steps to the next scene and schedules its actions; the running ones are
 * listed through RegisterActor and leave through UnregisterActor or, together, through
 * DismissActors. The called and started counts are separate, and the called count is what
 * SetMovieSetState compares with the level's demand to switch the set off. Other objects are held
 * as handles and looked up at the moment of use, so one that has gone is skipped.
 */
#include "level/movieset/MovieSetController.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/movieset/MovieSetHelper.h"
#include "actors/movieset/MovieSetStates.h"
#include "actors/movieset/actions/ActorActions.h"
#include "actors/movieset/actions/DirectorActions.h"
#include "actors/stations/Usable.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/movieset/MovieSet.h"

#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

namespace {

// Null both without a level and for a level that has no movie set, so callers have to test it.
MovieSet* LevelMovieSet() {
    TMLevel* level = TMLevel::InstanceIfAny();
    return level ? level->movieSet.get() : nullptr;
}

}  // namespace

// The registered actors, the counters and the flags are left out: they are running state that
// OnCreate sets.
void MovieSetController::Describe(Schema<MovieSetController>& schema) {
    schema.Field("helpers", &MovieSetController::helpers)
        .Field("OnStartEvents", &MovieSetController::OnStartEvents)
        .Field("OnFailEvents", &MovieSetController::OnFailEvents)
        .Field("OnActorAct", &MovieSetController::OnActorAct)
        .Field("OnActorLeave", &MovieSetController::OnActorLeave)
        .Field("OnDirect", &MovieSetController::OnDirect)
        .Field("_eventParam", &MovieSetController::_eventParam)
        .Field("_spotlights", &MovieSetController::_spotlights);
}

MovieSetController* MovieSetController::Find() {
    World* world = World::Current();
    return world ? world->FindFirst<MovieSetController>() : nullptr;
}

// Without a level the number of scenes to play is 0, which SetMovieSetState does not treat as
// finished. The set starts switched off, with its spotlights dark and its helpers blocked.
void MovieSetController::OnCreate() {
    _isInit = false;
    _movieSetEnabled = false;
    _registeredActors.clear();
    _scenesPlayed = 0;
    _scenesCompleted = 0;
    TMLevel* level = TMLevel::InstanceIfAny();
    _scenesToPlay = level ? level->GetScenesAmount() : 0;
    _usable = GetComponent<Usable>();
    TMLevel::OnDayEnd.Subscribe(this, &MovieSetController::OnDayEndHandler);
    HideSpotlights();
    EnableHelpers(false);
}

void MovieSetController::OnDestroy() {
    TMLevel::OnDayEnd.UnsubscribeAll(this);
}

void MovieSetController::OnDayEndHandler() {
    SetMovieSetEnabled(false);
}

StateBreak* MovieSetController::MovieSetState() const {
    return _movieSetState.Get();
}

// With 3 scenes to play and 3 called, the next state assigned is switched off again and the
// director's wait is brought to an end. The first assignment after OnCreate skips this, because
// the set is still disabled then and would be closed before it was ever opened.
void MovieSetController::SetMovieSetState(StateBreak* value) {
    _movieSetState = value;
    if (value) {
        value->SetEnabled(_movieSetEnabled);
        // The test for at least one scene matters: with 0 to play, 0 called would already count as
        // finished.
        const bool allCalled = _scenesToPlay >= 1 && _scenesPlayed >= _scenesToPlay;
        if ((!_movieSetEnabled || allCalled) && _isInit) {
            value->SetEnabled(false);
            DisableSet();
        }
    }
    // Set after the test above, so that it takes effect from the next assignment on. Assigning
    // null counts as the first one too.
    _isInit = true;
}

// Does not end the director's wait by itself; that follows when the next state is assigned while
// the set is off.
void MovieSetController::SetMovieSetEnabled(bool value) {
    _movieSetEnabled = value;
    if (StateBreak* state = _movieSetState.Get())
        state->SetEnabled(value);
}

// Leaves _scenesPlayed alone, which counts calls of actors and is raised in CallActors.
void MovieSetController::SetScenesPlayed(int value) {
    _scenesCompleted = value;
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->scenesPlayed = value;
}

void MovieSetController::InvokeStartEvents() {
    OnStartEvents.Invoke(std::to_string(_eventParam));
}
void MovieSetController::InvokeFailEvents() {
    OnFailEvents.Invoke(std::to_string(_eventParam));
}
void MovieSetController::InvokeDirectorEvent() {
    OnDirect.Invoke(std::to_string(_eventParam));
}
void MovieSetController::InvokeActorActEvent(int index) {
    OnActorAct.Invoke(std::to_string(index));
}
void MovieSetController::InvokeActorLeaveEvent(int index) {
    OnActorLeave.Invoke(std::to_string(index));
}

void MovieSetController::EnableHelpers(bool state,
                                       const std::optional<std::vector<std::string>>& targetHelpers) {
    for (const Ref<MovieSetHelperUsable>& ref : helpers) {
        MovieSetHelperUsable* helper = ref.Get();
        if (!helper)
            continue;
        // The list narrows opening and not closing. A helper that is not named keeps its present
        // condition, so helpers opened earlier stay open until a call with false.
        if (state && targetHelpers &&
            std::find(targetHelpers->begin(), targetHelpers->end(), helper->GetObject().Name()) ==
                targetHelpers->end())
            continue;
        helper->blockActions = !state;
        if (auto* collider = helper->GetComponent<Collider2D>())
            collider->SetEnabled(state);
    }
}

void MovieSetController::CallActors() {
    MovieSet* movieSet = LevelMovieSet();
    if (!movieSet)
        return;
    // Counted before the scene is fetched, so a movie set without scenes still counts the call.
    ++_scenesPlayed;
    MovieScene* scene = movieSet->NextScene();
    if (!scene)
        return;
    TMLevel* level = TMLevel::InstanceIfAny();
    const double step = level ? level->GetActorsDelay() : 0;
    const std::vector<MovieSceneData>& rows = scene->SceneConfigEvents();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The line is copied into the delayed call, which may run long after this loop has ended.
        // With a delay of 0.5 the first three actions are created after 0, 0.5 and 1 second.
        ActionManager::SceneLine line = rows[i].ToSceneLine();
        Utils::DelayedCall(this, double(i) * step, [line] {
            // Looked up when the delay is over, as the manager may be gone by then.
            if (ActionManager* actions = ActionManager::Instance())
                actions->CreateAction(line);
        });
    }
}

// For the list A, ignored, B, A is timed out at 0 and B at 0.7 seconds: the ignored entry takes up
// no gap. An entry whose action no longer exists, or is of another kind, does take one.
void MovieSetController::DismissActors(Action* ignore, bool failed) {
    float delay = 0;
    for (const Ref<Action>& ref : _registeredActors) {
        Action* action = ref.Get();
        if (action && action == ignore)
            continue;
        if (auto* order = dynamic_cast<ActionActorRequireItem*>(action))
            order->ForceTimeout(delay);
        else if (auto* act = dynamic_cast<ActionAct*>(action))
            act->ForceTimeout(failed, delay);
        delay += kDismissGap;
    }
    // The ignored action is dropped from the list as well, though it is not timed out.
    _registeredActors.clear();
    Usable* usable = _usable.Get();
    auto* actorsState = usable ? dynamic_cast<StateSetRequireActors*>(usable->currentState.Get()) : nullptr;
    // The cast gives null for a null `ignore`, so a dismissal without a cause does not report a
    // failure to the state.
    if (actorsState && dynamic_cast<ActionActorRequireItem*>(ignore))
        actorsState->OnActorsFailed();
    HideSpotlights();
}

void MovieSetController::RegisterActor(Action* actor) {
    if (!actor)
        return;
    _registeredActors.emplace_back(actor);
    Usable* usable = _usable.Get();
    auto* actorsState = usable ? dynamic_cast<StateSetRequireActors*>(usable->currentState.Get()) : nullptr;
    // An actor's order is listed too, but just an ActionAct is reported to the state as an
    // arrival.
    if (actorsState && dynamic_cast<ActionAct*>(actor))
        actorsState->OnActorRegistered();
}

void MovieSetController::UnregisterActor(Action* actor) {
    auto found = std::find_if(_registeredActors.begin(), _registeredActors.end(),
                              [actor](const Ref<Action>& ref) { return ref.Get() == actor; });
    // The null test is needed because a handle whose action is gone also yields null and would
    // match a null argument.
    if (actor && found != _registeredActors.end())
        _registeredActors.erase(found);
}

// With four spotlights and two actors the first two are lit. The others are not switched off here,
// so HideSpotlights has to clear the previous scene's lights.
void MovieSetController::ShowSpotlights() {
    MovieSet* movieSet = LevelMovieSet();
    MovieScene* scene = movieSet ? movieSet->CurrentScene() : nullptr;
    if (!scene || _spotlights.empty())
        return;
    for (size_t i = 0; i < _spotlights.size() && int(i) < scene->ActorsCount(); ++i)
        if (SpriteRenderer* spotlight = _spotlights[i].Get())
            spotlight->SetEnabled(true);
}

void MovieSetController::HideSpotlights() {
    for (const Ref<SpriteRenderer>& ref : _spotlights)
        if (SpriteRenderer* spotlight = ref.Get())
            spotlight->SetEnabled(false);
}

void MovieSetController::SetSpotlightActive(Node* targetNode, bool newState) {
    if (!targetNode)
        return;
    if (SpriteRenderer* sprite = targetNode->GetObject().GetComponentInChildren<SpriteRenderer>())
        sprite->SetEnabled(newState);
}

// The director is looked up after the delay, so if he has left his node by then nothing happens.
void MovieSetController::DisableSet() {
    Utils::DelayedCall(this, kDisableDelay, [this] {
        Usable* usable = _usable.Get();
        NodeUsable* node = usable ? usable->nodeNPC.Get() : nullptr;
        Character* director = node ? node->GetCharacter() : nullptr;
        if (!director)
            return;
        if (auto* wait = director->GetComponent<ActionDirectorWait>())
            wait->TryService();
    });
}

}  // namespace nk
