#pragma once

#include "actors/stations/UsableState.h"

#include "engine/scene/Handle.h"

namespace nk {

class SlotItem;
class Stocker;

/// A restocker hands its work over: on entry it sends what one restock step of the
/// target stock still takes, one flying icon every 0.2 s (each adds one unit when it
/// lands), and moves the station on with "OnTimeout" at once. The flights are held by
/// the station, so they land after this state is gone. A full target gets no icon.
class StateRestock : public UsableState {
public:
    /// Seconds between two icons of one step.
    static constexpr double kIconInterval = 0.2;

    /// The stock the station's stocker feeds; null when it feeds none.
    Ref<Stocker> target;

protected:
    void OnStart() override;
};

/// A restocker waiting for the heroine. A click queues a short work action for her
/// ("controllableStartTimer", 0.7 s, pose "work"), or "controllableEmpty" when some
/// chain already holds a request for this station. That action firing or completing
/// here sends "OnService"; another character's action timing out here, "OnTimeout".
class StateRestockerActivate : public UsableState {
public:
    static constexpr const char* kWorkAction = "controllableStartTimer";
    static constexpr const char* kEmptyAction = "controllableEmpty";
    static constexpr const char* kWorkDuration = "0.7";
    static constexpr const char* kWorkEmot = "work";

    void MouseUpHandler() override;
    void OnActionFire(Action* action) override;
    void OnActionTimeout(Action* action) override;
    void OnActionComplete(Action* action) override;
};

/// The restocker at work for the row's "#duration" seconds: the station's product slot
/// is hidden meanwhile, and the clip that the station's `animations` names under the key
/// "StateRestockerCounting" is played stretched over the duration. At the end the slot is
/// shown as it was, "OnTimeout" moves the station on and the next state hears a firing
/// (so the next state should not be one that a firing starts again). Without an animator
/// the state counts all the same, with a warning. An action timing out here sends
/// "OnTimeout", one completing here "OnService".
class StateRestockerCounting : public UsableState {
public:
    static constexpr const char* kAnimationKey = "StateRestockerCounting";

    bool IsFinished() const { return _isFinished; }
    float Timelapse() const { return _timelapse; }

    void OnActionTimeout(Action* action) override;
    void OnActionComplete(Action* action) override;
    /// Ends the count (see the class comment); nothing once finished.
    virtual void Timeout();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void StartAnimation(Usable& usable);

    bool _isFired = false;
    bool _isFinished = false;
    float _timelapse = 0;
    float _duration = 0;
    Ref<SlotItem> _slotItem;
    bool _spriteRendererStartingState = false;
};

}  // namespace nk
