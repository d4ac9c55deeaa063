/*
 * Drives a child's reactions to a ringing telephone on one level. State events of the phone
 * station choose which action rows are handed to the action manager, and timers put those rows in
 * order. A ringing ends in a pick-up or a timeout, and both lead through ReturnLater back to
 * Stand, ready for the next ringing.
 */
#include "level/venues/Phone75.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/stations/UsableState.h"
#include "level/core/TMLevel.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <exception>

namespace nk {
namespace {

constexpr std::string_view kStoryBackground = "ActionStoryBackground";
constexpr std::string_view kSetSpeed = "ActionSetSpeed";
constexpr std::string_view kOwnerWave = "wave_head_once";
constexpr std::string_view kWaitSeconds = "1000";
constexpr std::string_view kFaceSeconds = "2";
constexpr std::string_view kHurrySpeed = "2";
constexpr std::string_view kUsualSpeed = "1";

// The actor is the same in every row; callers add the duration, emot or item that their action
// type needs.
ActionData Row(std::string_view type, std::string_view target) {
    ActionData data;
    data.type = std::string(type);
    data.actor = std::string(Phone75::kChild);
    data.target = std::string(target);
    return data;
}

ActionData Face(std::string_view emot, std::string_view seconds) {
    ActionData data = Row(kStoryBackground, Phone75::kBesidePhone);
    data.emot = std::string(emot);
    data.duration = std::string(seconds);
    return data;
}

/// The sender as a state of the phone station; null for anything else.
const UsableState* PhoneState(Component* sender) {
    const auto* state = dynamic_cast<const UsableState*>(sender);
    // The state events are subscribed for the class, not for one station, so the handlers must
    // sort out the phone's states by object name.
    return state && state->GetObject().Name() == Phone75::kPhone ? state : nullptr;
}

}  // namespace

void Phone75::Describe(Schema<Phone75>& schema) {
    schema.Field("_emotions", &Phone75::_emotions);
}

ActionData Phone75::Stand() {
    // She waits at her spot until the next ringing: an action that ended at once would
    // leave her standing with nothing to do while her patience runs down.
    ActionData data = Row(kStoryBackground, kSpot);
    data.duration = std::string(kWaitSeconds);
    return data;
}

ActionData Phone75::Hurry() {
    // The target is still the spot that Stand uses; the place beside the phone first comes with
    // the Wait row.
    ActionData data = Row(kSetSpeed, kSpot);
    data.item = std::string(kHurrySpeed);
    return data;
}

ActionData Phone75::Wait(const std::string& emot) {
    return Face(emot, kWaitSeconds);
}

ActionData Phone75::Sorrow() {
    return Face("sad", kFaceSeconds);
}

ActionData Phone75::Anger() {
    return Face("angry", kFaceSeconds);
}

ActionData Phone75::Calm() {
    ActionData data = Row(kSetSpeed, kBesidePhone);
    data.item = std::string(kUsualSpeed);
    return data;
}

void Phone75::Create(const ActionData& data) {
    if (ActionManager* actions = ActionManager::Instance())
        actions->CreateAction(data);
}

void Phone75::OnStart() {
    TMLevel* level = TMLevel::InstanceIfAny();
    // This is decided before anything is subscribed, so a component in another level never reacts
    // to an event.
    if (!level || level->LevelName() != kLevel) {
        GetWorld().Destroy(*this);
        return;
    }
    TMLevel::OnTimelineStart.Subscribe(
        this, [this](Component* /*sender*/, const EventTable& table) { OnTimelineStart(table); });
    UsableState::OnStateStartEv.Subscribe(
        this, [this](Component* sender, const EventTable& /*table*/) { OnStateStart(sender); });
    UsableState::OnStateTimeoutEv.Subscribe(
        this, [this](Component* sender, const EventTable& /*table*/) { OnStateTimeout(sender); });
    // If Gameplay already runs, its start event may have passed before the subscription, so the
    // first Stand is created here.
    if (level->currentTimelineType == TimelineType::Gameplay)
        Create(Stand());
}

void Phone75::OnDestroy() {
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    UsableState::OnStateStartEv.UnsubscribeAll(this);
    UsableState::OnStateTimeoutEv.UnsubscribeAll(this);
}

void Phone75::OnTimelineStart(const EventTable& table) {
    try {
        if (table.Text("timelineType") == "Gameplay")
            Create(Stand());
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

void Phone75::OnStateStart(Component* sender) {
    const UsableState* state = PhoneState(sender);
    if (!state)
        return;
    if (state->id == kRinging) {
        // Counting comes before the lookup, so the first ringing reads entry 1. With four entries,
        // ringings 1 to 3 have a face; the fourth logs a warning and waits with an empty emot.
        ++_counter;
        Create(Hurry());
        if (_counter >= int(_emotions.size()))
            Log::Warning("Phone75: no face for ringing {}", _counter);
        const std::string emot = _counter < int(_emotions.size()) ? _emotions[size_t(_counter)] : "";
        // The Wait row is put off by a zero delay so that it follows the speed change. The emot is
        // captured by value because the local is gone when the timer fires.
        After(0, [emot] { Create(Wait(emot)); });
    } else if (state->id == kPicked) {
        After(kSorrowDelay, [this] {
            Create(Sorrow());
            ReturnLater();
        });
        // Although scheduled second, the wave comes first, at 0.7 seconds against 1 for the sad
        // face. It alters the action the owner is running at that moment; without an owner or an
        // enabled action there is no wave.
        After(kWaveDelay, [this] {
            Object* owner = GetWorld().FindByName(kOwner);
            if (Action* running = owner ? owner->GetEnabledComponent<Action>() : nullptr)
                running->aData.emot = std::string(kOwnerWave);
        });
    }
}

void Phone75::OnStateTimeout(Component* sender) {
    const UsableState* state = PhoneState(sender);
    if (!state || state->id != kRinging)
        return;
    Create(Anger());
    ReturnLater();
}

void Phone75::ReturnLater() {
    // The pause counts from the sad or angry face: a draw of 1.5 after a pick-up starts the return
    // 2.5 seconds after it.
    const double pause = GetWorld().GetRandom().Range(float(kMinReturnDelay), float(kMaxReturnDelay));
    After(pause, [this] {
        Create(Calm());
        After(0, [] { Create(Stand()); });
    });
}

}  // namespace nk
