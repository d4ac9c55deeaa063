#pragma once

#include "actors/stations/UsableState.h"

#include "engine/scene/Handle.h"

#include <vector>

namespace nk {

class Bubble;
class FillCounter;
class ProgressBarController;
class SpriteRenderer;

/// A job waiting for the heroine (or the helper): during Gameplay an exclamation shows
/// in the station's image bubble, else in a speech bubble of the station. The Intro shows
/// none; the Outro takes it away. The first action that fires here takes the bubble down
/// and sends "onService" (lower case: the station's machine routes it to the working
/// state).
class StateProgressBarRequireActivate : public UsableState {
public:
    static constexpr const char* kExclamation = "exclamation";
    static constexpr const char* kServiceEvent = "onService";

    void OnActionFire(Action* action) override;
    void TimelineEvHandler(Component* sender, const EventTable& args);

protected:
    void OnStart() override;
    void OnDestroy() override;
    /// Calls the exclamation up; the image bubble hides its heart meter when asked.
    void ShowExclamation(bool hideSatisfaction);

    Ref<Bubble> _bubble;
    Ref<Usable> _usable;
};

/// What a wrecked station changed in its looks, so that a repair could undo it.
class DestroyedObjects : public Component {
public:
    static void Describe(Schema<DestroyedObjects>& schema);

    std::vector<Ref<SpriteRenderer>> disabledSRs;
    std::vector<Ref<Object>> disabledGOs;
    std::vector<Ref<SpriteRenderer>> enabledSRs;
    std::vector<Ref<Object>> enabledGOs;
};

/// A wrecked station. Its line is closed (the queue head's object is switched off) and
/// every sprite of the station goes out except those under its descendants named
/// "Destroyed", which come on; the changes are listed in a DestroyedObjects record.
///
/// When its row names a click action, that is the repair: the exclamation calls for it
/// as in the waiting state and stays up without a customer, and the repair's first
/// firing lets the bubble close again and starts the work as the waiting state does.
/// A row without one is a wreck for good: no exclamation, and the station's collider
/// goes off, so that it takes no clicks.
class StateDestroyed : public StateProgressBarRequireActivate {
public:
    static constexpr const char* kWreckName = "Destroyed";

    void OnActionFire(Action* action) override;
    /// The row names a click action.
    bool CanBeRepaired() const;

protected:
    void OnStart() override;
};

/// The job under way. A bar (the FillCounter of the child "ProgressBar") fills while
/// work is on, in the station's ProgressBarController fill time (else the row's
/// "#duration"); the stage looks, the sprites under the child "Sprites" named "1", "2",
/// ..., follow the progress one at a time. Work goes off when the worker leaves for
/// another request and on again when a worker's action fires here; the progress is kept
/// meanwhile. While work is off a click queues the row's "#onClickAction"; while it is on
/// clicks do nothing.
///
/// When the bar is full: the state-complete event is raised, the worker whose action
/// works this station moves on to its next request, the objects of the station's
/// TargetObjects appear, the bar goes away, the station's collider goes off (unless the
/// controller keeps it) and "onComplete" is sent.
class StateProgressBarWorking : public UsableState {
public:
    static constexpr const char* kBarChild = "ProgressBar";
    static constexpr const char* kStagesChild = "Sprites";
    static constexpr const char* kCompleteEvent = "onComplete";

    bool work = true;
    /// Fraction done, 0 to 1.
    float workDone = 0;
    Ref<FillCounter> counter;
    /// Fraction of the bar per stage look.
    float interval = 1;
    std::vector<Ref<SpriteRenderer>> sprites;

    int Stage() const { return _stage; }
    float Duration() const { return _duration; }

    void StartWorking() { work = true; }
    void StopWorking() { work = false; }
    void OnActionFire(Action* action) override;
    void MouseUpHandler() override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowStage();
    void Complete();

    float _timelapse = 0;
    float _duration = 0;
    int _stage = 1;
    int _previousStage = 0;
    bool _completed = false;
    Ref<ProgressBarController> _barController;
};

/// The finished job: plain station behaviour.
class StateProgressBarComplete : public UsableState {};

}  // namespace nk
