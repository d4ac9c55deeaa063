/*
 * Drives a character on screen: each frame it works out a pose from movement, the active action
 * and the leader, updates the mood from patience, and applies a clip when either has changed.
 * Sending a character somewhere releases its old place, sets a target node and adds a Movement; on
 * arrival the node must accept the character before its action fires. A character already at the
 * target's position completes at once, inside the send call, which MoveRetry has to allow for.
 * Pointer events are mostly passed on to the station the character stands at.
 */
#include "actors/characters/Character.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionData.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/characters/ClassNames.h"
#include "actors/characters/LevelLink.h"
#include "actors/characters/Movement.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"
#include "level/upgrades/UpgradeBonuses.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/SatisfactionMetter.h"
#include "ui/effects/AnimationManager.h"
#include "ui/effects/MaterialManager.h"

#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>

namespace nk {

// These texts repeat those of TypeName, so a changed name has to be changed in both places.
template <>
struct EnumNames<Character::CharacterType> {
    static constexpr std::pair<std::string_view, Character::CharacterType> values[] = {
        {"npc", Character::CharacterType::npc},
        {"generic", Character::CharacterType::generic},
        {"playable", Character::CharacterType::playable}};
};
template <>
struct EnumNames<Character::CharacterGender> {
    static constexpr std::pair<std::string_view, Character::CharacterGender> values[] = {
        {"male", Character::CharacterGender::male}, {"female", Character::CharacterGender::female}};
};

namespace {

constexpr int kAngryBelow = 40;
constexpr int kHappyFrom = 60;
// Followers start their clip somewhere in this span so that a group does not move in step.
constexpr float kFollowerPhaseMin = 0.2f;
constexpr float kFollowerPhaseMax = 0.6f;
// Every pose is played through this one animator state, whose clip ApplyClip overrides.
constexpr const char* kIdleState = "idle";
// Tags of stations whose waiting customers light up under the pointer.
constexpr std::string_view kHoverTags[] = {"queue", "sideobjective", "entertainer"};
// Classes of the actions during which a waiting customer lights up under the pointer.
constexpr std::string_view kServedActions[] = {"ActionRequireItem", "ActionDeliverPackage", "ActionFeeding",
                                               "ActionSimpleLeave"};

// The tag only has to contain one of the words, in any case: "QueueLeft" matches "queue".
bool HasHoverTag(const Usable& station) {
    std::string tag = Utils::ToLower(station.GetObject().Tag());
    return std::any_of(std::begin(kHoverTags), std::end(kHoverTags),
                       [&](std::string_view word) { return tag.find(word) != std::string::npos; });
}

// The search starts over after each erase, so a word formed by joining the remaining pieces is
// removed too. The word must not be empty, as an empty one is found forever.
void EraseAll(std::string& text, std::string_view word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word))
        text.erase(at, word.size());
}

/// The object's name as clip folders know it: without "(Clone)", "Play" and "Direct".
std::string ClipName(std::string name) {
    // "PlayAnna(Clone)" becomes "Anna".
    for (std::string_view word : {"(Clone)", "Play", "Direct"})
        EraseAll(name, word);
    return name;
}

// Emots that take a direction suffix while standing. All characters share this one set, and
// UpdateDirectionalAnimations changes it for all of them at once.
std::set<std::string, std::less<>>& DirectionalSet() {
    static std::set<std::string, std::less<>> emots = {"order",
                                                       "eat",
                                                       "work",
                                                       "cleantable",
                                                       "makeup",
                                                       "sit",
                                                       "make_up_sit",
                                                       "shout",
                                                       "speakersit",
                                                       "thinkabout",
                                                       "sit_car",
                                                       "order_car",
                                                       "drink",
                                                       "shocked_sit",
                                                       "glass_sit",
                                                       "murmur_left_sit",
                                                       "murmur_left_sit_once",
                                                       "kickabox_once",
                                                       "bitepull_b_once",
                                                       "bitepull_b",
                                                       "sniffair",
                                                       "snifffloor",
                                                       "idle"};
    return emots;
}

