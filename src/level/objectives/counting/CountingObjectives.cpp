/*
 * Turns game events into progress towards a target count. Init hooks the virtual CheckAction to
 * static events, CheckAction decides whether an event counts, and counter, meter and completion
 * then follow in the base's counting step or in the class itself; OnDestroy takes the
 * subscriptions back. Completion and service counters share one step that also notes the time of
 * an event, which OnUpdate later lets expire. The movie-set objective is additionally judged at
 * the day's end, where it can fail.
 */
#include "level/objectives/counting/CountingObjectives.h"

#include "actors/actions/Action.h"
#include "actors/movieset/MovieSetStates.h"
#include "actors/stations/UsableState.h"
#include "actors/stations/progress/ProgressStates.h"
#include "engine/scene/World.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/bonus/ComboInARow.h"
#include "level/core/TMLevel.h"

#include <algorithm>

namespace nk {
namespace {

constexpr std::string_view kPlayingScene = "StatePlayingScene";
constexpr std::string_view kProgressBarState = "StateProgressBarWorking";

/// Whether a break between two movie scenes is going on anywhere in the world.
bool IsBreakOn(const World& world) {
    // A break state that merely exists in the world does not count; it has to be active and
    // enabled.
    for (StateBreak* state : world.FindAll<StateBreak>()) {
        if (state->IsActiveAndEnabled())
            return true;
    }
    return false;
}

}  // namespace

// --- The shared window -------------------------------------------------------------------

void WindowedSideObjective::CountInWindow(Component* sender, const EventTable& args) {
    const SideObjectiveInfo& info = sideObjectiveInfo;
    // A time of 0 means untimed: nothing enters the window and only the base step at the end runs.
    if (info.time != 0) {
        bool keyed = !info.sheetParam.empty();
        // In a timed objective an event without the key leaves here, before the base step, so it
        // neither gets a time nor counts.
        if (keyed && !args.Has(info.sheetParam))
            return;
        // A value that is only one part of a several-part param counts but never expires.
        if (IsClass(sender, info.action) && (!keyed || args.Text(info.sheetParam) == info.param))
            window.Push(GameTime());
    }
    // Naming the class bypasses virtual dispatch. A plain CheckAction would land in the subclass
    // override that called this method and recurse without end.
    SideObjective::CheckAction(sender, args);
}

void WindowedSideObjective::OnUpdate() {
    window.Decay(*this, GameTime());
}

// --- Completions ------------------------------------------------------------------------

void SideObjectiveComplete::Init() {
    // A repeated Init stops here, before it could subscribe the handlers a second time.
    if (_isInit)
        return;
    SideObjective::Init();
    // The base's member pointer still reaches the override, because CheckAction is virtual.
    // OnDestroy names the same object and pointer to take the subscription back.
    Action::OnActionCompleteEv.Subscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateCompleteEv.Subscribe(this, &SideObjective::CheckAction);
    TMLevel::OnDayEnd.Subscribe(this, &SideObjectiveComplete::OnDayEnd);
}

void SideObjectiveComplete::CheckAction(Component* sender, const EventTable& args) {
    // Progress-bar completions take their own path below and never enter the time window;
    // everything else is counted by the shared step.
    if (!IsClass(sender, kProgressBarState)) {
        CountInWindow(sender, args);
        return;
    }
    const SideObjectiveInfo& info = sideObjectiveInfo;
    if (!Open() || !args.Has(info.sheetParam) || !IsClass(sender, info.action))
        return;
    std::vector<std::string> stations = Words(info.param);
    // The station must equal one whole word of the list: with "Oven Grill", "Grill" counts and
    // "Gri" does not.
    if (std::find(stations.begin(), stations.end(), args.Text(info.sheetParam)) == stations.end())
        return;
    CountOne();
}

void SideObjectiveComplete::OnDayEnd() {
    const SideObjectiveInfo& info = sideObjectiveInfo;
    // Only an active movie-set objective is judged at the day's end; the others pass through
    // untouched.
    if (!isActive || info.action != kPlayingScene)
        return;
    // One scene short is forgiven, as long as the set is not between two scenes.
    if (!IsBreakOn(GetWorld()) && info.counter >= info.timesToService - 1)
        return;
    Fail();
}

void SideObjectiveComplete::InitGUI() {
    // The base sets the GUI up first, then the virtual call may hide the meter.
    // SideObjectiveProgressBarCircle overrides that call with nothing and so keeps its meter.
    SideObjective::InitGUI();
    DeactivateProgressCircle();
}

void SideObjectiveComplete::DeactivateProgressCircle() {
    if (sideObjectiveInfo.timesToService == 1)
        DeactivateMeter();
}

void SideObjectiveComplete::OnDestroy() {
    SideObjective::OnDestroy();
    Action::OnActionCompleteEv.Unsubscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateCompleteEv.Unsubscribe(this, &SideObjective::CheckAction);
    TMLevel::OnDayEnd.Unsubscribe(this, &SideObjectiveComplete::OnDayEnd);
}

void SideObjectiveProgressBarCircle::OnStart() {
    SideObjectiveComplete::OnStart();
    // Hooked at the start and not in Init, so a progress-bar state that began earlier is not
    // picked up.
    UsableState::OnStateStartEv.Subscribe(this, &SideObjectiveProgressBarCircle::UsableStart);
}

void SideObjectiveProgressBarCircle::UsableStart(Component* sender, const EventTable& /*args*/) {
    // Every station state raises this event. Other kinds, and a null sender, give null here and
    // leave the subscription in place for the next start.
    auto* state = dynamic_cast<StateProgressBarWorking*>(sender);
    if (!state)
        return;
    _progressBar = Ref<StateProgressBarWorking>(state);
    // The first match ends the listening, so a later progress bar cannot take over the meter.
    // OnDestroy unsubscribes as well, for the case that no bar ever started.
    UsableState::OnStateStartEv.Unsubscribe(this, &SideObjectiveProgressBarCircle::UsableStart);
}

void SideObjectiveProgressBarCircle::OnUpdate() {
    // While the handle yields no state, the fill stays as it was.
    if (StateProgressBarWorking* state = _progressBar.Get())
        SetMeterFill(state->workDone);
}

void SideObjectiveProgressBarCircle::OnDestroy() {
    SideObjectiveComplete::OnDestroy();
    UsableState::OnStateStartEv.Unsubscribe(this, &SideObjectiveProgressBarCircle::UsableStart);
}

// --- Services ---------------------------------------------------------------------------

void SideObjectiveService::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    // Without a value to compare, the key is dropped too. The shared step then treats the
    // objective as keyless and no longer turns away events that lack the key.
    if (sideObjectiveInfo.param.empty())
        sideObjectiveInfo.sheetParam.clear();
    Action::OnActionServiceEv.Subscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateServiceEv.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveService::CheckAction(Component* sender, const EventTable& args) {
    CountInWindow(sender, args);
}

void SideObjectiveService::OnDestroy() {
    SideObjective::OnDestroy();
    Action::OnActionServiceEv.Unsubscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateServiceEv.Unsubscribe(this, &SideObjective::CheckAction);
}

// --- Any action event, bonuses ------------------------------------------------------------

void SideObjectiveSimple::Init() {
    if (_isInit)
        return;
    // Calls the root Init by name, so an Init of SideObjectieFire does not run; the general action
    // event is what this class listens to.
    SideObjective::Init();
    Action::OnActionEv.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveSimple::CheckAction(Component* sender, const EventTable& args) {
    // OnActionEv carries several kinds of event, so the kind is sorted out before counting. With
    // eventName "OnService", an "OnFire" event ends here.
    if (!args.Has("event") || args.Text("event") != sideObjectiveInfo.eventName)
        return;
    SideObjectieFire::CheckAction(sender, args);
}

void SideObjectiveSimple::OnDestroy() {
    SideObjectieFire::OnDestroy();
    Action::OnActionEv.Unsubscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveBonus::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    // There is no CheckAction override in this class; the pointer leads to the inherited one,
    // which does the counting.
    BonusManagerV2::PremiumBonusEvent.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveBonus::OnDestroy() {
    SideObjectieFire::OnDestroy();
    BonusManagerV2::PremiumBonusEvent.Unsubscribe(this, &SideObjective::CheckAction);
}

// --- Hidden objects ---------------------------------------------------------------------

void SideObjectiveHidden::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    Action::OnActionHiddenPicked.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveHidden::CheckAction(Component* sender, const EventTable& args) {
    // The base step has to come first, since the completed flag read below may be set by this very
    // event.
    SideObjective::CheckAction(sender, args);
    UpdateMeter();
    // Whatever was put out for the search goes away once the search is done.
    if (sideObjectiveInfo.sideObjectiveCompleted)
        SetEnabledObjects(false);
}

void SideObjectiveHidden::OnDestroy() {
    SideObjective::OnDestroy();
    Action::OnActionHiddenPicked.Unsubscribe(this, &SideObjective::CheckAction);
}

// --- Streaks ----------------------------------------------------------------------------

void SideObjectiveComboInARow::Init() {
    if (_isInit)
        return;
    ComboInARow::ComboInArowEv.Subscribe(this, &SideObjective::CheckAction);
    SideObjective::Init();
}

void SideObjectiveComboInARow::CheckAction(Component* sender, const EventTable& args) {
    if (!dynamic_cast<ComboInARow*>(sender) || !args.Has("count"))
        return;
    // Compared as text and for equality, so a streak growing through 2, 3 and 4 with param "3"
    // matches at 3 alone.
    if (args.Text("count") != sideObjectiveInfo.param)
        return;
    ++sideObjectiveInfo.counter;
    UpdateMeter();
    // Equality keeps completion to the moment the target is reached: with a target of 2 it is
    // called at 2 and not again at 3.
    if (sideObjectiveInfo.counter == sideObjectiveInfo.timesToService)
        OnComplete();
}

void SideObjectiveComboInARow::OnDestroy() {
    ComboInARow::ComboInArowEv.Unsubscribe(this, &SideObjective::CheckAction);
    SideObjective::OnDestroy();
}

void SideObjectiveCleanTables::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    ComboInARow::ComboInArowEv.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveCleanTables::CheckAction(Component* sender, const EventTable& args) {
    if (!Open())
        return;
    const SideObjectiveInfo& info = sideObjectiveInfo;
    auto* combo = dynamic_cast<ComboInARow*>(sender);
    // The streak's own type is compared with the action name, not the sender's class, as the
    // sender is the streak tracker for every kind of action.
    if (combo && combo->currentType == info.action && args.Text("count") == info.param) {
        ++sideObjectiveInfo.counter;
        UpdateMeter();
    }
    // Stands outside the match above, so an event that did not count can also complete an open
    // objective whose counter is already at the target. The reference sees the increment made
    // above.
    if (info.counter == info.timesToService)
        OnComplete();
}

void SideObjectiveCleanTables::OnDestroy() {
    SideObjective::OnDestroy();
    ComboInARow::ComboInArowEv.Unsubscribe(this, &SideObjective::CheckAction);
}

// --- Services to one group in a row -------------------------------------------------------

void SideObjectiveServiceInRow::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    Action::OnActionServiceEv.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveServiceInRow::CheckAction(Component* sender, const EventTable& args) {
    SideObjectiveInfo& info = sideObjectiveInfo;
    if (!Open() || !args.Has(info.sheetParam) || !IsClass(sender, info.action))
        return;
    // A service without a group never continues a run.
    std::string group = args.Text("group");
    // For the groups A, A, B, A, A, A the counter reads 1, 2, 1, 1, 2, 3, so a target of 3 is met
    // at the last one. The test for an empty last group stops two services without a group from
    // matching each other.
    if (!lastGroup.empty() && lastGroup == group) {
        ++info.counter;
    } else {
        // The service that breaks a run is itself the first of the next one, hence 1 and not 0.
        // With a target of 1 the first service completes the objective.
        lastGroup = group;
        info.counter = 1;
    }
    UpdateMeter();
    if (info.counter == info.timesToService)
        OnComplete();
}

void SideObjectiveServiceInRow::OnDestroy() {
    SideObjective::OnDestroy();
    Action::OnActionServiceEv.Unsubscribe(this, &SideObjective::CheckAction);
}

}  // namespace nk
