/*
 * Runs the theater's door states, the actions of the ticket checker and the waiting customers, and
 * two timeline actions that drive the door and its dial directly. The timed states count down in
 * OnUpdate and send "OnTimeout" to the machine at zero. An admission starts in
 * ActionCheckTicket::OnComplete, which calls LetIn on the entering state, which in turn services
 * the head customer's ActionTheaterLine. Waiting customers look for a StateTheaterEmpty in the
 * scene and, while there is none, listen to UsableState::OnStateStartEv. Objects needed across
 * frames are held as Ref and tested again before use.
 */
#include "actors/venues/theater/Theater.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"
#include "level/tutorial/TMInGameTutorialManager.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileData.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/counters/Counters.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

namespace nk {
namespace {

constexpr const char* kTimer = "Timer";
constexpr const char* kExitRoom = "ExitRoom";
constexpr const char* kTicketControl = "ticketControl";
constexpr const char* kInsideTag = "TheaterInside";
constexpr const char* kCinemaHint = "Tutorial_cinema";
constexpr const char* kScoreRow = "Theater";
constexpr const char* kDoorOpen = "door_open";
constexpr const char* kDoorClosed = "door_closed";
constexpr int kFullPatience = 100;
constexpr size_t kMaxSeats = 1000;  // guards the walk along the seats against a looped line

float FrameSeconds(const Component& component) {
    return float(component.GetWorld().GetTime().deltaTime);
}

// Gives null both without a world and without a T in it, so callers need one test only.
template <typename T>
T* FindInScene() {
    World* world = World::Current();
    return world ? world->FindFirst<T>() : nullptr;
}

// Searches anew on each call, so the answer follows the door states as they come and go; with
// several doors, one empty door is enough.
bool AnyDoorEmpty() {
    return FindInScene<StateTheaterEmpty>() != nullptr;
}

CutoutCounter* TimerOf(const Object& door) {
    Object* timer = door.FindChild(kTimer);
    return timer ? timer->GetComponent<CutoutCounter>() : nullptr;
}

/// Plays the door's open or closed state on its station's animator.
void PlayDoor(const Usable* usable, bool open) {
    // A missing station counts as a missing animator: the door's picture stays as it is, but the
    // calling state carries on.
    Animator* animator = usable ? usable->animator.Get() : nullptr;
    if (!animator) {
        Log::Warning("Animator not attached to theater usable");
        return;
    }
    animator->Play(open ? kDoorOpen : kDoorClosed);
}

// Accepts null and customers without a Satisfaction, so callers can pass on whatever a node
// returns.
void FillPatienceOf(const Character* customer) {
    if (auto* patience = customer ? customer->GetComponent<Satisfaction>() : nullptr)
        patience->SetSatisfactionLevel(kFullPatience);
}

/// Full patience, then the customer's running action times out: its machine sends it out.
void Release(Character* customer) {
    if (!customer)
        return;
    // The level is set before the timeout, so that whatever the timeout sets off already finds
    // full patience.
    FillPatienceOf(customer);
    if (Action* action = Utils::GetActiveComponent<Action>(customer))
        action->Timeout();
}

// Appends the hint only when it is absent, so repeated shows leave a single entry in the profile.
void AddProfileHint(const char* hint) {
    std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
    if (profile && std::find(profile->Hints.begin(), profile->Hints.end(), hint) == profile->Hints.end())
        profile->Hints.emplace_back(hint);
}

}  // namespace

// --- Empty -------------------------------------------------------------------------------

void StateTheaterEmpty::Describe(Schema<StateTheaterEmpty>& schema) {
    schema.Handler("ShowTutorialHint", &StateTheaterEmpty::ShowTutorialHint);
}

void StateTheaterEmpty::OnStart() {
    UsableState::OnStart();
    CloseTheDoor();
    InitMeter();
}

void StateTheaterEmpty::OnActionFire(Action* action) {
    Usable* usable = GetUsable();
    // A foreign action, a missing station or head node and an empty head node are all turned away
    // before the hint is recorded.
    if (!dynamic_cast<ActionCheckTicket*>(action) || !usable || !usable->nodeNPC || usable->nodeNPC->Empty())
        return;
    AddProfileHint(kCinemaHint);
    // The fire is passed on as a service, so the door can already be in its entering state when
    // the same ticket check completes and looks for it.
    UsableState::OnActionService(action);
}

void StateTheaterEmpty::InitMeter() {
    if (Object* timer = GetObject().FindChild(kTimer))
        timer->SetActive(true);
}

void StateTheaterEmpty::CloseTheDoor() {
    PlayDoor(GetUsable(), false);
}

void StateTheaterEmpty::ShowTutorialHint() {
    try {
        if (TMInGameTutorialManager* tutorials = TMInGameTutorialManager::Instance.Get())
            tutorials->TryPlayTutorial(kCinemaHint);
    } catch (const std::exception& error) {
        Log::Warning("Theater: tutorial '{}' failed: {}", kCinemaHint, error.what());
    }
}

// --- Entering ----------------------------------------------------------------------------

void StateTheaterEntering::OnStart() {
    UsableState::OnStart();
    OpenTheDoor();
    _usable = GetUsable();
}

// LetIn winds this countdown back to kCloseDelay. With 3 seconds, an opening at 0 s and one
// admission at 2 s, the door closes at about 5 s.
void StateTheaterEntering::OnUpdate() {
    if (_internalCounter <= 0)
        return;
    _internalCounter -= FrameSeconds(*this);
    if (_internalCounter <= 0)
        Timeout();
}

void StateTheaterEntering::LetIn() {
    Usable* usable = _usable.Get();
    NodeUsable* head = usable ? usable->nodeNPC.Get() : nullptr;
    Character* customer = head ? head->GetCharacter() : nullptr;
    auto* line = customer ? customer->GetComponent<ActionTheaterLine>() : nullptr;
    // A finished or doomed line action has had its turn; going on would pay for and count the same
    // customer twice.
    if (!line || line->IsFinished() || line->IsDoomed())
        return;
    // Stays 0 without a balance sheet; the customer is let in all the same.
    int points = 0;
    if (BalanceSheet* balance = BalanceSheet::Instance()) {
        const Sheet::Row& row = balance->scoreBonusSheet.Get(kScoreRow);
        // The count does not include this customer yet. With "#value" 100 and "#offset" 10 the
        // first admission gives 100 points, the second 110, the third 120. Each cell is cut to a
        // whole number before the multiplication.
        points = int(Utils::ToFloat(row["#value"])) + _audienceCount * int(Utils::ToFloat(row["#offset"]));
    }
    if (BonusManagerV2* bonuses = BonusManagerV2::Instance())
        bonuses->VisualizeBonus(*customer, BonusManagerV2::BonusType::Points, points, 0);
    line->Service();
    ++_audienceCount;
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->SetScore(level->Score() + points);
    _internalCounter = kCloseDelay;
}

void StateTheaterEntering::Timeout() {
    // The door is closed before the message goes out, because the machine may replace this state
    // in answer to it.
    CloseTheDoor();
    Send("OnTimeout");
}

void StateTheaterEntering::OpenTheDoor() {
    PlayDoor(GetUsable(), true);
}

void StateTheaterEntering::CloseTheDoor() {
    PlayDoor(GetUsable(), false);
}

// --- The film ----------------------------------------------------------------------------

void StateTheaterWait::OnStart() {
    UsableState::OnStart();
    // Without a level the default of 5 seconds stays. A film that starts after the day's end is
    // given the short length here and keeps a multiplier of 1.
    if (TMLevel* level = TMLevel::InstanceIfAny())
        _duration = level->hasDayEnded ? kLateFilm : level->GetMovieDuration();
    _internalCounter = _duration;
    InitMeter();
    TMLevel::OnDayEnd.Subscribe(this, &StateTheaterWait::OnDayEnd);
    if (AchievementManager* achievements = AchievementManager::Instance())
        achievements->UpdateAchievementProgress(kAchievement, 1, false);
}

// Without a dial the film still runs to its end: UpdateMeter then returns early and the countdown
// does not depend on it.
void StateTheaterWait::InitMeter() {
    _counter = TimerOf(GetObject());
    if (CutoutCounter* counter = _counter.Get()) {
        counter->GetObject().SetActive(true);
        counter->SetValue(0);
    }
}

void StateTheaterWait::UpdateMeter() {
    CutoutCounter* counter = _counter.Get();
    if (!counter)
        return;
    // A film of no length shows a full dial rather than dividing by zero.
    float shown = _duration > 0 ? (_duration - _internalCounter) / _duration : 1;
    // The last step usually takes the counter below zero: at -0.02 of 8 seconds the share would be
    // 1.0025, hence the cap.
    counter->SetValue(std::min(shown, 1.f));
}

void StateTheaterWait::OnUpdate() {
    if (_internalCounter <= 0)
        return;
    _internalCounter -= _multiplier * FrameSeconds(*this);
    // Drawn before the timeout, so the dial reaches full in the frame in which the film ends.
    UpdateMeter();
    if (_internalCounter <= 0)
        Timeout();
}

void StateTheaterWait::Timeout() {
    Send("OnTimeout");
}

void StateTheaterWait::OnDayEnd() {
    TMLevel::OnDayEnd.Unsubscribe(this, &StateTheaterWait::OnDayEnd);
    // What is left is at most the whole duration, so it now takes at most 8 seconds. A 40 second
    // film with 20 seconds left runs 5 times as fast and ends after 4. The dial is computed from
    // the same counter and speeds up with it.
    _multiplier = _duration / kLateFilm;
}

void StateTheaterWait::OnDestroy() {
    // The event is static and outlives this state, so the subscription must not stay behind when
    // the day did not end during the film.
    TMLevel::OnDayEnd.Unsubscribe(this, &StateTheaterWait::OnDayEnd);
}

// --- Leaving -----------------------------------------------------------------------------

void StateTheaterLeaving::OnStart() {
    UsableState::OnStart();
    StartRoutine(ResetMeter());
    _exitRoom = GetObject().FindChild(kExitRoom);
    if (Object* exitRoom = _exitRoom.Get())
        exitRoom->SetActive(true);
    Object* inside = GetWorld().FindWithTag(kInsideTag);
    _theaterInside = inside ? inside->GetComponent<Usable>() : nullptr;
    OpenTheDoor();

    Usable* seats = _theaterInside.Get();
    NodeUsable* head = seats ? seats->nodeNPC.Get() : nullptr;
    // With no seats there is nobody to send out; the countdown still runs from its initial
    // kCloseDelay and closes the door.
    if (!head)
        return;
    // The audience on the seats behind the head, farthest first, taken before the head
    // leaves: once it goes the line moves up and the seats no longer say who sat where.
    std::vector<Ref<Character>> audience;
    size_t walked = 0;
    for (NodeQueue* node = head->previousNode.Get(); node && walked < kMaxSeats;
         node = node->previousNode.Get()) {
        ++walked;
        // An empty seat is stepped over and the walk goes on to the seats behind it.
        if (Character* customer = node->GetCharacter())
            audience.emplace_back(customer);
    }
    std::reverse(audience.begin(), audience.end());
    StartRoutine(ReleaseSeats(std::move(audience)));
    Release(head->GetCharacter());
}

// The list is taken by value because the coroutine outlives the OnStart call that built it. It
// holds Refs, so a customer destroyed during the wait reads as null and is skipped.
Routine StateTheaterLeaving::ReleaseSeats(std::vector<Ref<Character>> audience) {
    co_await NextFrame{};
    for (const Ref<Character>& member : audience) {
        Character* customer = member.Get();
        if (!customer)
            continue;
        Release(customer);
        // Restarts the countdown at each release. When only the head seat was taken this is not
        // reached, and the door closes kCloseDelay after the state's start.
        _internalCounter = kCloseDelay;
    }
}

// Starts from the value the dial has, so a half full dial is empty after 1.5 seconds. The handle
// is read again on each pass, which ends the routine if the dial is destroyed.
Routine StateTheaterLeaving::ResetMeter() {
    Ref<CutoutCounter> counter(TimerOf(GetObject()));
    while (CutoutCounter* dial = counter.Get()) {
        float value = dial->GetValue();
        if (value <= 0)
            break;
        dial->SetValue(std::max(0.f, value - FrameSeconds(*this) / kMeterResetSeconds));
        co_await NextFrame{};
    }
}

void StateTheaterLeaving::OnUpdate() {
    if (_internalCounter <= 0)
        return;
    _internalCounter -= FrameSeconds(*this);
    if (_internalCounter <= 0)
        Timeout();
}

void StateTheaterLeaving::Timeout() {
    CloseTheDoor();
    // The handle is empty when the exit room was not found at the start or has gone since; one
    // more search is made before hiding it.
    if (!_exitRoom)
        _exitRoom = GetObject().FindChild(kExitRoom);
    if (Object* exitRoom = _exitRoom.Get())
        exitRoom->SetActive(false);
    Send("OnTimeout");
}

void StateTheaterLeaving::OpenTheDoor() {
    PlayDoor(GetUsable(), true);
}

void StateTheaterLeaving::CloseTheDoor() {
    PlayDoor(GetUsable(), false);
}

// --- Seats -------------------------------------------------------------------------------

void StateTheaterInside::OnActionFire(Action* action) {
    // The qualified call runs the base version on the leaving state without virtual dispatch. With
    // no leaving door the fire is dropped.
    if (StateTheaterLeaving* leaving = FindInScene<StateTheaterLeaving>())
        leaving->UsableState::OnActionFire(action);
}

// --- Ticket check ------------------------------------------------------------------------

SpriteRenderer* ActionCheckTicket::TicketControl() {
    // Looked up on first use and then kept; while the handle is empty, each call searches again
    // and may return null.
    if (!_ticketControl) {
        Usable* door = GetActionUsable();
        Object* control = door ? door->GetObject().FindChild(kTicketControl) : nullptr;
        _ticketControl = control ? control->GetComponent<SpriteRenderer>() : nullptr;
    }
    return _ticketControl.Get();
}

void ActionCheckTicket::Fire() {
    if (SpriteRenderer* control = TicketControl())
        control->SetEnabled(false);
    Action::Fire();
}

void ActionCheckTicket::OnComplete() {
    if (IsDoomed())
        return;
    Usable* door = GetActionUsable();
    if (door) {
        // The door may have closed while the check was running; then nobody is admitted.
        if (auto* entering = dynamic_cast<StateTheaterEntering*>(door->GetCurrentState()))
            entering->LetIn();
        if (auto* chain = GetComponent<Controllable>()) {
            // The chain is trimmed before the new check goes in; in the opposite order the new
            // check could be dropped along with the repeated clicks.
            chain->KeepFirstForUsable(door);
            NodeUsable* head = door->nodeNPC.Get();
            // The state is asked for again because LetIn has serviced a customer since, which may
            // have moved things on. Position 1 lies behind the entry just kept, and aData makes
            // the new check a repeat of this one.
            if (head && !head->Free() && dynamic_cast<StateTheaterEntering*>(door->GetCurrentState()))
                chain->InsertToChain(1, door, aData);
        }
    }
    if (SpriteRenderer* control = TicketControl())
        control->SetEnabled(true);
    Action::OnComplete();
}

// --- Waiting in line ---------------------------------------------------------------------

void ActionTheaterLine::Fire() {
    if (AnyDoorEmpty()) {
        // OnStateStartEvHanlder sets the flag too, so a customer refilled during a show gets no
        // second fill here.
        if (!_satisfactionSet) {
            FillPatience();
            _satisfactionSet = true;
        }
        CallBubble();
    } else {
        // No bubble yet: the handler calls it once a door becomes empty.
        Subscribe();
    }
    Action::Fire();
}

void ActionTheaterLine::OnUpdate() {
    if (AnyDoorEmpty())
        Action::OnUpdate();
}

ImageBubble* ActionTheaterLine::KeptBubble() const {
    return _imageBubble.Get();
}

// The station's bubble comes first, the place's is the fallback. The one used is remembered, so
// that OnMove and the handler close that same bubble.
void ActionTheaterLine::CallBubble() {
    Usable* station = GetActionUsable();
    if (ImageBubble* bubble = station ? station->imageBubble.Get() : nullptr) {
        bubble->CallBubble(*this, aData.img, false);
        _imageBubble = bubble;
        return;
    }
    Character* customer = GetCharacter();
    auto* place = customer ? dynamic_cast<NodeQueueTheater*>(customer->GetCurrentNode()) : nullptr;
    if (ImageBubble* bubble = place ? place->imageBubble.Get() : nullptr) {
        bubble->CallBubble(*this, aData.img, false);
        _imageBubble = bubble;
    }
}

void ActionTheaterLine::OnNodeReach(Node* node) {
    if (auto* place = dynamic_cast<NodeQueueTheater*>(node)) {
        if (!AnyDoorEmpty()) {
            Subscribe();
        } else if (ImageBubble* bubble = place->imageBubble.Get()) {
            bubble->CallBubble(*this, aData.img, false);
            _imageBubble = bubble;
        }
    }
    Action::OnNodeReach(node);
}

void ActionTheaterLine::OnMove() {
    // The handle is not cleared; it stays until the next bubble replaces it.
    if (ImageBubble* bubble = _imageBubble.Get())
        bubble->CloseBubble(false);
    Action::OnMove();
}

void ActionTheaterLine::OnStateStartEvHanlder(Component* sender, const EventTable& /*table*/) {
    try {
        FillPatience();
        _satisfactionSet = true;
        if (dynamic_cast<StateTheaterEmpty*>(sender)) {
            CallBubble();
            // From here on the waiting counts, and further refills at other state starts would
            // undo it. Fire or OnNodeReach subscribes again if a show is running by then.
            UsableState::OnStateStartEv.Unsubscribe(this, &ActionTheaterLine::OnStateStartEvHanlder);
        } else if (dynamic_cast<StateTheaterEntering*>(sender)) {
            if (ImageBubble* bubble = _imageBubble.Get())
                bubble->CloseBubble(false);
        }
    } catch (const std::exception& error) {
        Log::Warning("Theater line on '{}': {}", GetObject().Name(), error.what());
    }
}

void ActionTheaterLine::FillPatience() {
    FillPatienceOf(GetCharacter());
}

void ActionTheaterLine::Subscribe() {
    // Once is enough: a second arrival while the show runs must not double the handler.
    UsableState::OnStateStartEv.Unsubscribe(this, &ActionTheaterLine::OnStateStartEvHanlder);
    UsableState::OnStateStartEv.Subscribe(this, &ActionTheaterLine::OnStateStartEvHanlder);
}

void ActionTheaterLine::OnDestroy() {
    UsableState::OnStateStartEv.Unsubscribe(this, &ActionTheaterLine::OnStateStartEvHanlder);
    // The patience component goes together with the wait, at once and before the base class cleans
    // up.
    if (auto* patience = GetComponent<Satisfaction>())
        GetWorld().DestroyNow(*patience);
    Action::OnDestroy();
}

// --- Timeline helpers --------------------------------------------------------------------

void ActionStartTheaterTimer::Fire() {
    Action::Fire();
    StartRoutine(FireMeter(Utils::ToFloat(aData.item), Utils::ToFloat(aData.duration)));
}

// The time is for the full range between 0 and 1, not for the distance to the end value: an end
// value of 0.5 over 2 seconds starts at 1 and is reached after 1 second.
Routine ActionStartTheaterTimer::FireMeter(float endValue, float time) {
    Ref<CutoutCounter> counter(TimerOf(GetObject()));
    if (!counter)
        co_return;
    const bool up = endValue == 1;
    float value = up ? 0.f : 1.f;
    counter->SetValue(value);
    while (up ? value < endValue : value > endValue) {
        co_await NextFrame{};
        // Fetched again after each wait, since the dial may have been destroyed in between.
        CutoutCounter* dial = counter.Get();
        if (!dial)
            co_return;
        // A duration of zero or less gives a step of 1, which finishes in one frame and avoids the
        // division.
        float step = time > 0 ? FrameSeconds(*this) / time : 1.f;
        // The clamp lands exactly on the end value, which is what ends the loop.
        value = up ? std::min(endValue, value + step) : std::max(endValue, value - step);
        dial->SetValue(value);
    }
}

void ActionToggleTheaterDoor::Fire() {
    Action::Fire();
    // Uses the station on this very object; without one PlayDoor logs a warning and plays nothing.
    PlayDoor(GetComponent<Usable>(), Utils::ToLower(aData.item) == "open");
}

}  // namespace nk
