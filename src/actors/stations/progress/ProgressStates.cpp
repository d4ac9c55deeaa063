/*
 * Carries a station's job from waiting, or from a wreck, through the work to its end. The states
 * do not switch to one another directly: they send named events once their own part is done. An
 * action's firing ends the wait and also turns paused work on again, while the time is added up in
 * the working state's OnUpdate. Complete runs once, guarded by _completed, and releases the worker
 * before it settles the station's looks. Bubbles, renderers and the bar belong to other objects,
 * so they are held as Refs and tested before use.
 */
#include "actors/stations/progress/ProgressStates.h"

#include "actors/characters/nodes/Node.h"
#include "actors/stations/TargetObject.h"
#include "actors/stations/Usable.h"
#include "actors/stations/progress/ActionMakeProgress.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/counters/Counters.h"
#include "ui/counters/Presenters.h"

#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <string>

namespace nk {

// Waiting ---------------------------------------------------------------------

void StateProgressBarRequireActivate::OnStart() {
    UsableState::OnStart();
    _usable = Ref<Usable>(GetUsable());
    TMLevel::OnTimelineStart.Subscribe(this, &StateProgressBarRequireActivate::TimelineEvHandler);
    // A state entered in the middle of Gameplay has missed the timeline's start event, so it must
    // call its bubble up itself.
    TMLevel* level = TMLevel::InstanceIfAny();
    if (level && level->currentTimelineType == TimelineType::Gameplay)
        ShowExclamation(true);
}

void StateProgressBarRequireActivate::OnDestroy() {
    // Undoes the subscription made in OnStart, so that a later timeline start does not call a
    // handler on a destroyed state.
    TMLevel::OnTimelineStart.Unsubscribe(this, &StateProgressBarRequireActivate::TimelineEvHandler);
}

void StateProgressBarRequireActivate::ShowExclamation(bool hideSatisfaction) {
    Usable* usable = _usable.Get();
    if (!usable)
        return;
    // The Bubble is found or added even when the image bubble does the showing, so _bubble is set
    // whenever the exclamation has been called up. Later calls reuse the same component.
    Bubble* bubble = GetComponent<Bubble>();
    if (!bubble)
        bubble = GetObject().AddComponent<Bubble>();
    _bubble = Ref<Bubble>(bubble);
    if (ImageBubble* image = usable->imageBubble.Get())
        image->CallBubble(*usable, kExclamation, hideSatisfaction);
    else
        bubble->AddImageBubble(kExclamation);
}

void StateProgressBarRequireActivate::TimelineEvHandler(Component* /*sender*/, const EventTable& args) {
    const std::string timeline = args.Text("timelineType");
    if (timeline == "Gameplay") {
        // Every speech bubble closes when a timeline starts; call it up after that.
        Ref<StateProgressBarRequireActivate> self(this);
        // The state may be destroyed before the next frame, so the callback goes through a Ref and
        // does nothing when it is gone.
        Utils::WaitFrame(this, [self] {
            if (StateProgressBarRequireActivate* state = self.Get())
                state->ShowExclamation(false);
        });
    } else if (timeline == "Outro") {
        if (Bubble* bubble = _bubble.Get())
            bubble->TryDestroyCurrentBubble(false);
        if (Usable* usable = _usable.Get(); usable && usable->imageBubble)
            usable->imageBubble->CloseBubble(false);
    }
}

void StateProgressBarRequireActivate::OnActionFire(Action* action) {
    UsableState::OnActionFire(action);
    // Nothing records which of the two bubbles showed the exclamation, so both are told to close.
    if (Bubble* bubble = _bubble.Get())
        bubble->TryDestroyCurrentBubble(true);
    if (Usable* usable = GetUsable(); usable && usable->imageBubble)
        usable->imageBubble->CloseBubble(false);
    Send(kServiceEvent);
}

// Wrecked ---------------------------------------------------------------------

void DestroyedObjects::Describe(Schema<DestroyedObjects>& schema) {
    schema.Field("disabledSRs", &DestroyedObjects::disabledSRs)
        .Field("disabledGOs", &DestroyedObjects::disabledGOs)
        .Field("enabledSRs", &DestroyedObjects::enabledSRs)
        .Field("enabledGOs", &DestroyedObjects::enabledGOs);
}

bool StateDestroyed::CanBeRepaired() const {
    BalanceSheet* balance = BalanceSheet::Instance();
    // Without a balance sheet the answer is no, and the station is then treated as a wreck for
    // good.
    return balance && !balance->usableStateSheet.Get(id)["#onClickAction"].empty();
}

void StateDestroyed::OnStart() {
    Usable* usable = GetUsable();
    Object* line = usable && usable->nodeNPC ? &usable->nodeNPC->GetObject() : nullptr;
    if (line)
        line->SetActive(false);
    // The branches start different bases. The repairable wreck subscribes to the timeline and may
    // show its bubble at once, which is why forceBubble is set before that call. The other goes
    // straight to UsableState and so skips both the subscription and the exclamation.
    if (CanBeRepaired()) {
        if (usable)
            usable->forceBubble = true;
        StateProgressBarRequireActivate::OnStart();
    } else {
        // Nothing to call for: the station's bubble closes as that of any station nobody
        // waits at, and the wreck takes no clicks and shows no hover.
        UsableState::OnStart();
        if (usable)
            usable->forceBubble = false;
        if (BoxCollider2D* collider = GetComponent<BoxCollider2D>())
            collider->SetEnabled(false);
    }

    auto* record = GetObject().AddComponent<DestroyedObjects>();
    if (line)
        record->disabledGOs.emplace_back(line);
    // The order of the two loops matters: this one puts out the whole station, wreck sprites
    // included, and the next lights the wreck again. A wreck sprite that was on at the start
    // therefore stands in both disabledSRs and enabledSRs.
    for (SpriteRenderer* renderer : GetObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        if (renderer->IsEnabled())
            record->disabledSRs.emplace_back(renderer);
        renderer->SetEnabled(false);
    }
    for (Object* wreck : Utils::FindChildrenIncludingDeactivated(&GetObject(), kWreckName)) {
        wreck->SetActive(true);
        record->enabledGOs.emplace_back(wreck);
        for (SpriteRenderer* renderer : wreck->GetComponentsInChildren<SpriteRenderer>(true)) {
            if (!renderer->IsEnabled())
                record->enabledSRs.emplace_back(renderer);
            renderer->SetEnabled(true);
        }
    }
}

void StateDestroyed::OnActionFire(Action* action) {
    if (Usable* usable = GetUsable())
        usable->forceBubble = false;
    StateProgressBarRequireActivate::OnActionFire(action);
}

// Working ---------------------------------------------------------------------

void StateProgressBarWorking::OnStart() {
    UsableState::OnStart();
    _barController = Ref<ProgressBarController>(GetComponent<ProgressBarController>());
    ProgressBarController* controller = _barController.Get();
    // The controller's fill time wins over the row. With neither a controller nor a sheet the
    // duration stays 0, and the job completes in the first update with work on.
    if (controller) {
        _duration = controller->FillTime();
    } else if (BalanceSheet* balance = BalanceSheet::Instance()) {
        _duration = Utils::ToFloat(balance->usableStateSheet.Get(id)["#duration"]);
    }
    if (Object* bar = Utils::FindChildIncludingDeactivated(&GetObject(), kBarChild)) {
        counter = Ref<FillCounter>(bar->GetComponent<FillCounter>());
        bar->SetActive(true);
        if (FillCounter* fill = counter.Get())
            fill->SetValue(0);
    }
    // Leaving here keeps sprites empty and interval at 1, so neither ShowStage nor Complete
    // touches the stage looks.
    if (controller && controller->forceSpritesOn)
        return;
    if (Object* stages = Utils::FindChildIncludingDeactivated(&GetObject(), kStagesChild)) {
        for (SpriteRenderer* renderer : stages->GetComponentsInChildren<SpriteRenderer>(true))
            sprites.emplace_back(renderer);
    }
    // With something to show at the end, the last stage look has a share of its own;
    // otherwise the bar is full as the last look would come.
    int shares = int(sprites.size()) - (GetComponent<TargetObject>() ? 0 : 1);
    // Four sprites without a TargetObject give 3 shares, so the look changes at 1/3 and 2/3 of the
    // bar; with a TargetObject there are 4 shares of 1/4. When no share is left, as with a single
    // sprite and no TargetObject, the interval falls back to 1.
    interval = shares > 0 ? 1.f / float(shares) : 1.f;
}

void StateProgressBarWorking::ShowStage() {
    // The look is chosen by the object's name and not by its place in the list. A stage that no
    // sprite is named after switches all of them off.
    const std::string name = std::to_string(_stage);
    for (const Ref<SpriteRenderer>& ref : sprites) {
        if (SpriteRenderer* renderer = ref.Get())
            renderer->GetObject().SetActive(renderer->GetObject().Name() == name);
    }
}

void StateProgressBarWorking::OnUpdate() {
    if (_completed)
        return;
    // _stage starts at 1 and _previousStage at 0, so the first update shows look "1". This stands
    // before the work test, so a stage reached in the last working frame still appears after a
    // pause.
    if (_stage > _previousStage) {
        _previousStage = _stage;
        ShowStage();
    }
    if (!work)
        return;
    _timelapse += float(GetWorld().GetTime().deltaTime);
    // A duration of zero or less counts as done, which also avoids the division.
    workDone = _duration > 0 ? std::min(_timelapse / _duration, 1.f) : 1.f;
    if (FillCounter* fill = counter.Get())
        fill->SetValue(workDone);
    // One update moves on by one stage at most; after a long frame the looks catch up over the
    // next updates.
    if (workDone >= interval * float(_stage))
        ++_stage;
    if (_timelapse >= _duration)
        Complete();
}

void StateProgressBarWorking::Complete() {
    // Set before anything else, so that OnUpdate cannot complete the job a second time.
    _completed = true;
    OnCompleteEvent();
    Usable* usable = GetUsable();

    // Only the worker at this station moves on; anyone else's running request stays.
    std::vector<Ref<ActionMakeProgress>> workers;
    // The actions are gathered first and stopped afterwards, because StopWorking destroys an
    // action and lets its character's next request start. The second loop goes through Refs, so an
    // action that vanished in between is skipped.
    for (ActionMakeProgress* action : GetWorld().FindAll<ActionMakeProgress>()) {
        if (!action->IsDoomed() && usable && action->Station() == usable)
            workers.emplace_back(action);
    }
    for (const Ref<ActionMakeProgress>& worker : workers) {
        if (ActionMakeProgress* action = worker.Get())
            action->StopWorking();
    }

    bool linked = GetComponent<TargetObject>() != nullptr;
    // Without a TargetObject every stage look goes off here. A lone sprite is left as it is,
    // whether linked or not.
    if (sprites.size() > 1) {
        const std::string name = std::to_string(_stage);
        for (const Ref<SpriteRenderer>& ref : sprites) {
            if (SpriteRenderer* renderer = ref.Get())
                renderer->GetObject().SetActive(linked && renderer->GetObject().Name() == name);
        }
    }
    for (TargetObject* link : GetObject().GetComponents<TargetObject>()) {
        if (Object* shown = link->target.Get())
            shown->SetActive(true);
    }
    if (FillCounter* fill = counter.Get())
        fill->GetObject().SetActive(false);
    ProgressBarController* controller = _barController.Get();
    // A station without a controller loses its collider by default; only a controller with
    // disableColliderOnEnd off keeps it.
    if (!controller || controller->disableColliderOnEnd) {
        if (BoxCollider2D* collider = GetComponent<BoxCollider2D>())
            collider->SetEnabled(false);
    }
    // Sent last, so that whatever answers the event finds the worker released and the station's
    // looks already changed.
    Send(kCompleteEvent);
}

void StateProgressBarWorking::OnActionFire(Action* action) {
    UsableState::OnActionFire(action);
    // _timelapse is not reset, so the work goes on where it paused: a job of 10 seconds stopped
    // after 4 needs 6 more.
    StartWorking();
}

void StateProgressBarWorking::MouseUpHandler() {
    if (!work)
        UsableState::MouseUpHandler();
}

}  // namespace nk
