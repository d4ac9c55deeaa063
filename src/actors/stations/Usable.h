#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Action;
struct ActionData;
class Animator;
class Character;
class EventTable;
class ImageBubble;
class Node;
class NodeUsable;
class RectTransform;
class SlotItem;
class SpriteRenderer;
class StateMachine;
class UpgradeBonus;
class UsableState;

template <typename T>
class Schema;

/// A text under a key, as station data names animations by purpose.
struct StringStringPair {
    std::string key;
    std::string value;

    static void Describe(Schema<StringStringPair>& schema);
};

/// One extra sound a station plays beside the standard one of an event.
struct AudioLinker {
    std::string EventId;
    std::string AudioClip;

    static void Describe(Schema<AudioLinker>& schema);
};

/// The hub of every clickable thing of a level at which characters do something: a
/// shelf, a timer device, the cash register, a table, the movie set. It runs the
/// station's state machine and keeps, for the machine's active state, one state
/// component: the UsableState subclass that the UsableState table's "#type" names for
/// the state's id. Everything that happens at the station (an action firing, being
/// serviced, timing out, completing, a brawl) is passed on to that state, which decides
/// what a click asks the heroine to do and moves the machine on.
///
/// The station also gives pointer feedback (a press shrinks it, hovering highlights it,
/// a queued click makes it blink), knows its nodes (the head of the customers' line and
/// where the heroine stands) and the customers registered at it, and hands a click's
/// action to the heroine's (or the helper's) chain.
///
/// The machine is `usableStateFSM`: a machine placed under the station is the station's
/// own; one elsewhere is a shared template, copied under the station at start.
class Usable : public Component, public PointerHandler {
public:
    static void Describe(Schema<Usable>& schema);

    /// The station's state machine (see the class comment).
    Ref<StateMachine> usableStateFSM;
    /// An event sent to the machine at start; for a station without a machine, the id of
    /// its only state.
    std::string initState;
    /// Further objects whose sprites take the highlight, blink and default looks.
    Ref<Object> highlightedObject;
    std::vector<Ref<Object>> highlightedObjects;
    /// The state component created last; null once removed or when none could be made.
    Ref<UsableState> currentState;
    /// Parent of the station's node objects; its child tagged "NodePlayable" is where the
    /// heroine stands.
    Ref<Object> nodeContainer;
    /// Head of the customers' line.
    Ref<NodeUsable> nodeNPC;
    std::vector<AudioLinker> sounds;
    /// Hover highlighting is off.
    bool blockMouseMoveEvents = false;
    /// Pointer input and chain requests are refused.
    bool isBlocked = false;
    bool useGracePeriod = false;
    /// The station is occupied: its line head counts as neither free nor empty.
    bool isBusy = false;
    /// Keeps the image bubble open while nobody stands at the station.
    bool forceBubble = false;
    /// Plays "use"; the states play the clips `animations` names.
    Ref<Animator> animator;
    std::vector<StringStringPair> animations;
    /// The sprite of the item last placed into this station.
    SpriteRef basicSprite;
    Ref<ImageBubble> imageBubble;
    Ref<Node> playerNode;
    std::string timerSoundNormal;
    std::string timerSoundLoop;
    std::string timerSoundReadyLoop;
    std::string timerSoundOverdue;

    static constexpr float kPressedScale = 0.8f;
    static constexpr float kQuickPickBonus = 0.3f;  // less of a pick's time for a "Quick" product
    static constexpr double kPressSeconds = 0.2;

    /// The station's own SlotItem, else that of its first direct child having one, else null.
    virtual SlotItem* GetUsableSlotItem() const;
    /// The UsableState component on the station object (not the cached field).
    UsableState* GetCurrentState() const;
    /// The running copy of the state machine; null for a station without one.
    StateMachine* GetStateMachine() const;
    /// The machine's active state name; "" without a machine.
    std::string ActiveStateName() const;

    /// Called by the line head when a customer takes or leaves the station's node.
    /// Playable characters and followers are not recorded.
    void RegisterCharacter(Character& character);
    virtual void UnregisterCharacter(Character& character);
    /// The fired action of the first registered customer whose action is fired, or null.
    Action* GetCurrentFiredAction() const;
    bool IsRegistered(const Character& character) const;

