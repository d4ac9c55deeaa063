/*
 * Runs a station: its state, customers, clicks, looks and sounds. OnStart settles which state
 * machine the station uses, if any, and CreateState turns a state name into a UsableState
 * component through the balance sheet. SendFSMEvent and ReplaceStateMachine swap that component,
 * and the OnAction methods forward action events to it. Pointer events scale and highlight the
 * station, while AddToChain hands a click's action to the actor it names. The highlighted, plain
 * and blinking looks share one cached list of renderers. Two small components choose an animator
 * by the slot's item and keep a screen element over an object.
 */
#include "actors/stations/Usable.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionData.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/UpgradeBonus.h"
#include "actors/stations/UsableState.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/products/SlotCompanions.h"
#include "level/products/SlotItem.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/effects/MaterialManager.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/StateMachine.h"
#include "engine/motion/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/widgets/RectTransform.h"

#include <algorithm>
#include <cctype>

namespace nk {

namespace {

/// Objects whose sprites keep their look however the station is shown.
bool IgnoresHighlight(const Object& object) {
    // The suffix is compared without regard to case, while "shadow" may stand anywhere in the name
    // but must be in lower case.
    return Utils::EndsWith(Utils::ToLower(object.Name()), "ignorehighlight") ||
           object.Name().find("shadow") != std::string::npos;
}

// Without a material manager the result is an empty reference, which the Apply methods pass on as
// it is.
MaterialRef Look(MaterialManager::Mat kind) {
    MaterialManager* materials = MaterialManager::Instance();
    return materials ? (*materials)[kind] : MaterialRef{};
}

// Without a material manager no sprite counts as additive.
bool IsAdditive(const SpriteRenderer& renderer) {
    MaterialManager* materials = MaterialManager::Instance();
    return materials && materials->IsAdditive(renderer.SharedMaterial().get());
}

}  // namespace

void StringStringPair::Describe(Schema<StringStringPair>& schema) {
    schema.Field("key", &StringStringPair::key).Field("value", &StringStringPair::value);
}

void AudioLinker::Describe(Schema<AudioLinker>& schema) {
    schema.Field("EventId", &AudioLinker::EventId).Field("AudioClip", &AudioLinker::AudioClip);
}

void Usable::Describe(Schema<Usable>& schema) {
    schema.Field("usableStateFSM", &Usable::usableStateFSM)
        .Field("initState", &Usable::initState)
        .Field("highlightedObject", &Usable::highlightedObject)
        .Field("highlightedObjects", &Usable::highlightedObjects)
        .Field("nodeContainer", &Usable::nodeContainer)
        .Field("nodeNPC", &Usable::nodeNPC)
        .Field("sounds", &Usable::sounds)
        .Field("blockMouseMoveEvents", &Usable::blockMouseMoveEvents)
        .Field("isBlocked", &Usable::isBlocked)
        .Field("useGracePeriod", &Usable::useGracePeriod)
        .Field("isBusy", &Usable::isBusy)
        .Field("forceBubble", &Usable::forceBubble)
        .Field("animator", &Usable::animator)
        .Field("animations", &Usable::animations)
        .Field("basicSprite", &Usable::basicSprite)
        .Field("imageBubble", &Usable::imageBubble)
        .Field("playerNode", &Usable::playerNode)
        .Field("objectToScale", &Usable::_objectToScale)
        .Field("timerSoundNormal", &Usable::timerSoundNormal)
        .Field("timerSoundLoop", &Usable::timerSoundLoop)
        .Field("timerSoundReadyLoop", &Usable::timerSoundReadyLoop)
        .Field("timerSoundOverdue", &Usable::timerSoundOverdue);
    schema.Handler("SendFSMEvent", &Usable::SendFSMEvent)
        .Handler("PlayUseAnimation", &Usable::PlayUseAnimation)
        .Handler("Blink", &Usable::Blink);
}

// Life ----------------------------------------------------------------------

void Usable::OnCreate() {
    // A link already set on the node wins; the node gets this station only when it has none.
    if (NodeUsable* head = nodeNPC.Get(); head && !head->usable)
        head->usable = Ref<Usable>(this);
    if (Object* container = nodeContainer.Get()) {
        // Only direct children are examined. If several carry the tag the last one wins, and if
        // none does, a playerNode set in the scene stays.
        for (size_t i = 0; i < container->ChildCount(); ++i) {
            Object* child = container->Child(i);
            if (Node* node = child->GetComponent<Node>(); node && child->Tag() == "NodePlayable")
                playerNode = Ref<Node>(node);
        }
    } else {
        Log::Warning("Usable {} doesn't contain nodes ", GetObject().Name());
    }
    // OnDestroy undoes this subscription, so the event does not keep a handler of a destroyed
    // station.
    TMLevel::OnTimelineStart.Subscribe(this, &Usable::TimelineEvHandler);
}

void Usable::OnStart() {
    // Until this line has run GetUpgradeBonusValue returns 0, just as it does for a station
    // without the component.
    _upgradeBonus = Ref<UpgradeBonus>(GetComponent<UpgradeBonus>());
    if (!imageBubble) {
        // The bubble waits hidden until its first order, so the search takes in inactive
        // objects: the station's own scene first, then any loaded one.
        const std::string name = "Bubble_" + GetObject().Name();
        Object* bubble = nullptr;
        Scene& own = GetObject().GetScene();
        for (size_t i = 0; i < own.RootCount() && !bubble; ++i)
            bubble = own.Root(i)->FindInSubtree(name, true);
        if (!bubble)
            bubble = GetWorld().FindByName(name);
        if (bubble)
            imageBubble = Ref<ImageBubble>(bubble->GetComponent<ImageBubble>());
    }

    StateMachine* machine = usableStateFSM.Get();
    if (!machine) {
        // A station without a machine can still have one fixed state, named by initState, and this
        // path also fills in its click action from the sheet. Because _fsm stays empty,
        // SendFSMEvent returns early and leaves that state in place.
        if (initState.empty())
            return;
        if (UsableState* state = CreateState(initState)) {
            BalanceSheet* balance = BalanceSheet::Instance();
            state->onClickAction = balance ? balance->usableStateSheet.Get(initState)["#onClickAction"] : "";
        }
        return;
    }

    Object& source = machine->GetObject();
    // A machine on this object or below it is used directly. One from elsewhere may serve several
    // stations, and running it in place would make them change state together.
    if (&source != &GetObject() && !source.IsDescendantOf(GetObject())) {
        // A shared template: this station runs a copy of its own.
        Object& copy = CloneObject(source, &GetObject());
        copy.SetLocalPosition(Vec3(0));
        copy.SetActive(true);
        // The search takes in inactive children. Both references then point at the copy, so later
        // events do not reach the template.
        machine = copy.GetComponentInChildren<StateMachine>(true);
        usableStateFSM = Ref<StateMachine>(machine);
    }
    _fsm = Ref<StateMachine>(machine);
    if (!machine)
        return;
    // The event goes straight to the machine, since there is no state component to replace yet. It
    // has to come before CreateState, which reads the name of the state the machine ends up in.
    if (!initState.empty())
        machine->SendEvent(initState);
    CreateState(machine->ActiveStateName());
}

void Usable::OnUpdate() {
    NodeUsable* head = nodeNPC.Get();
    ImageBubble* bubble = imageBubble.Get();
    // The bubble is closed only while the station is idle: not busy, not forced, and with a
    // customer node on which nobody stands. A station without such a node keeps its bubble.
    if (isBusy || forceBubble || !head || head->GetCharacter() || !bubble)
        return;
    if (bubble->GetObject().IsActive())
        bubble->CloseBubble(true);
}

void Usable::OnDestroy() {
    TMLevel::OnTimelineStart.Unsubscribe(this, &Usable::TimelineEvHandler);
}

void Usable::TimelineEvHandler(Component* /*sender*/, const EventTable& args) {
    // An exception raised while handling the event is logged here and does not reach the sender.
    try {
        if (args.Text("timelineType") == "Outro")
            Blink(false);
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
    }
}

// States --------------------------------------------------------------------

UsableState* Usable::CreateState(const std::string& stateId) {
    BalanceSheet* balance = BalanceSheet::Instance();
    // The sheet maps the state name to a class name. Without a sheet the type stays empty, no
    // class is looked up, and the method ends in the warning below.
    std::string type = balance ? balance->usableStateSheet.Get(stateId)["#type"] : "";
    const ClassInfo* info = type.empty() ? nullptr : Registry::Find(type);
    const ClassInfo* base = Registry::Find(typeid(UsableState));
    UsableState* state = nullptr;
    // The class name comes from data and could name some other registered component. Checking the
    // base first keeps such a component from being added to the station before the cast could
    // reject it.
    if (info && info->create && base && info->IsA(*base))
        state = dynamic_cast<UsableState*>(GetObject().AddComponent(type));
    if (!state) {
        Log::Warning("Could not create UsableState of type '{}' (class not found)", stateId);
        // Clearing the reference makes the OnAction methods drop their events instead of reaching
        // the previous state.
        currentState.Reset();
        return nullptr;
    }
    // The id is the state's name and not the class name, so one class can serve several states and
    // still tell them apart.
    state->id = stateId;
    currentState = Ref<UsableState>(state);
    return state;
}

UsableState* Usable::GetCurrentState() const {
    // This asks the object's components rather than currentState and passes over those already
    // marked for destruction; the first one left wins.
    for (UsableState* state : GetObject().GetComponents<UsableState>()) {
        if (state->IsAlive() && !state->IsDoomed())
            return state;
    }
    return nullptr;
}

StateMachine* Usable::GetStateMachine() const {
    return _fsm.Get();
}

std::string Usable::ActiveStateName() const {
    StateMachine* machine = _fsm.Get();
    return machine ? machine->ActiveStateName() : std::string();
}

void Usable::SendFSMEvent(const std::string& eventStr) {
    StateMachine* machine = _fsm.Get();
    if (!machine)
        return;
    // The sound is named after the state being left, so it must play before the event moves the
    // machine: in state "A" the event "B" plays "A_B".
    PlaySound(machine->ActiveStateName() + "_" + eventStr);
    machine->SendEvent(eventStr);
    // The old components go at once, so the one CreateState adds is the only live state that
    // GetCurrentState can find. This happens even when the event leaves the machine where it was;
    // the same state then starts over with a fresh component.
    for (UsableState* state : GetObject().GetComponents<UsableState>()) {
        if (state->IsAlive())
            GetWorld().DestroyNow(*state);
    }
    currentState.Reset();
    CreateState(machine->ActiveStateName());
}

void Usable::ReplaceStateMachine(StateMachine& machine) {
    // Both references must move together: usableStateFSM is the field filled from data, while _fsm
    // is the one the methods here read. No event is sent and no sound plays; the station takes on
    // the state the given machine is already in. Unlike in OnStart, the machine is not copied.
    usableStateFSM = Ref<StateMachine>(&machine);
    _fsm = Ref<StateMachine>(&machine);
    for (UsableState* state : GetObject().GetComponents<UsableState>()) {
        if (state->IsAlive())
            GetWorld().DestroyNow(*state);
    }
    currentState.Reset();
    CreateState(machine.ActiveStateName());
}

SlotItem* Usable::GetUsableSlotItem() const {
    // The station's own slot item goes before those of its direct children, and deeper levels are
    // not searched. The result may be null, so callers have to test it.
    if (SlotItem* own = GetComponent<SlotItem>())
        return own;
    for (size_t i = 0; i < GetObject().ChildCount(); ++i) {
        if (SlotItem* slot = GetObject().Child(i)->GetComponent<SlotItem>())
            return slot;
    }
    return nullptr;
}

// Customers -----------------------------------------------------------------

void Usable::RegisterCharacter(Character& character) {
    // Playable characters and followers are not tracked as customers. UnregisterCharacter makes
    // the same test, so both ignore the same characters.
    if (character.characterType == Character::CharacterType::playable || character.isFollower)
        return;
    if (!IsRegistered(character))
        _currentUsers.emplace_back(&character);
}

void Usable::UnregisterCharacter(Character& character) {
    if (character.characterType == Character::CharacterType::playable || character.isFollower)
        return;
    // References to characters that no longer exist are dropped along the way, so the list does
    // not gather dead entries.
    std::erase_if(_currentUsers,
                  [&](const Ref<Character>& user) { return user.Get() == &character || !user; });
}

bool Usable::IsRegistered(const Character& character) const {
    return std::any_of(_currentUsers.begin(), _currentUsers.end(),
                       [&](const Ref<Character>& user) { return user.Get() == &character; });
}

Action* Usable::GetCurrentFiredAction() const {
    // Users are visited in the order they registered, so the earliest one with a fired action
    // wins.
    for (const Ref<Character>& user : _currentUsers) {
        Character* character = user.Get();
        if (!character)
            continue;
        Action* action = character->GetComponent<Action>();
        if (action && action->IsActionFired())
            return action;
    }
    return nullptr;
}

// Routing -------------------------------------------------------------------

void Usable::OnActionFire(Action* action) {
    // The state is looked up anew for each event, and with no current state the event is dropped.
    // The other OnAction methods work the same way.
    if (UsableState* state = currentState.Get())
        state->OnActionFire(action);
}

void Usable::OnActionService(Action* action) {
    if (UsableState* state = currentState.Get())
        state->OnActionService(action);
}

void Usable::OnActionTimeout(Action* action) {
    if (UsableState* state = currentState.Get())
        state->OnActionTimeout(action);
}

void Usable::OnActionComplete(Action* action) {
    if (UsableState* state = currentState.Get())
        state->OnActionComplete(action);
}

void Usable::OnActionBrawl(Action* action) {
    if (UsableState* state = currentState.Get())
        state->OnActionBrawl(action);
}

// The reporting state is not used: the call goes to whichever state is current, with a null
// action. State handlers therefore have to accept null. The same holds for the three methods
// below.
void Usable::OnStateFire(UsableState* /*state*/) {
    OnActionFire(nullptr);
}
void Usable::OnStateService(UsableState* /*state*/) {
    OnActionService(nullptr);
}
void Usable::OnStateTimeout(UsableState* /*state*/) {
    OnActionTimeout(nullptr);
}
void Usable::OnStateComplete(UsableState* /*state*/) {
    OnActionComplete(nullptr);
}

// Clicks --------------------------------------------------------------------

void Usable::AddToChain(const ActionData* aData) {
    if (isBlocked)
        return;
    std::vector<Controllable*> controllables;
    for (Controllable* controllable : GetWorld().FindAll<Controllable>()) {
        if (controllable->IsEnabled())
            controllables.push_back(controllable);
    }
    if (!aData || aData->actor.empty())
        return;
    TMLevel* level = TMLevel::InstanceIfAny();
    // The text is copied because aData is const. Each "%playable", 9 characters long, gives way to
    // the level's playable character, so without a level "%playable" becomes "Nelka".
    std::string actor = aData->actor;
    const std::string playable = level ? level->playableCharacter : std::string("Nelka");
    for (size_t at = actor.find("%playable"); at != std::string::npos; at = actor.find("%playable", at))
        actor.replace(at, 9, playable);
    // The words are tried in order against object names and tags, and the first match alone
    // receives the action. Earlier words are thus preferred: the second counts only when no
    // enabled controllable fits the first.
    for (std::string_view name : SplitWords(actor)) {
        for (Controllable* controllable : controllables) {
            const Object& object = controllable->GetObject();
            if (object.Name() == name || object.Tag() == name) {
                controllable->AddtoChain(this, *aData);
                return;
            }
        }
    }
}

bool Usable::PointerAllowed(bool allowEdit) const {
    TMLevel* level = TMLevel::InstanceIfAny();
    // A missing level, a pause or a block refuses the pointer whatever allowEdit says. The flag
    // only adds the Edit timeline to Gameplay: presses pass true, hovering passes false.
    if (!level || level->isPaused || isBlocked)
        return false;
    return level->currentTimelineType == TimelineType::Gameplay ||
           (allowEdit && level->currentTimelineType == TimelineType::Edit);
}

void Usable::ScaleTo(float scale) {
    auto scaleObject = [scale](Object* object) {
        if (!object)
            return;
        // A quick release can come while the press is still shrinking or growing the object, so
        // the running tween is stopped before the new one takes over the scale.
        Tween::StopAll(*object);
        Tween::ScaleTo(*object, Vec2(scale), {.duration = kPressSeconds});
    };
    scaleObject(_objectToScale.Get());
    if (SlotItem* slot = GetUsableSlotItem(); slot && slot->spriteRenderer)
        scaleObject(&slot->spriteRenderer->GetObject());
}

void Usable::MouseDownHandler() {
    if (PointerAllowed(true))
        ScaleTo(kPressedScale);
}

void Usable::MouseUpHandler() {
    if (!PointerAllowed(true))
        return;
    PlaySound("OnMouseUp");
    ScaleTo(1);
}

void Usable::OnCharacterMouseUp() {
    // The click goes straight to the current state, without the sound and scaling of the pointer
    // handlers; only the block is tested.
    if (UsableState* state = currentState.Get(); state && !isBlocked)
        state->MouseUpHandler();
}

void Usable::OnPointerDown(const PointerEvent&) {
    MouseDownHandler();
}
void Usable::OnPointerUp(const PointerEvent&) {
    MouseUpHandler();
}
void Usable::OnPointerEnter(const PointerEvent&) {
    MouseEnterHandler();
}
void Usable::OnPointerExit(const PointerEvent&) {
    MouseExitHandler();
}

// Looks ---------------------------------------------------------------------

bool Usable::Eligible(const SpriteRenderer& renderer) {
    // Used when a highlight or blinking look is applied; leaving the hover has its own test in
    // ApplyToRenderers.
    return !IsAdditive(renderer) && !IgnoresHighlight(renderer.GetObject());
}

void Usable::FillRenderers(Fill fill) {
    // The list is built once. The first call decides through its fill whether inactive objects are
    // searched, and later calls keep the result whatever they pass.
    if (!_spriteRenderers.empty())
        return;
    auto add = [this](SpriteRenderer* renderer) {
        if (std::none_of(_spriteRenderers.begin(), _spriteRenderers.end(),
                         [renderer](const Ref<SpriteRenderer>& known) { return known.Get() == renderer; }))
            _spriteRenderers.emplace_back(renderer);
    };
    for (SpriteRenderer* renderer : GetObject().GetComponentsInChildren<SpriteRenderer>(fill == Fill::All))
        add(renderer);
    // Direct children are gone through again without regard to the fill; add skips the renderers
    // that the first pass already found.
    for (size_t i = 0; i < GetObject().ChildCount(); ++i) {
        if (SpriteRenderer* renderer = GetObject().Child(i)->GetComponent<SpriteRenderer>())
            add(renderer);
    }
}

void Usable::ApplyToRenderers(const MaterialRef& material, bool keepIgnored) {
    for (const Ref<SpriteRenderer>& ref : _spriteRenderers) {
        SpriteRenderer* renderer = ref.Get();
        if (!renderer)
            continue;
        if (keepIgnored) {
            // Leaving the hover: additive sprites keep their look unless they are named to
            // ignore the highlight.
            bool additive = IsAdditive(*renderer);
            const Object& object = renderer->GetObject();
            bool named = Utils::EndsWith(Utils::ToLower(object.Name()), "ignorehighlight") &&
                         object.Name().find("shadow") == std::string::npos;
            if (!additive || named)
                renderer->SetSharedMaterial(material);
        } else if (Eligible(*renderer)) {
            renderer->SetSharedMaterial(material);
        }
    }
}

void Usable::ApplyToHighlighted(const MaterialRef& material) {
    // These objects are chosen in the data and take the material without the Eligible test, so
    // even an additive sprite among them changes.
    auto apply = [&material](Object* object) {
        if (SpriteRenderer* renderer = object ? object->GetComponent<SpriteRenderer>() : nullptr)
            renderer->SetSharedMaterial(material);
    };
    apply(highlightedObject.Get());
    for (const Ref<Object>& object : highlightedObjects)
        apply(object.Get());
}

void Usable::MouseEnterHandler() {
    // Hovering needs the Gameplay timeline, so nothing lights up in Edit, although presses still
    // scale the station there.
    if (!PointerAllowed(false) || blockMouseMoveEvents || GetComponent<Portion>())
        return;
    FillRenderers(Fill::All);
    MaterialRef highlight = Look(MaterialManager::Mat::HIGHLIGHT);
    ApplyToRenderers(highlight, false);
    ApplyToHighlighted(highlight);
}

void Usable::MouseExitHandler() {
    if (!PointerAllowed(false) || blockMouseMoveEvents)
        return;
    // The hover has replaced the blinking material, so a station that still blinks gets it back
    // here instead of the plain one.
    if (_isBlinking) {
        Blink(true);
        return;
    }
    if (GetComponent<Portion>())
        return;
    FillRenderers(Fill::ActiveOnly);
    MaterialRef plain = Look(MaterialManager::Mat::DEFAULT);
    ApplyToRenderers(plain, true);
    ApplyToHighlighted(plain);
}

void Usable::Blink(bool state) {
    // A queue station passes the blinking on to its waiting customer too. With nobody there,
    // switching on returns before _isBlinking changes, while switching off carries on, so a blink
    // begun earlier can still end after the customer has left.
    if (Utils::ToLower(GetObject().Tag()).find("queue") != std::string::npos) {
        Character* customer = nodeNPC ? nodeNPC->GetCharacter() : nullptr;
        if (customer) {
            customer->Blink(state);
        } else if (state) {
            return;  // nobody waits: nothing to point at
        }
    }
    // MouseExitHandler reads this flag to decide which look to restore.
    _isBlinking = state;
    FillRenderers(Fill::All);
    MaterialRef look = Look(state ? MaterialManager::Mat::BLINKING : MaterialManager::Mat::DEFAULT);
    ApplyToRenderers(look, false);
    ApplyToHighlighted(look);
}

// Sounds, animation, upgrade ------------------------------------------------

void Usable::PlaySound(std::string_view eventId) {
    SoundManager* sound = SoundManager::InstanceIfAny();
    if (!sound)
        return;
    // Two sounds may play: the event id itself is tried first, then the clip of the first link for
    // that id. A link with an empty clip is passed over and the search goes on.
    sound->TryPlaySound(eventId);
    for (const AudioLinker& link : sounds) {
        if (link.EventId == eventId && !link.AudioClip.empty()) {
            sound->TryPlaySound(link.AudioClip);
            break;
        }
    }
}

void Usable::PlayUseAnimation(float delay) {
    if (!animator)
        return;
    // By the time the delayed call runs, the field may hold another animator, as
    // UsableAlternateAnimator can replace it, or the animator may be gone. The copied reference
    // keeps the one chosen now and is tested again before use.
    Ref<Animator> target = animator;
    Utils::DelayedCall(this, delay, [target] {
        if (Animator* played = target.Get())
            played->Play("use");
    });
}

float Usable::GetUpgradeBonusValue() const {
    UpgradeBonus* upgrade = _upgradeBonus.Get();
    return upgrade ? upgrade->GetBonus() : 0.f;
}

float Usable::PickDurationFactor() const {
    const SlotItem* slot = GetUsableSlotItem();
    float quick = slot && slot->ContainsBonus("Quick") ? kQuickPickBonus : 0.f;
    // The bonuses are added, not multiplied: an upgrade bonus of 0.2 gives 0.8, and a quick
    // product takes kQuickPickBonus off that.
    return 1 - GetUpgradeBonusValue() - quick;
}

// Alternate animator --------------------------------------------------------

void UsableAlternateAnimator::Describe(Schema<UsableAlternateAnimator>& schema) {
    schema.Field("alternateAnimators", &UsableAlternateAnimator::alternateAnimators)
        .Field("alternateItems", &UsableAlternateAnimator::alternateItems)
        .Field("alternateAnimations", &UsableAlternateAnimator::alternateAnimations)
        .Field("slotItem", &UsableAlternateAnimator::slotItem);
}

void UsableAlternateAnimator::OnStart() {
    TMLevel::OnTimelineStart.Subscribe(this, &UsableAlternateAnimator::TimelineEvHandler);
}

void UsableAlternateAnimator::TimelineEvHandler(Component* /*sender*/, const EventTable& args) {
    SlotItem* slot = slotItem.Get();
    Usable* usable = GetComponent<Usable>();
    // The three lists are parallel, one index for each alternative, so unequal lengths leave the
    // station's animator as it is. The slot's item is read when Gameplay starts; a later change
    // has no effect until the next such start.
    if (args.Text("timelineType") != "Gameplay" || !slot || !usable || alternateAnimators.empty() ||
        alternateAnimators.size() != alternateItems.size() ||
        alternateItems.size() != alternateAnimations.size())
        return;
    auto found = std::find(alternateItems.begin(), alternateItems.end(), slot->itemId);
    if (found == alternateItems.end())
        return;
    size_t i = size_t(found - alternateItems.begin());
    usable->animator = alternateAnimators[i];
    // Only the first animation is exchanged; further entries keep their places.
    if (usable->animations.empty())
        usable->animations.push_back(alternateAnimations[i]);
    else
        usable->animations[0] = alternateAnimations[i];
}

// Screen follower -----------------------------------------------------------

void UsableUI::Describe(Schema<UsableUI>& schema) {
    schema.Field("target", &UsableUI::target);
}

void UsableUI::Init() {
    _rectT = Ref<RectTransform>(GetComponent<RectTransform>());
    // OnUpdate stays idle until this is set, so Init has to be called before the element follows
    // its target.
    _isInit = true;
}

void UsableUI::OnUpdate() {
    Object* followed = target.Get();
    RectTransform* rect = _rectT.Get();
    Camera* camera = Camera::Main();
    if (!_isInit || !followed || !rect || !camera)
        return;
    const Vec3 world = followed->WorldPosition();
    const Vec2 point = camera->WorldToViewport(Vec2(world.x, world.y));
    const Vec3 own = GetObject().WorldPosition();
    // The depth is set back to 0 each frame while x and y stay; the anchors then move the element
    // to the target's place on screen.
    GetObject().SetWorldPosition(Vec3(own.x, own.y, 0));
    rect->SetAnchors(point, point);
}

}  // namespace nk