MaterialRef MaterialOf(MaterialManager::Mat kind) {
    MaterialManager* materials = MaterialManager::Instance();
    return materials ? (*materials)[kind] : MaterialRef{};
}

// An action that has not fired yet must not influence a follower's pose.
Action* FiredOrNull(Action* action) {
    return action && action->IsActionFired() ? action : nullptr;
}

}  // namespace

void Character::Describe(Schema<Character>& schema) {
    schema.Field("characterType", &Character::characterType)
        .Field("characterGender", &Character::characterGender)
        .Field("sprite", &Character::sprite)
        .Field("collider", &Character::collider)
        .Field("colliderAlwaysDisabled", &Character::colliderAlwaysDisabled)
        .Field("animator", &Character::animator)
        .Field("characterGroup", &Character::characterGroup)
        .Field("animPrefix", &Character::animPrefix);
}

// Names and small questions -------------------------------------------------------

std::string_view Character::TypeName(CharacterType type) {
    switch (type) {
        case CharacterType::npc:
            return "npc";
        case CharacterType::generic:
            return "generic";
        case CharacterType::playable:
            return "playable";
    }
    return "";
}

std::string_view Character::MoodName(CharacterMood mood) {
    switch (mood) {
        case CharacterMood::normal:
            return "normal";
        case CharacterMood::angry:
            return "angry";
        case CharacterMood::happy:
            return "happy";
    }
    return "";
}

std::string_view Character::GenderName(CharacterGender gender) {
    return gender == CharacterGender::female ? "female" : "male";
}

// Level 39 is angry, 40 and 59 are normal, 60 is happy.
Character::CharacterMood Character::MoodForLevel(int level) {
    if (level < kAngryBelow)
        return CharacterMood::angry;
    return level < kHappyFrom ? CharacterMood::normal : CharacterMood::happy;
}

const std::set<std::string, std::less<>>& Character::DirectionalAnimations() {
    return DirectionalSet();
}

// In the intro and outro an idle emot stays plain "idle"; in other timelines it gets the suffix of
// the target node, as in "idle_n".
void Character::UpdateDirectionalAnimations(TimelineType timeline) {
    if (timeline == TimelineType::Intro || timeline == TimelineType::Outro)
        DirectionalSet().erase(kIdleState);
    else
        DirectionalSet().insert(kIdleState);
}

Usable* Character::GetTargetUsable() const {
    return _targetUsable.Get();
}
Node* Character::GetTargetNode() const {
    return _targetNode.Get();
}
Node* Character::GetCurrentNode() const {
    return _currentNode.Get();
}
Usable* Character::GetLastUsable() const {
    return _lastUsable.Get();
}
Node* Character::GetLastNode() const {
    return _lastNode.Get();
}

// Not a plain question: it also refreshes the cached movement that WalkingPose reads. A movement
// already marked for destruction counts as standing still.
bool Character::IsMoving() {
    Movement* movement = GetComponent<Movement>();
    if (movement && movement->IsDoomed())
        movement = nullptr;
    _movement = movement;
    return movement != nullptr;
}

// Cuts at the last bracket: "Anna(Clone)" gives "Anna". A name whose last bracket is its first
// character is returned whole.
std::string Character::GetSplitedCharName() const {
    const std::string& name = GetObject().Name();
    size_t bracket = name.rfind('(');
    return bracket != std::string::npos && bracket > 0 ? name.substr(0, bracket) : name;
}

bool Character::IsPlayable() const {
    return GetObject().Name() == LevelLink::PlayableCharacter();
}

bool Character::IsGameplay() const {
    return LevelLink::IsGameplay();
}

float Character::RowWalkSpeed() const {
    // The sheet row keeps both speeds as text, so the number is converted at each call.
    return Utils::ToFloat(IsGameplay() ? characterData.walkSpeed : characterData.storySpeed);
}

bool Character::HasOwnUsable() const {
    return GetComponent<Usable>() != nullptr;
}

bool Character::HasClickAnimation() const {
    return ClassNames::InChildren(GetObject(), "AnimateAndSoundOnClick");
}

