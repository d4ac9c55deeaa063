#pragma once

#include "actors/actions/ActionData.h"

#include "framework/core/BaseManager.h"

#include "engine/scene/Event.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nk {

class Action;
class Object;
class SceneDocument;
class StateMachine;
class Usable;

template <typename T>
class Schema;

/// The level's one maker of actions. It resolves an action row's actor, clears what the
/// actor was doing, adds the action class the row's "#type" names and starts it. It also
/// keeps the per-action state-machine templates ("Prefabs/ActionFSM/" + name) and, once
/// the timeline has fired its last entry, watches for the moment no action is left.
class ActionManager : public BaseManager<ActionManager> {
public:
    static void Describe(Schema<ActionManager>& schema);

    /// A line of a movie-set scene: who plays which action row with which items, and when
    /// (0 for the lines that set the scene up).
    struct SceneLine {
        float timeStamp = 0;
        std::string character;
        std::string action;
        std::string items;
    };

    /// Raised once per level when the Gameplay timeline has run out of actions.
    static inline Event<> OnLevelEnd;

    static constexpr double kWatchInterval = 1;     // seconds between end-of-timeline checks
    static constexpr double kGameplayEndDelay = 3;  // seconds from the last action to the next timeline
    static constexpr double kOtherEndDelay = 1.5;

    /// Places the manager under the scene's init manager.
    void Init() override;

    /// A fresh record of the action table's row, or nothing when the table has no such row.
    std::optional<ActionData> operator[](std::string_view id) const { return Get(id); }
    std::optional<ActionData> Get(std::string_view id) const;

    /// The timeline's entry point: resolves the actor text (written back into the record),
    /// makes a new actor when needed, removes the actor's actions and creates the action.
    /// Null, with a warning, when there is no actor or no such class.
    Action* CreateAction(ActionData aData);
    /// Creates the action on a known actor without touching its other actions. Null, with
    /// a warning, when the class is unknown or no action. What Init throws reaches the caller.
    Action* CreateAction(const ActionData& aData, Object* actor, Usable* targetUsable);
    /// A movie-set line: nothing for timed lines, the director's line or an empty one.
    Action* CreateAction(const SceneLine& line);

    /// Attaches a copy of the state-machine template "Prefabs/ActionFSM/" + name to the
    /// actor and returns its machine; null when the template is missing (remembered, so it
    /// is not looked for again) or has no machine.
    StateMachine* TryCreateActionFSM(const std::string& fsmFilename, Object* actor);

    /// Starts checking every second whether any counted action is left; when none is, ends
    /// the Gameplay (once) and moves to the next timeline after a short pause.
    void CheckLastTLActionIsCompleted();
    /// Whether an action that keeps the timeline open is still on an active object.
    bool FindAnyCurrentAction() const;
    /// Stops the end-of-timeline checks and a timeline switch they have scheduled; a
    /// timeline that starts by other means calls it.
    void CancelLastTLActionWatch();

    /// The actor text with "%playable" and "name%itemGroup" resolved.
    static std::string ResolveActorText(std::string_view actor);

protected:
    void OnDestroy() override;

private:
    void OnWatch();
    /// Destroys, at once, the actor's state machine copy, its actions and every component
    /// added after its first action.
    static void RemoveActions(Object& actor);

    std::map<std::string, std::shared_ptr<const SceneDocument>, std::less<>> _actionFSMDictionary;
    TimerId _watchTimer = 0;
    TimerId _switchTimer = 0;
};

}  // namespace nk
