/*
 * Puts a time limit on a station: a timer and a fill bubble run for the state's "#duration", and
 * at its end either the waiting customer's action or the station itself times out. OnStart chooses
 * the station and bubble that the other methods share. Whether that station has a head node
 * decides the mode: with one, timeouts and service go through the customer standing there; without
 * one, the station plays its ring and shown animations. A click stops the timer.
 */
#include "actors/venues/waiting/StateUsableWaiting.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/motion/Animator.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <string>

namespace nk {
namespace {

std::string StateCell(const std::string& stateId, std::string_view column) {
    BalanceSheet* balance = BalanceSheet::Instance();
    return balance ? balance->usableStateSheet.Get(stateId)[column] : std::string();
}

/// The station on the object that the click action's "#item" names.
Usable* StationOfClickAction(const World& world, const std::string& stateId) {
    // A missing manager, row, object or Usable each ends in null, which OnStart accepts.
    ActionManager* actions = ActionManager::InstanceIfAny();
    std::optional<ActionData> row =
        actions ? actions->Get(StateCell(stateId, "#onClickAction")) : std::nullopt;
    Object* named = row ? world.FindByName(row->item) : nullptr;
    return named ? named->GetComponent<Usable>() : nullptr;
}

}  // namespace

void StateUsableWaiting::Describe(Schema<StateUsableWaiting>& /*schema*/) {}

bool StateUsableWaiting::HasHeadNode() const {
    const Usable* station = _usable.Get();
    return station && station->nodeNPC;
}

void StateUsableWaiting::PlayStation(std::string_view state) const {
    const Usable* station = _usable.Get();
    if (Animator* animator = station ? station->animator.Get() : nullptr)
        animator->Play(state);
}

void StateUsableWaiting::OnStart() {
    if (Usable* own = GetUsable(); own && own->isBlocked) {
        Send("onTimeout");
        // The message may already have doomed this state, so it is destroyed here only if it has
        // not.
        if (!IsDoomed())
            GetWorld().Destroy(*this);
        return;
    }
    UsableState::OnStart();
    Usable* station = GetUsable();
    if (!station)
        station = StationOfClickAction(GetWorld(), id);
    // Must be set before HasHeadNode and PlayStation, which both read it.
    _usable = Ref<Usable>(station);
    if (station && !HasHeadNode())
        PlayStation(kRingState);
    duration = Utils::ToFloat(StateCell(id, "#duration"));
    _bubble = station ? station->imageBubble : Ref<ImageBubble>();
    if (ImageBubble* bubble = _bubble.Get())
        bubble->CallFillBubble(*this, duration);
}

void StateUsableWaiting::OnUpdate() {
    // The state can live on for some frames after running out; the flag keeps RunOut from
    // repeating.
    if (_stopTimer || _ranOut)
        return;
    _timer += float(GetWorld().GetTime().deltaTime);
    if (_timer > duration)
        RunOut();
}

void StateUsableWaiting::RunOut() {
    // Set first, because the customer's timeout can call back into this state.
    _ranOut = true;
    const NodeUsable* head = HasHeadNode() ? _usable->nodeNPC.Get() : nullptr;
    if (Character* waiting = head ? head->GetCharacter() : nullptr) {
        // Its timeout comes back here as OnActionTimeout, which moves the station on.
        if (Action* action = Utils::GetActiveComponent<Action>(waiting)) {
            action->Timeout();
            return;
        }
    }
    // A phone, or a customer node nobody stands on: the station itself times out.
    if (!head)
        PlayStation(kShownState);
    OnTimeoutEvent();
    Send("OnTimeout");
}

void StateUsableWaiting::MouseUpHandler() {
    UsableState::MouseUpHandler();
    if (ImageBubble* bubble = _bubble.Get())
        bubble->StopFill();
    _stopTimer = true;
}

void StateUsableWaiting::OnActionComplete(Action* action) {
    if (Usable* station = _usable.Get(); station && HasHeadNode()) {
        Character* waiting = station->nodeNPC->GetCharacter();
        Ref<Action> served(waiting ? Utils::GetActiveComponent<Action>(waiting) : nullptr);
        // The delay runs on the station, since this state may be gone before it ends. The Ref and
        // the finished test cover a customer who leaves or is served meanwhile.
        station->After(kServeDelay, [served] {
            if (Action* customer = served.Get(); customer && !customer->IsFinished())
                customer->Service();
        });
    }
    UsableState::OnActionComplete(action);
}

void StateUsableWaiting::OnDestroy() {
    if (ImageBubble* bubble = _bubble.Get())
        bubble->CloseBubble(false);
    // After a blocked start _usable is empty, so no animation is played.
    if (_usable && !HasHeadNode())
        PlayStation(kShownState);
    UsableState::OnDestroy();
}

}  // namespace nk