SpriteRenderer* Character::GetSpriteRenderer() {
    if (!_spriteRenderer)
        _spriteRenderer = GetObject().GetComponentInChildren<SpriteRenderer>(true);
    return _spriteRenderer.Get();
}

void Character::SetCollider(bool enabled) {
    // The fixed switch wins over any request to enable the collider.
    if (BoxCollider2D* box = collider.Get())
        box->SetEnabled(enabled && !colliderAlwaysDisabled);
}

void Character::Mirror(bool mirrored) {
    if (_isMirrored == mirrored)
        return;
    _isMirrored = mirrored;
    GetObject().SetMirrored(mirrored);
}

// Hooks ----------------------------------------------------------------------------

void Character::OnCreate() {
    // The row is looked up by the name without its bracket part, so copies of one character share
    // a row.
    if (BalanceSheet* balance = BalanceSheet::InstanceIfAny())
        characterData = CharacterData(balance->characterSheet.Get(GetSplitedCharName()), false);
    // The object's own animator is preferred to the one assigned in the described field. With
    // neither, OnUpdate does nothing.
    if (auto* own = GetComponent<Animator>())
        _animator = own;
    else
        _animator = animator;
    UpdateDirectionalAnimations(LevelLink::CurrentTimeline());
}

void Character::OnStart() {
    if (!GetComponent<Bubble>())
        GetObject().AddComponent<Bubble>();
    // Read once at the start; MoveToNode adds it to the gameplay walking speed.
    if (IsPlayable())
        _walkingSpeedBonus = UpgradeBonusWalkingSpeed::TotalBonus(GetWorld());
    if (BalanceSheet* balance = BalanceSheet::InstanceIfAny()) {
        // An object named "Anna" looks up "actionAnnaIdle", with its full name rather than the
        // shortened one.
        Sheet::Row row = balance->actionSheet.Get("action" + GetObject().Name() + "Idle");
        _idleAnimationData = std::make_shared<ActionData>(row, false);
    }
}

void Character::OnEnable() {
    // The character takes no clicks until MoveToTargetComplete enables the collider.
    if (BoxCollider2D* box = collider.Get())
        box->SetEnabled(false);
}

void Character::OnDestroy() {
    // A fixed meter outlives the character; any other is destroyed with it.
    if (SatisfactionMetter* meter = _satisfactionMetter.Get(); meter && !meter->isFixed)
        GetWorld().Destroy(meter->GetObject());
    if (auto* bubble = GetComponent<Bubble>())
        bubble->TryDestroyCurrentBubble(false);
}

void Character::OnUpdate() {
    if (!_animator)
        return;
    UpdateIdleTimer();
    // The pose is settled before the mood because ApplyClip needs both: in gameplay the mood picks
    // the variant of the pose's clip. An unchanged pose and mood leave the running clip alone.
    std::string pose = IsMoving() ? WalkingPose() : StandingPose(_previousAnimState);
    _baseAnimState = pose;
    _currentAnimState = pose;
    bool moodChanged = UpdateMood();
    if (_currentAnimState != _previousAnimState || moodChanged)
        ApplyClip(_currentAnimState, true, true);
}

// The frame step --------------------------------------------------------------------

void Character::UpdateIdleTimer() {
    auto* chain = GetComponent<Controllable>();
    // All conditions must hold without a break; a queued request, an active action or a compound
    // in progress sets the count back to 0.
    bool idle = _idleAnimationData && !_idleAnimationData->id.empty() && IsGameplay() &&
                (IsPlayable() || GetObject().Tag() == "Helper") && chain && chain->IsEmpty() &&
                !Utils::GetActiveComponent<Action>(this) && !ClassNames::FindEnabled(GetObject(), "Compound");
    if (!idle) {
        _idleAnimationCounter = 0;
        return;
    }
    _idleAnimationCounter += float(GetWorld().GetTime().deltaTime);
    // The item text of the idle row is read as the waiting time: with "5" the action is asked for
    // in the first frame whose total exceeds 5.
    if (_idleAnimationCounter > Utils::ToFloat(_idleAnimationData->item)) {
        // Counted again from 0, so a row whose action cannot be made is not retried every frame.
        _idleAnimationCounter = 0;
        if (ActionManager* manager = ActionManager::Instance())
            manager->CreateAction(*_idleAnimationData, &GetObject(), nullptr);
    }
}

