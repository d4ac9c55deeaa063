#pragma once

#include "actors/actions/EventTable.h"
#include "actors/characters/CharacterData.h"

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace nk {

class Action;
class Animator;
class BoxCollider2D;
class Movement;
class Node;
class Object;
class SatisfactionMetter;
class SpriteRenderer;
class Usable;
struct ActionData;
enum class TimelineType;

template <typename T>
class Schema;

/// Every actor of a level: timeline customers and their followers, the scene's fixed
/// characters, the heroine and her helper. It holds the character's table row, kind,
/// gender and mood and the node and station it heads for or stands at. Each frame it
/// picks the pose the character shows (walking by direction, the running action's emot,
/// idle), mirrors westward poses, derives the mood from the patience of the customer or
/// its group leader, and swaps the pose's clip into the state "idle" of its animator.
///
/// It is also where a character is sent somewhere (by object name or station tag, to a
/// station or a node), made to leave, and where presses and hovers on a customer are
/// passed to the station it waits at.
///
/// Walking is a Movement component on the same object; a character walks exactly while
/// it has one. Nodes decide who stands where; the character announces itself, registers
/// on arrival and retries when refused.
class Character : public Component, public PointerHandler {
public:
    enum class CharacterType { npc = 0, generic = 1, playable = 2 };
    enum class CharacterMood { normal = 0, angry = 1, happy = 2 };
    enum class CharacterGender { male = 0, female = 1 };

    /// Distance walked by the playable character in Gameplay, and the walker's name.
    using WalkingHandler = Event<float, const std::string&>;
    /// Raised every frame for every walking character.
    static inline WalkingHandler OnWalk;
    /// Raised with the character and {"mood": name} when its mood changes.
    static inline ActionEvHandler OnChangeMoodEv;

    static void Describe(Schema<Character>& schema);

    float _walkingSpeedBonus = 0;
    float _walkSpeed = 7;
    float _baseSpeed = 7;
    bool isFollower = false;
    Ref<Character> leader;
    std::string characterGroup;
    std::string animPrefix;
    CharacterType characterType = CharacterType::npc;
    CharacterGender characterGender = CharacterGender::male;
    /// Child whose sprite gives the character's visual bounds.
    Ref<Object> sprite;
    Ref<BoxCollider2D> collider;
    bool colliderAlwaysDisabled = false;
    float distanceTraveled = 0;
    float totalDistanceTraveled = 0;
    CharacterData characterData;
    /// The heart meter shown for a customer; destroyed with it unless fixed.
    Ref<SatisfactionMetter> _satisfactionMetter;
    /// Set in the scene; the character's own animator wins when it has one.
    Ref<Animator> animator;

    static std::string_view TypeName(CharacterType type);
    static std::string_view MoodName(CharacterMood mood);
    static std::string_view GenderName(CharacterGender gender);
    /// The mood a patience level gives: below 40 angry, from 60 happy, else normal.
    static CharacterMood MoodForLevel(int level);

    /// True while a Movement is on the character.
    bool IsMoving();
    /// The object's name up to its last "(" when that stands after the first character.
    std::string GetSplitedCharName() const;
    std::string GetCurrentMood() const { return std::string(MoodName(_currentMood)); }
    CharacterMood CurrentMood() const { return _currentMood; }
    /// The pose chosen by the last frame step (or injected).
    const std::string& CurrentAnimState() const { return _currentAnimState; }
    bool IsMirrored() const { return _isMirrored; }
    bool IsBlinking() const { return _isBlinking; }

    /// Blinks the sprite (the player queued this customer's station) or stops.
    void Blink(bool state);
    /// Sends the character to the object named `destination` with a node, else to a node
    /// of the stations tagged so. False, with the character left where it is, when there
    /// is none. When it already stands at the head of such a station it fires at once.
    bool MoveToTarget(const std::string& destination);
    /// Sends the character to the station's place for the heroine. Always true.
    bool MoveToTarget(Usable& destination);
    /// True when the character stands at the head of the line of its target station
    /// tagged `destination`; a standing one then fires its first enabled action.
    bool TryFireActionWithTheSamePosition(std::string_view destination);
    /// The walk to a node; arrives at once when already there. Always true.
    bool MoveToNode(Node* targetNode);
    /// Arrival: registers at the target node and fires or tells the running action.
    void MoveToTargetComplete();
    /// Retries the last destination given by name; on failure leaves for "Exit".
    void MoveRetry();
    /// Closes the speech bubble and starts the leave action towards `target`.
    void ForceLeave(const std::string& target);
    /// In Gameplay a non-playable character frees its current node.
    void TryUnsetCurrentNode(bool isLastQueueCharacter = false);
    /// Unregisters the character from its target station.
    void ReleaseNodes();
    /// Shows `emot` at once, outside the frame step's choice.
    void InjectEmot(const std::string& emot);

    Usable* GetTargetUsable() const;
    Node* GetTargetNode() const;
    Node* GetCurrentNode() const;
    Usable* GetLastUsable() const;
    Node* GetLastNode() const;
    const std::string& Destination() const { return _destination; }

    // Pointer handling; CharacterMouseEvent forwards its child collider's events here.
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void MouseUp();
    void MouseEnter();
    void MouseExit();

    /// The emots with one clip per direction; "idle" belongs while the timeline is
    /// neither Intro nor Outro.
    static const std::set<std::string, std::less<>>& DirectionalAnimations();
    /// Adds or removes "idle" from the directional emots for the timeline.
    static void UpdateDirectionalAnimations(TimelineType timeline);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// The body of MoveToTarget(destination).
    bool SendToTarget(const std::string& destination);
    void UpdateIdleTimer();
    std::string WalkingPose();
    std::string StandingPose(const std::string& lastPose);
    void FollowerPose(std::string& pose, const std::string& suffix);
    bool UpdateMood();
    void ApplyClip(const std::string& pose, bool logMissing, bool restartAll);
    void Mirror(bool mirrored);
    void SetCollider(bool enabled);
    SpriteRenderer* GetSpriteRenderer();
    bool IsPlayable() const;
    bool IsGameplay() const;
    float RowWalkSpeed() const;
    /// The station served from the node the character (a follower) heads for.
    Usable* FollowerStation() const;
    bool HasOwnUsable() const;
    bool HasClickAnimation() const;
    bool WaitsForService() const;
    /// The station's hover and press handlers.
    static void StationMouseUp(Usable& usable);
    static void StationMouseEnter(Usable& usable);
    static void StationMouseExit(Usable& usable);

    CharacterMood _currentMood = CharacterMood::happy;
    CharacterMood _previousMood = CharacterMood::happy;
    Ref<Usable> _targetUsable;
    Ref<Usable> _lastUsable;
    Ref<Usable> _suspendedUsable;
    Ref<Node> _targetNode;
    Ref<Node> _currentNode;
    Ref<Node> _lastNode;
    std::string _destination;
    /// Set while MoveToTarget runs: a place that refuses the character then is tried
    /// again on the next frame, not from inside the refusal.
    bool _sendingToTarget = false;
    Ref<Animator> _animator;
    Ref<Movement> _movement;
    std::string _previousAnimState;
    std::string _currentAnimState;
    std::string _baseAnimState;
    bool _isMirrored = false;
    float _idleAnimationCounter = 0;
    std::shared_ptr<ActionData> _idleAnimationData;
    Ref<Action> _lastAction;
    Ref<SpriteRenderer> _spriteRenderer;
    bool _isBlinking = false;
};

/// On a child of a character that carries its own collider: passes its pointer events
/// to the character on its parent, while the game is not paused.
class CharacterMouseEvent : public Component, public PointerHandler {
public:
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

private:
    Character* Owner() const;
};

}  // namespace nk
