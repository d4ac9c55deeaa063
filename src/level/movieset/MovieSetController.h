#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/SceneCall.h"

#include <optional>
#include <string>
#include <vector>

namespace nk {

class Action;
class MovieSetHelperUsable;
class Node;
class SpriteRenderer;
class StateBreak;
class Usable;

template <typename T>
class Schema;

/// The brain of the movie set, on the set station's object. It counts the scenes called
/// and started against the number the level asks for, calls the actors of the next scene
/// one after another, keeps the list of actors and actor orders now on the set and sends
/// them away one after another, opens and closes the set helpers, switches the actors'
/// spotlights, and switches the set off at the end of the day or once every scene asked
/// for has been called.
///
/// The five call lists are wired in the scene; each gets its number as the call's value
/// (`eventParam`, or an actor's spot number).
class MovieSetController : public Component {
public:
    static void Describe(Schema<MovieSetController>& schema);

    /// Seconds between two actors leaving the set.
    static constexpr float kDismissGap = 0.7f;
    /// Seconds from disabling the set to ending the director's last wait.
    static constexpr double kDisableDelay = 3.2;

    /// Stations that supply set props; opened by name for the director's order.
    std::vector<Ref<MovieSetHelperUsable>> helpers;
    /// When the actors of a scene are called.
    CallList OnStartEvents;
    /// When a scene fails.
    CallList OnFailEvents;
    /// When an actor starts acting, with the spot number.
    CallList OnActorAct;
    /// When an actor leaves, with the spot number.
    CallList OnActorLeave;
    /// When a scene starts playing.
    CallList OnDirect;
    int _eventParam = 0;
    /// The actors' spotlights, in spot order.
    std::vector<Ref<SpriteRenderer>> _spotlights;

    /// The controller of the running level scene, or null.
    static MovieSetController* Find();

    StateBreak* MovieSetState() const;
    /// Stores the break state, switches it with the set and, from the second assignment
    /// on, disables the set when it is off or every scene asked for has been called.
    void SetMovieSetState(StateBreak* value);
    bool MovieSetEnabled() const { return _movieSetEnabled; }
    /// Stores the flag and passes it on to the current break state.
    void SetMovieSetEnabled(bool value);
    /// Scenes that started playing.
    int ScenesPlayed() const { return _scenesCompleted; }
    /// Stores the count here and in the level's count of scenes played.
    void SetScenesPlayed(int value);
    int ScenesToPlay() const { return _scenesToPlay; }
    /// Scenes whose actors were called.
    int ScenesCalled() const { return _scenesPlayed; }
    const std::vector<Ref<Action>>& RegisteredActors() const { return _registeredActors; }

    void InvokeStartEvents();
    void InvokeFailEvents();
    void InvokeDirectorEvent();
    void InvokeActorActEvent(int index);
    void InvokeActorLeaveEvent(int index);

    /// true: unblocks and opens the click collider of every helper whose object name is
    /// in `targetHelpers` (all helpers without a list). false: blocks and closes all.
    void EnableHelpers(bool state,
                       const std::optional<std::vector<std::string>>& targetHelpers = std::nullopt);
    /// Counts a scene called, moves the level's movie set to its next scene and creates
    /// the i-th set-up row's action i x the level's actor delay later. Nothing without
    /// a movie set.
    void CallActors();
    /// Times out every registered actor but `ignore`, 0.7 s apart in registration order,
    /// empties the list, tells the actors' state when an actor order gave up, and
    /// switches the spotlights off.
    void DismissActors(Action* ignore, bool failed);
    /// Appends the actor (twice is allowed); an act arriving while the set calls actors
    /// counts there.
    void RegisterActor(Action* actor);
    /// Removes the first occurrence of the actor, if any.
    void UnregisterActor(Action* actor);
    /// Switches on the spotlights of the current scene's actors.
    void ShowSpotlights();
    void HideSpotlights();
    /// Switches the first sprite renderer on the node or its active descendants.
    void SetSpotlightActive(Node* targetNode, bool newState);
    /// Ends the director's waiting 3.2 s later, if he is still at the set waiting.
    void DisableSet();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnDayEndHandler();

    Ref<Usable> _usable;
    std::vector<Ref<Action>> _registeredActors;
    Ref<StateBreak> _movieSetState;
    int _scenesPlayed = 0;
    int _scenesToPlay = 0;
    bool _movieSetEnabled = false;
    int _scenesCompleted = 0;
    bool _isInit = false;
};

}  // namespace nk