    // Routing of what actions do here to the current state.
    void OnActionFire(Action* action);
    virtual void OnActionService(Action* action);
    void OnActionTimeout(Action* action);
    void OnActionComplete(Action* action);
    void OnActionBrawl(Action* action);
    /// Called by a state right after it moved the machine: the new state hears the same
    /// step with no action.
    void OnStateFire(UsableState* state);
    void OnStateService(UsableState* state);
    void OnStateTimeout(UsableState* state);
    void OnStateComplete(UsableState* state);

    /// The transition: plays the old state's name + "_" + event, sends the event and
    /// replaces the state component with a fresh one for the (new) active state, also when
    /// the state did not change. Nothing for a station without a machine. A state whose
    /// class can't be made is logged and leaves the station without a state.
    void SendFSMEvent(const std::string& eventStr);
    /// Makes `machine` (already placed under the station) the station's running machine and
    /// replaces the state component with one for its active state.
    void ReplaceStateMachine(StateMachine& machine);

    /// Hands a click's action to the first controllable that the actor text names
    /// ("%playable" and blank-separated names or tags, tried in order). Nothing while the
    /// station is blocked, or without data or actor.
    void AddToChain(const ActionData* aData);

    /// Plays the sound id and, in addition, the first non-empty clip `sounds` links to it.
    void PlaySound(std::string_view eventId);
    /// The queued-for-the-heroine look. A "queue" station blinks its waiting customer too
    /// and does not blink at all while nobody waits; switching off always clears.
    void Blink(bool state);
    bool IsBlinking() const { return _isBlinking; }
    /// Plays the animator's "use" state after `delay` seconds of game time.
    void PlayUseAnimation(float delay);
    /// The bonus of the station's upgrade, 0 without one.
    float GetUpgradeBonusValue() const;
    /// How much of its time taking the station's product or part takes: 1 less the
    /// upgrade's bonus, and 0.3 less again for a "Quick" product.
    float PickDurationFactor() const;

    /// The pointer was released on a character standing at this station.
    void OnCharacterMouseUp();

    // Pointer feedback.
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    virtual void MouseDownHandler();
    virtual void MouseUpHandler();
    void MouseEnterHandler();
    void MouseExitHandler();

    /// Subscriber of the level's timeline start: the Outro stops the blink.
    void TimelineEvHandler(Component* sender, const EventTable& args);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Adds the state component the UsableState row `stateId` names; null, with a warning,
    /// when the class is unknown or not a state.
    UsableState* CreateState(const std::string& stateId);

private:
    /// Gameplay or Edit (with `allowEdit`), not paused, not blocked.
    bool PointerAllowed(bool allowEdit) const;
    void ScaleTo(float scale);
    enum class Fill { All, ActiveOnly };
    void FillRenderers(Fill fill);
    /// Renderers of the station that take highlight and blink looks.
    static bool Eligible(const SpriteRenderer& renderer);
    void ApplyToRenderers(const MaterialRef& material, bool keepIgnored);
    void ApplyToHighlighted(const MaterialRef& material);

    Ref<StateMachine> _fsm;
    Ref<Object> _objectToScale;
    Ref<UpgradeBonus> _upgradeBonus;
    std::vector<Ref<Character>> _currentUsers;
    std::vector<Ref<SpriteRenderer>> _spriteRenderers;
    bool _isBlinking = false;
};

/// Swaps the station's animator, and its first animation name, for the product the
/// level put on the station's slot, when Gameplay starts.
class UsableAlternateAnimator : public Component {
public:
    static void Describe(Schema<UsableAlternateAnimator>& schema);

    std::vector<Ref<Animator>> alternateAnimators;
    std::vector<std::string> alternateItems;
    std::vector<StringStringPair> alternateAnimations;
    Ref<SlotItem> slotItem;

    void TimelineEvHandler(Component* sender, const EventTable& args);

protected:
    void OnStart() override;
};

/// Keeps a screen element over a scene object: each frame both anchors of the element's
/// rectangle move to the point where the main camera shows `target`. Whatever creates
/// the element sets `target` and calls Init; until then, and while the target is gone
/// or there is no main camera, the element stays where it is.
class UsableUI : public Component {
public:
    static void Describe(Schema<UsableUI>& schema);

    Ref<Object> target;

    /// Takes the element's rectangle and starts the following.
    void Init();
    bool IsInitialised() const { return _isInit; }

protected:
    void OnUpdate() override;

private:
    bool _isInit = false;
    Ref<RectTransform> _rectT;
};

}  // namespace nk