std::string Character::WalkingPose() {
    if (IsPlayable()) {
        if (_walkingSpeedBonus > 0)
            _walkSpeed = _baseSpeed + _walkingSpeedBonus;
        if (IsGameplay()) {
            // The distance is time multiplied by speed, not measured from positions, and is
            // counted only for the heroine during gameplay.
            float step = float(GetWorld().GetTime().deltaTime) * _walkSpeed;
            distanceTraveled += step;
            totalDistanceTraveled += step;
            if (distanceTraveled >= 1)
                distanceTraveled -= Utils::Div(distanceTraveled);
        }
    }
    // Raised in every walking frame of every character, so listeners need the name to tell who is
    // walking.
    if (OnWalk.ListenerCount() > 0)
        OnWalk.Raise(totalDistanceTraveled, GetObject().Name());
    Mirror(false);
    const std::string& heading = _movement ? _movement->currentDirection : std::string();
    // A walk without a heading yet keeps the pose of the frame before.
    if (heading.empty())
        return _currentAnimState;
    // A character with its own west clip uses it unmirrored; the others show the east clip
    // mirrored.
    if (heading == "w") {
        AnimationManager* clips = AnimationManager::InstanceIfAny();
        if (clips && clips->HasAnimation(GetObject().Name(), "walk_w"))
            return "walk_w";
        Mirror(true);
        return "walk_e";
    }
    return "walk_" + heading;
}

// Chooses the pose in steps, each able to replace the last: the kept or idle pose, the fired
// action's emot with its direction, and for a follower what the leader does.
std::string Character::StandingPose(const std::string& lastPose) {
    Mirror(false);
    Action* deciding = nullptr;
    if (isFollower) {
        Character* head = leader.Get();
        // A follower stands as its leader's action says and ignores its own.
        deciding = head ? FiredOrNull(Utils::GetActiveComponent<Action>(head)) : nullptr;
    } else {
        deciding = Utils::GetActiveComponent<Action>(this);
    }
    bool fired = deciding && deciding->IsActionFired();
    const std::string emot = fired ? deciding->aData.emot : std::string();

    std::string pose = lastPose;
    // Outside gameplay the last pose is kept, so an emot set by InjectEmot lasts until the
    // character walks or a story action becomes active. In gameplay the pose is worked out afresh
    // each frame.
    if (lastPose.empty() || Utils::StartsWith(lastPose, "walk_") ||
        ClassNames::IsA(deciding, "ActionStory") || IsGameplay())
        pose = emot.empty() ? std::string(kIdleState) : emot;

    Node* target = _targetNode.Get();
    std::string suffix = target ? std::string(target->DirectionSuffix()) : std::string();
    // There is no west variant: "sit" at a "_w" node becomes "sit_e" and is mirrored below. At
    // "_n" it becomes "sit_n", and without a target node it stays "sit".
    if (fired && DirectionalSet().contains(emot))
        pose = emot + (suffix == "_w" ? "_e" : suffix);
    Mirror(suffix == "_w");
    if (isFollower)
        FollowerPose(pose, suffix);
    // Front and back poses are never shown mirrored. This sets the object directly, past the
    // change test in Mirror.
    if (suffix == "_n" || suffix == "_s")
        GetObject().SetMirrored(false);
    return pose;
}

