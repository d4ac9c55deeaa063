/*
 * Covers the restocker's side of a refill: sending icons to the linked stock, waiting for a
 * worker, and counting down behind an animation. StateRestock does its part in OnStart and leaves
 * at once, with the icons still to come. StateRestockerActivate turns a click into a work action
 * and reports the action's firing. StateRestockerCounting hides the product slot's picture, counts
 * the row's duration in OnUpdate and puts the picture back in Timeout. Each reports its end
 * through an event sent to the station.
 */
#include "actors/stations/restock/RestockStates.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "actors/stations/restock/Flights.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/products/SlotItem.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

namespace {

float RowDuration(const std::string& stateId) {
    BalanceSheet* balance = BalanceSheet::Instance();
    return balance ? Utils::ToFloat(balance->usableStateSheet.Get(stateId)["#duration"]) : 0.f;
}

}  // namespace

// Restock ---------------------------------------------------------------------

void StateRestock::OnStart() {
    UsableState::OnStart();
    Stocker* own = GetComponent<Stocker>();
    target = own ? own->targetStocker : Ref<Stocker>();
    Usable* usable = GetUsable();
    if (Stocker* into = target.Get(); into && usable) {
        // Takes the smaller of one delivery and the free room: with an incrementVal of 5 and 7 of
        // 10 in stock, 3 icons fly. A full stock gives zero or less, and the loop does not run.
        int icons = std::min(into->incrementVal, into->maxItemsAmount - into->stockerCount());
        Ref<Usable> from(usable);
        for (int i = 0; i < icons; ++i) {
            // Held by the station: the flights outlive this state.
            Utils::DelayedCall(usable, i * kIconInterval, [from, into = target] {
                Usable* station = from.Get();
                Stocker* stock = into.Get();
                if (station && stock)
                    flights::RestockOne(station->GetObject(), *stock);
            });
        }
    }
    // Sent without waiting for the icons, which is why the delayed calls above capture Refs and
    // nothing of this state.
    Send("OnTimeout");
}

// Waiting for the heroine -------------------------------------------------------

void StateRestockerActivate::MouseUpHandler() {
    Usable* usable = GetUsable();
    // One request for this station, from whichever character, is enough to count as queued. A
    // further click then takes the empty action in place of the work action, and its duration and
    // pose stay as the manager gave them.
    bool queued = Controllable::AnyHasActionForUsable(GetWorld(), usable);
    ActionManager* actions = ActionManager::Instance();
    std::optional<ActionData> data =
        actions ? actions->Get(queued ? kEmptyAction : kWorkAction) : std::nullopt;
    if (data && !queued) {
        data->duration = kWorkDuration;
        data->emot = kWorkEmot;
    }
    // Without a manager or a matching action, reActionData keeps its former value, and the base
    // handler runs with that.
    if (data)
        reActionData = std::move(data);
    UsableState::MouseUpHandler();
}

void StateRestockerActivate::OnActionFire(Action* action) {
    UsableState::OnActionFire(action);
    Send("OnService");
}

void StateRestockerActivate::OnActionTimeout(Action* /*action*/) {
    Send("OnTimeout");
}

void StateRestockerActivate::OnActionComplete(Action* /*action*/) {
    Send("OnService");
}

// Counting --------------------------------------------------------------------

void StateRestockerCounting::OnStart() {
    UsableState::OnStart();
    // RowDuration gives 0 when there is no balance sheet, and the count then ends in the first
    // update.
    _duration = RowDuration(id);
    _isFired = true;
    Usable* usable = GetUsable();
    if (!usable)
        return;
    _slotItem = Ref<SlotItem>(usable->GetUsableSlotItem());
    if (SpriteRenderer* renderer = _slotItem ? _slotItem->Renderer() : nullptr) {
        // The renderer may have been off already, so its state is remembered and Timeout brings
        // back that state instead of simply switching it on.
        _spriteRendererStartingState = renderer->IsEnabled();
        renderer->SetEnabled(false);
    }
    StartAnimation(*usable);
}

void StateRestockerCounting::StartAnimation(Usable& usable) {
    Animator* animator = usable.animator.Get();
    if (!animator) {
        Log::Warning("couldnt find animation for StateRestockerCounting");
        return;
    }
    // The clip's name comes from the station's own key and value list, so stations can play
    // different clips for the same count. When the key is absent the count still runs, without an
    // animation.
    auto entry = std::find_if(usable.animations.begin(), usable.animations.end(),
                              [](const StringStringPair& pair) { return pair.key == kAnimationKey; });
    if (entry == usable.animations.end()) {
        Log::Warning("couldnt find animation for StateRestockerCounting");
        return;
    }
    double length = Utils::GetAnimationClipDuration(animator, entry->value);
    // Fits the clip to the count: a clip of 2 s over a duration of 4 s plays at speed 0.5. If
    // either is zero the speed is left alone.
    if (length > 0 && _duration > 0)
        animator->SetSpeed(float(length / _duration));
    animator->Play(entry->value);
}

void StateRestockerCounting::OnUpdate() {
    if (_isFinished)
        return;
    // The time is tested before it is added to, so the end comes one update after the sum reaches
    // the duration. With a duration of 1 s and frames of 0.4 s, the sum is 1.2 after the third
    // update and the fourth one calls Timeout.
    if (_isFired && _duration > 0 && _timelapse < _duration) {
        _timelapse += float(GetWorld().GetTime().deltaTime);
        return;
    }
    Timeout();
}

void StateRestockerCounting::Timeout() {
    if (_isFinished)
        return;
    _isFired = false;
    // Set before the event goes out, so that a further call to Timeout or OnUpdate does nothing.
    _isFinished = true;
    if (SpriteRenderer* renderer = _slotItem ? _slotItem->Renderer() : nullptr)
        renderer->SetEnabled(_spriteRendererStartingState);
    // Fetched before the event is sent, since the event may move the station on to another state.
    Usable* usable = GetUsable();
    Send("OnTimeout");
    if (usable)
        usable->OnStateFire(this);
}

void StateRestockerCounting::OnActionTimeout(Action* /*action*/) {
    Send("OnTimeout");
}

void StateRestockerCounting::OnActionComplete(Action* /*action*/) {
    Send("OnService");
}

}  // namespace nk
