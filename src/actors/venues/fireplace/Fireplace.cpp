/*
 * Drives two stations, a fireplace and a dog's feeding place, whose states move on by events such
 * as OnService and OnTimeout. Several actions keep no link to the state they depend on: they
 * search the scene for it by type, and the type found decides what they do. The dog's action
 * instead reports to its station when it fires and reads the id of the current state in each
 * update to choose its mood. Stage lengths and the wished item come from the state's row in the
 * balance data.
 */
#include "actors/venues/fireplace/Fireplace.h"

#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/hints/TMHintManager.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileData.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/effects/AnimationComponents.h"
#include "ui/effects/SpriteSorting.h"

#include "engine/input/Collider2D.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {
namespace {

// This id and the two below are compared with the id of the station's current state, so they have
// to match the state data letter for letter. With an unknown id the dog keeps the emot it has.
constexpr const char* kRequireFeeding = "dogRequireFeeding";
constexpr const char* kFeedingInProgress = "dogFeedingInProgress";
constexpr const char* kFed = "dogFed";
constexpr const char* kSniffEmot = "sniffair";
constexpr const char* kBarkEmot = "bark_idle";
constexpr const char* kIdleEmot = "idle";
// Used in the row of a dog created after feeding; the looping one below replaces it in updates
// while the place is in the fed state.
constexpr const char* kBellyEmot = "showbelly";
constexpr const char* kBellyLoopEmot = "showbelly_e";
constexpr const char* kFedDuration = "1000000";  // seconds: a fed dog shows its belly for good

std::string StateCell(const std::string& stateId, std::string_view column) {
    BalanceSheet* balance = BalanceSheet::Instance();
    return balance ? balance->usableStateSheet.Get(stateId)[column] : std::string();
}

// First component of type T in the current world, or null when there is no world or no match. With
// several matches the callers work on the first one only.
template <typename T>
T* FindInScene() {
    World* world = World::Current();
    return world ? world->FindFirst<T>() : nullptr;
}

/// Shows the station's objects linked to the state's id and hides the others.
void ChangeLook(const UsableState& state) {
    if (auto* changer = state.GetObject().GetComponentInChildren<GameObjectChanger>(true))
        changer->Change(state.id);
}

void PlaySound(std::string_view id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

/// Whether a fire or service at the dog place comes from a feeding customer: neither the
/// heroine nor the dog itself.
bool FromVisitor(Action* action) {
    // The dog is recognised by the type of its action, the heroine by her character type. An
    // action without a character passes as a visitor's.
    if (!action || dynamic_cast<ActionDogFeeding*>(action))
        return false;
    Character* character = action->GetCharacter();
    return !character || character->characterType != Character::CharacterType::playable;
}

void SetCollider(const Component& station, bool enabled) {
    if (auto* collider = station.GetComponent<Collider2D>())
        collider->SetEnabled(enabled);
}

}  // namespace

// --- Fireplace ---------------------------------------------------------------------------

void StateFirePlaceUnLit::OnStart() {
    Usable* usable = GetUsable();
    bubble = usable ? usable->imageBubble.Get() : nullptr;
    UsableState::OnStart();
    if (ImageBubble* wish = bubble.Get()) {
        wish->CallBubble(*this, StateCell(id, "#item"), true);
        std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
        if (profile &&
            std::find(profile->Hints.begin(), profile->Hints.end(), kWoodHint) == profile->Hints.end()) {
            // The profile entry is what limits the arrow to one showing. It is written before the
            // hint manager is looked up, so the arrow counts as shown even when there is no
            // manager to draw it.
            profile->Hints.emplace_back(kWoodHint);
            if (TMHintManager* hints = TMHintManager::InstanceIfAny())
                hints->SpawnHintArrow(kWoodHint, 0, false);
        }
    }
    ChangeLook(*this);
}

void StateFirePlaceUnLit::OnDestroy() {
    // Closed however the state ends, so the station does not go on asking for wood once the fire
    // burns.
    if (ImageBubble* wish = bubble.Get())
        wish->CloseBubble(false);
}

void StateFirePlaceUnLit::LightTheFire() {
    Send("OnService");
}

void StateFirePlaceReady::OnStart() {
    _duration = Utils::ToFloat(StateCell(id, "#duration"));
    // A stage reached during Gameplay has already missed the start event and would wait for it in
    // vain, so the current timeline is checked first and only earlier stages subscribe.
    TMLevel* level = TMLevel::InstanceIfAny();
    if (level && level->currentTimelineType == TimelineType::Gameplay)
        _isFired = true;
    else
        TMLevel::OnTimelineStart.Subscribe(this, &StateFirePlaceReady::TMLevel_OnTimelineStart);
    UsableState::OnStart();
    ChangeLook(*this);
}

void StateFirePlaceReady::TMLevel_OnTimelineStart(Component* /*sender*/, const EventTable& table) {
    // Other timelines are ignored and the subscription stays, so Gameplay can still start the
    // clock after them.
    if (table.Text("timelineType") == "Gameplay")
        _isFired = true;
}

void StateFirePlaceReady::OnUpdate() {
    if (!_isFired)
        return;
    // The test comes before the addition and is strict, so the event goes out one update after the
    // sum has passed the duration. With 1 s and updates of 0.4 s the sums are 0.4, 0.8 and 1.2,
    // and the fourth update sends OnTimeout.
    if (_duration < _timelapse)
        Send("OnTimeout");
    else
        _timelapse += float(GetWorld().GetTime().deltaTime);
}

void StateFirePlaceReady::OnDestroy() {
    // The event belongs to the TMLevel class and outlives this stage, so an entry left behind
    // would refer to a destroyed state.
    TMLevel::OnTimelineStart.Unsubscribe(this, &StateFirePlaceReady::TMLevel_OnTimelineStart);
}

void StateFirePlaceReady::Reset() {
    Send("OnService");
}

float ActionFireplace::CalculateActionDuration() {
    // Chosen from the state found at the moment of the call. A base duration of 2 s becomes 6 s
    // for a dead fire, 4 s in the weak stage, and stays 2 s in other stages or without a
    // fireplace.
    float factor = 1;
    if (FindInScene<StateFirePlaceUnLit>())
        factor = kUnlitFactor;
    else if (auto* burning = FindInScene<StateFirePlaceReady>();
             burning && burning->id == StateFirePlaceReady::kWeakStage)
        factor = kWeakFactor;
    return Action::CalculateActionDuration() * factor;
}

void ActionFireplace::OnComplete() {
    if (IsDoomed())
        return;
    // The state is looked up again here and not remembered from the start, because the fire may
    // have burned down a stage during the work. What is there at the end decides between lighting
    // and refreshing.
    if (auto* unlit = FindInScene<StateFirePlaceUnLit>())
        unlit->LightTheFire();
    else if (auto* burning = FindInScene<StateFirePlaceReady>())
        burning->Reset();
    Action::OnComplete();
}

// --- The dog's place ---------------------------------------------------------------------

void StateRequireFeeding::OnActionFire(Action* action) {
    if (FromVisitor(action))
        Send("OnService");
}

void StateRequireFeeding::OnActionService(Action* action) {
    // The visitor's service is handed to the base handler for timeouts, which lets the place tell
    // it apart from the visitor's fire.
    if (FromVisitor(action))
        UsableState::OnActionTimeout(action);
}

void StateRequireFeeding::MouseUpHandler() {
    ActionManager* actions = ActionManager::Instance();
    // Filled in before the base handler runs, so that the click is handled with this action's row.
    // Without an action manager it is empty.
    reActionData = actions ? actions->Get(kClickAction) : std::nullopt;
    UsableState::MouseUpHandler();
}

void StateFeedingInProgress::OnStart() {
    UsableState::OnStart();
    const float time = Utils::ToFloat(StateCell(id, "#duration"));
    PlaySound(kSound);
    Usable* usable = GetUsable();
    _imageBubble = usable ? usable->imageBubble.Get() : nullptr;
    if (ImageBubble* bubble = _imageBubble.Get())
        bubble->CallFillBubble(*this, time);
    // Both this flag and the stored station are read again when the time is up, so they are set
    // before the call is scheduled.
    _isOn = true;
    _usable = usable;
    if (usable) {
        // On the station, so that the call outlives this state; it acts only if the
        // state is still there and nobody has clicked.
        Ref<StateFeedingInProgress> self(this);
        usable->After(time, [self] {
            if (StateFeedingInProgress* state = self.Get())
                state->FeedingTimeUp();
        });
    }
    SetCollider(*this, true);
}

void StateFeedingInProgress::FeedingTimeUp() {
    Usable* usable = _usable.Get();
    // The delayed call may come too late in three ways: a click has cleared the flag, the station
    // is gone, or the station is already in another state.
    if (!_isOn || !usable || usable->GetCurrentState() != this)
        return;
    // The state sends no event of its own here; it ends the customer's action. If no action is
    // fired at the station, nothing happens.
    if (Action* fired = usable->GetCurrentFiredAction())
        fired->Timeout();
}

void StateFeedingInProgress::MouseUpHandler() {
    // Cleared first, so the pending delayed call does nothing even if this state is still current
    // when it comes.
    _isOn = false;
    if (ImageBubble* bubble = _imageBubble.Get())
        bubble->CloseBubble(true);
    UsableState::MouseUpHandler();
}

void StateFeedingInProgress::OnPointerEnter(const PointerEvent& /*event*/) {
    // Hovering over the place is passed on to the customer who is feeding, who reacts as if the
    // pointer were on them.
    Usable* usable = _usable.Get();
    Action* fired = usable ? usable->GetCurrentFiredAction() : nullptr;
    if (Character* feeder = fired ? fired->GetCharacter() : nullptr)
        feeder->MouseEnter();
}

void StateFeedingInProgress::OnPointerExit(const PointerEvent& /*event*/) {
    Usable* usable = _usable.Get();
    Action* fired = usable ? usable->GetCurrentFiredAction() : nullptr;
    if (Character* feeder = fired ? fired->GetCharacter() : nullptr)
        feeder->MouseExit();
}

void StateFeedingInProgress::OnDestroy() {
    // Takes back what OnStart switched on, and closes the bubble also when the state ends without
    // a click.
    SetCollider(*this, false);
    if (ImageBubble* bubble = _imageBubble.Get())
        bubble->CloseBubble(true);
}

// --- Feeding customers and the dog -------------------------------------------------------

void ActionFeeding::Init(const ActionData& data) {
    if (FindInScene<StateFed>())
        GetWorld().Destroy(GetObject());
    Action::Init(data);
}

void ActionDogFeeding::Init(const ActionData& data) {
    ActionData row = data;
    if (StateFed* fed = FindInScene<StateFed>()) {
        Object& place = fed->GetObject();
        row.emot = kBellyEmot;
        row.duration = kFedDuration;
        // Fire finds the station by the tag in the item field, so the place's own tag goes there
        // and the dog is tied to this place whatever its row says.
        row.item = place.Tag();
        Object* first = place.Child(0);
        row.target = first ? first->Name() : std::string();
    }
    Action::Init(row);
    // One half of making the dog unclickable; Fire does the other by switching off its collider.
    if (auto* onClick = GetObject().GetComponentInChildren<AnimateAndSoundOnClick>(true))
        GetWorld().Destroy(*onClick);
}

Usable* ActionDogFeeding::DogPlace() const {
    return _dogPlace.Get();
}

void ActionDogFeeding::Fire() {
    Action::Fire();
    // Without a tag or a matching station the reference stays null, and the update then leaves the
    // emot as the row gave it.
    Object* place = aData.item.empty() ? nullptr : GetWorld().FindWithTag(aData.item);
    _dogPlace = place ? place->GetComponent<Usable>() : nullptr;
    // This call is why FromVisitor tests for the dog's action: the dog reporting itself must not
    // count as somebody feeding it.
    if (Usable* dogPlace = _dogPlace.Get())
        dogPlace->OnActionFire(this);
    if (Character* dog = GetCharacter(); dog && dog->collider)
        dog->collider->SetEnabled(false);
}

void ActionDogFeeding::OnUpdate() {
    Usable* dogPlace = _dogPlace.Get();
    UsableState* state = dogPlace ? dogPlace->GetCurrentState() : nullptr;
    if (IsActionFired() && state) {
        if (state->id == kFeedingInProgress) {
            aData.emot = kSniffEmot;
        } else if (state->id == kRequireFeeding) {
            // The count grows only while the dog waits for food, and picks up where it stopped if
            // the place returns to this state.
            timeElapsed += float(GetWorld().GetTime().deltaTime);
            // The longer limit is tested first, since a value above it is above the shorter one
            // too. With updates of 0.5 s the bark starts at 5.5 s, lasts through 6.0 s, and at 6.5
            // s the dog is idle and the count restarts. The barked flag keeps the sound to once
            // per cycle although the emot is set in each update.
            if (timeElapsed > kBarkCycle) {
                aData.emot = kIdleEmot;
                timeElapsed = 0;
                barked = false;
            } else if (timeElapsed > kBarkAfter) {
                aData.emot = kBarkEmot;
                if (!barked)
                    PlaySound(kBarkSound);
                barked = true;
            }
        } else if (state->id == kFed) {
            aData.emot = kBellyLoopEmot;
        }
    }
    // Comes last, so the base update already works with the emot chosen in this frame.
    Action::OnUpdate();
}

}  // namespace nk