void Character::FollowerPose(std::string& pose, const std::string& suffix) {
    Character* head = leader.Get();
    if (!head)
        return;
    Action* leading = FiredOrNull(Utils::GetActiveComponent<Action>(head));
    const std::string emot = leading ? leading->aData.emot : std::string();
    auto* carried = head->GetComponent<Inventory>();
    bool copies = emot == "order" || emot == "eat" || emot == "sit" || emot == "thinkabout";
    // For any other emot the follower sits while the leader carries something; otherwise the pose
    // chosen by StandingPose stands.
    if (!copies) {
        if (carried && carried->Count() > 0)
            pose = "sit_e";
        return;
    }
    std::string shown = emot;
    // The leading action cannot be null here, since a copied emot came from it.
    if (leading->aData.id == "actionEat") {
        int place = 0;
        // The follower's place in the group picks its item from the leader's inventory: place 1
        // shows the item at index 1. A place outside the inventory leaves the item empty, which
        // shows as eating.
        if (auto* group = head->GetComponent<CharacterLeader>())
            place = group->IndexOf(*this);
        std::string item;
        if (carried && place >= 0 && place < carried->Count())
            item = Utils::ToLower(carried->GetItems()[size_t(place)]);
        // "OrangeJuice" is lowered to "orangejuice" and counts as a drink.
        bool drink = item.ends_with("drink") || item.find("juice") != std::string::npos;
        shown = drink ? "drink" : "eat";
    }
    bool west = suffix == "_w";
    pose = shown + (west ? "_e" : suffix);
    Mirror(west);
}

bool Character::UpdateMood() {
    // A follower takes its mood from the leader's patience. Without a patience component the
    // current mood stays as it is.
    Character* owner = leader.Get() ? leader.Get() : this;
    if (auto* patience = owner->GetComponent<Satisfaction>())
        _currentMood = MoodForLevel(patience->SatisfactionLevel());
    if (_currentMood == _previousMood)
        return false;
    EventTable table;
    table.Set("mood", std::string(MoodName(_currentMood)));
    OnChangeMoodEv.Raise(this, table);
    if (_currentMood == CharacterMood::angry) {
        if (SoundManager* sound = SoundManager::InstanceIfAny())
            sound->TryPlaySound("CharacterGotAngry_" + std::string(GenderName(characterGender)));
    }
    // The previous mood is not updated here but in ApplyClip, so the caller must apply a clip
    // after a true result, or the event and the sound would repeat in the next frame.
    return true;
}

// Callers set the current pose first, because it, and not the argument, is remembered at the end
// as the previous one.
void Character::ApplyClip(const std::string& pose, bool logMissing, bool restartAll) {
    Animator* machine = _animator.Get();
    if (!machine)
        return;
    // The old override is cleared first, so a pose without a clip does not go on showing the last
    // one.
    machine->OverrideClip(kIdleState, AnimationManager::ClipRef{});
    std::string name = ClipName(GetObject().Name());
    AnimationManager::ClipRef clip;
    if (AnimationManager* clips = AnimationManager::Instance()) {
        // Gameplay clips are chosen by mood, story clips by the character's prefix.
        clip = IsGameplay() ? clips->GetAnimation(name, pose, AnimationManager::Mood(int(_currentMood)))
                            : clips->GetAnimation(name, pose, animPrefix);
    }
    if (clip)
        machine->OverrideClip(kIdleState, clip);
    else if (logMissing && !Utils::StartsWith(GetObject().Name(), "Zarad"))
        Log::Error("OverrideClip {} for {} null", pose, GetObject().Name());
    // Walking clips play at twice the row's speed, so a speed of 1.5 gives 3; all other clips play
    // at 1.
    machine->SetSpeed(Utils::StartsWith(Utils::ToLower(pose), "walk") ? 2 * RowWalkSpeed() : 1.f);
    // A follower restarts at a random phase even when no restart was asked for.
    if (isFollower)
        machine->Play(kIdleState, 0, GetWorld().GetRandom().Range(kFollowerPhaseMin, kFollowerPhaseMax));
    else if (restartAll)
        machine->Play(kIdleState, 0, 0.f);
    _previousAnimState = _currentAnimState;
    _previousMood = _currentMood;
}

// Shows an emot at once, between frames. A missing clip is not logged, and except for a follower
// the state is not restarted.
void Character::InjectEmot(const std::string& emot) {
    _currentAnimState = emot;
    _baseAnimState = emot;
    ApplyClip(emot, false, false);
}

// Sending the character somewhere -----------------------------------------------------

bool Character::MoveToTarget(const std::string& destination) {
    // Only the outermost call clears the flag, so a nested send does not make MoveRetry believe
    // that the first has finished.
    bool outer = !_sendingToTarget;
    _sendingToTarget = true;
    bool sent = SendToTarget(destination);
    if (outer)
        _sendingToTarget = false;
    return sent;
}

bool Character::SendToTarget(const std::string& destination) {
    NodeQueue::GlobalIncomingCancel(*this);
    _destination = destination;
    // The blink has to stop first, because MouseExit gives a blinking character its blinking
    // material back.
    Blink(false);
    MouseExit();
    // Must come before the places are released: a character already at the head of this station
    // keeps it.
    if (TryFireActionWithTheSamePosition(destination))
        return true;
    SetCollider(false);
    TryUnsetCurrentNode();
    ReleaseNodes();
    Node* node = nullptr;
    // An object with the destination's name comes first; if there is none, or it has no node, the
    // node lookup is tried.
    if (Object* named = GetWorld().FindByName(destination))
        node = named->GetComponent<Node>();
    if (!node)
        node = Node::Find(destination);
    // By now the old place has been given up. MoveRetry answers this failure by sending the
    // character away.
    if (!node)
        return false;
    MoveToNode(node);
    return true;
}

bool Character::MoveToTarget(Usable& destination) {
    MouseExit();
    if (Node* place = destination.playerNode.Get())
        MoveToNode(place);
    else
        Log::Warning("{} has no place for {} to stand", destination.GetObject().Name(), GetObject().Name());
    return true;
}

// True means the character already holds the head place of a station with this tag, so no walk is
// needed. Its action fires only if it stands still.
bool Character::TryFireActionWithTheSamePosition(std::string_view destination) {
    Usable* station = _targetUsable.Get();
    if (!station || station->GetObject().Tag() != destination)
        return false;
    NodeUsable* head = station->nodeNPC.Get();
    if (!head || _currentNode.Get() != head || !head->GetObject().IsActive())
        return false;
    if (!IsMoving()) {
        if (Action* action = Utils::GetActiveComponent<Action>(this))
            action->Fire();
    }
    return true;
}

// Leaves the current node and withdraws from the old target before taking the new one, so the
// character is not expected at two places. A null node clears the target and starts no walk.
bool Character::MoveToNode(Node* targetNode) {
    TryUnsetCurrentNode();
    if (Node* old = _targetNode.Get())
        old->ClearIncoming(*this);
    _targetNode = targetNode;
    // A follower keeps its station unchanged here. For others, a node that is not a station's head
    // leaves no target station.
    if (!isFollower) {
        auto* head = dynamic_cast<NodeUsable*>(targetNode);
        _targetUsable = head ? head->usable.Get() : nullptr;
    }
    if (targetNode) {
        Vec2 here(GetObject().WorldPosition());
        Vec2 there(targetNode->GetObject().WorldPosition());
        // Compared in two dimensions, so depth does not matter. An equal position completes the
        // move within this call.
        if (here != there) {
            if (auto* place = dynamic_cast<NodeQueue*>(targetNode))
                place->Incoming(*this);
            // Old walks are destroyed at once, not at a later point, so the new movement is the
            // only one when it is looked up.
            for (Movement* old : GetObject().GetComponents<Movement>()) {
                if (!old->IsDoomed())
                    GetWorld().DestroyNow(*old);
            }
            float speed = IsGameplay() ? Utils::ToFloat(characterData.walkSpeed) + _walkingSpeedBonus
                                       : Utils::ToFloat(characterData.storySpeed);
            auto* walk = GetObject().AddComponent<Movement>();
            _movement = walk;
            walk->SetTarget(targetNode->GetObject(), speed);
        } else {
            MoveToTargetComplete();
        }
    }
    if (auto* group = GetComponent<CharacterLeader>())
        group->GuideFollowers();
    if (Action* action = Utils::GetActiveComponent<Action>(this))
        action->OnMove();
    return true;
}

// Ends the walk, registers at the node, fires the action and tells the actions and followers. The
// order matters: the current node is set before any action is told of the arrival.
void Character::MoveToTargetComplete() {
    for (Movement* walk : GetObject().GetComponents<Movement>()) {
        if (!walk->IsDoomed())
            GetWorld().Destroy(*walk);
    }
    Node* node = _targetNode.Get();
    if (node) {
        // A refused character goes no further: it gets no current node and its action does not
        // fire.
        if (!node->Register(*this))
            return;
        auto* head = dynamic_cast<NodeUsable*>(node);
        _targetUsable = head ? head->usable.Get() : nullptr;
    }
    _currentNode = node;
    // The exact type test lets a plain node through but keeps out derived ones such as queue
    // places; of those only a station's head serves.
    bool servesHere = node && (dynamic_cast<NodeUsable*>(node) || typeid(*node) == typeid(Node));
    if (servesHere) {
        // A character with a chain takes orders and is not itself a customer to click, so its
        // collider stays as it was.
        if (!GetComponent<Controllable>())
            SetCollider(true);
        if (Action* action = Utils::GetActiveComponent<Action>(this))
            action->Fire();
    }
    if (HasClickAnimation())
        SetCollider(true);
    // Looked up again because firing may have ended or replaced the action above.
    if (Action* action = Utils::GetActiveComponent<Action>(this))
        action->OnNodeReach(node);
    // This goes to all of the character's actions, so the active one can receive both calls.
    for (Action* action : GetObject().GetComponents<Action>())
        action->OnNodeReachBackground(node);
    if (auto* group = GetComponent<CharacterLeader>())
        group->GuideFollowers();
    // The callbacks above may already have sent the character elsewhere; it is put exactly on the
    // node only if that is still its target.
    if (node && _targetNode.Get() == node)
        GetObject().SetWorldPosition(Vec3(Vec2(node->GetObject().WorldPosition()), 0));
}

void Character::MoveRetry() {
    if (_destination.empty())
        return;
    // Refused where it already stands, a character has no walk to wait for; trying
    // again at once would be refused again, without end.
    if (_sendingToTarget) {
        // By the next frame the send in progress has returned and cleared the flag, so the retry
        // starts afresh.
        Utils::WaitFrame(this, [this] { MoveRetry(); });
        return;
    }
    // A destination that cannot be found makes the character leave instead of trying again.
    if (!MoveToTarget(_destination))
        ForceLeave("Exit");
}

// Builds the leaving action in code, without a sheet row, after taking down the bubble.
void Character::ForceLeave(const std::string& target) {
    if (auto* bubble = GetComponent<Bubble>())
        bubble->TryDestroyCurrentBubble(false);
    ActionData leave;
    leave.actor = GetObject().Name();
    leave.id = "ActionLeave";
    leave.type = "ActionDestroy";
    leave.target = target;
    if (ActionManager* manager = ActionManager::Instance())
        manager->CreateAction(leave, &GetObject(), nullptr);
}

void Character::TryUnsetCurrentNode(bool) {
    // Story characters and playable ones do not give up their node here.
    if (!IsGameplay() || characterType == CharacterType::playable)
        return;
    if (Node* node = _currentNode.Get())
        node->Clear(*this);
}

// A character may be registered at a suspended station as well as at its target, so both are told.
void Character::ReleaseNodes() {
    if (Usable* suspended = _suspendedUsable.Get())
        suspended->UnregisterCharacter(*this);
    if (Usable* station = _targetUsable.Get())
        station->UnregisterCharacter(*this);
}

void Character::Blink(bool state) {
    // Remembered so that MouseExit can restore the blinking material after a hover.
    _isBlinking = state;
    if (SpriteRenderer* renderer = GetSpriteRenderer())
        renderer->SetSharedMaterial(
            MaterialOf(state ? MaterialManager::Mat::BLINKING : MaterialManager::Mat::DEFAULT));
}

// Pointer ---------------------------------------------------------------------------

Usable* Character::FollowerStation() const {
    // The station is the one above the follower's target node in the object tree. A follower with
    // its own click animation is left out, so its clicks do not reach the station this way.
    if (!isFollower || HasClickAnimation())
        return nullptr;
    Node* node = _targetNode.Get();
    return node ? node->GetObject().GetComponentInParent<Usable>() : nullptr;
}

bool Character::WaitsForService() const {
    Usable* station = _targetUsable.Get();
    if (!station || !HasHoverTag(*station))
        return false;
    // Classes are compared by name through IsA, on all components, so the action classes need not
    // be included here.
    for (size_t i = 0; i < GetObject().ComponentCount(); ++i) {
        Component* component = GetObject().ComponentAt(i);
        for (std::string_view name : kServedActions) {
            if (ClassNames::IsA(component, name))
                return true;
        }
    }
    return false;
}

void Character::StationMouseUp(Usable& usable) {
    usable.MouseUpHandler();
    usable.OnCharacterMouseUp();
}

void Character::StationMouseEnter(Usable& usable) {
    usable.MouseEnterHandler();
}

void Character::StationMouseExit(Usable& usable) {
    usable.MouseExitHandler();
}

void Character::MouseUp() {
    if (Usable* seat = FollowerStation())
        StationMouseUp(*seat);
    Usable* station = _targetUsable.Get();
    // A walking character does not pass on clicks to its station, nor does one that has a station
    // component of its own.
    if (station && !IsMoving() && !HasOwnUsable())
        StationMouseUp(*station);
}

void Character::MouseEnter() {
    if (!IsGameplay() || HasOwnUsable())
        return;
    // A follower hands the hover to its seat's station and does not light up itself.
    if (Usable* seat = FollowerStation()) {
        StationMouseEnter(*seat);
        return;
    }
    if (Usable* station = _targetUsable.Get())
        StationMouseEnter(*station);
    // The highlight is for customers with an action to be served, at a station with a hover tag.
    if (WaitsForService()) {
        if (SpriteRenderer* renderer = GetSpriteRenderer())
            renderer->SetSharedMaterial(MaterialOf(MaterialManager::Mat::HIGHLIGHT));
    }
}

void Character::MouseExit() {
    if (!IsGameplay() || HasOwnUsable())
        return;
    SpriteRenderer* renderer = GetSpriteRenderer();
    // A blink outranks the hover: its material is put back and the station is not told of the
    // exit.
    if (_isBlinking) {
        if (renderer)
            renderer->SetSharedMaterial(MaterialOf(MaterialManager::Mat::BLINKING));
        return;
    }
    if (Usable* seat = FollowerStation()) {
        StationMouseExit(*seat);
        return;
    }
    Usable* station = _targetUsable.Get();
    if (station)
        StationMouseExit(*station);
    // At a station without a hover tag MouseEnter set no highlight, so the material is left alone.
    if (renderer && (!station || HasHoverTag(*station)))
        renderer->SetSharedMaterial(MaterialOf(MaterialManager::Mat::DEFAULT));
}

void Character::OnPointerUp(const PointerEvent&) {
    MouseUp();
}
void Character::OnPointerEnter(const PointerEvent&) {
    MouseEnter();
}
void Character::OnPointerExit(const PointerEvent&) {
    MouseExit();
}

// CharacterMouseEvent -----------------------------------------------------------------

Character* CharacterMouseEvent::Owner() const {
    // With time stopped there is no owner, so all three pointer events are dropped. Otherwise they
    // go to the character on the direct parent object.
    if (GetWorld().GetTime().timeScale == 0)
        return nullptr;
    Object* parent = GetObject().Parent();
    return parent ? parent->GetComponent<Character>() : nullptr;
}

void CharacterMouseEvent::OnPointerUp(const PointerEvent&) {
    if (Character* owner = Owner())
        owner->MouseUp();
}
void CharacterMouseEvent::OnPointerEnter(const PointerEvent&) {
    if (Character* owner = Owner())
        owner->MouseEnter();
}
void CharacterMouseEvent::OnPointerExit(const PointerEvent&) {
    if (Character* owner = Owner())
        owner->MouseExit();
}

}  // namespace nk
