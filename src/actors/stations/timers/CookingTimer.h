#pragma once

#include "actors/actions/Action.h"
#include "actors/stations/UsableState.h"
#include "ui/effects/MaterialManager.h"

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <deque>
#include <string>

namespace nk {

class ParticleSystem;
class RotatingCounter;
class SlotItem;
class SpriteRenderer;
class Stocker;
class Usable;

template <typename T>
class Schema;

/// The looping sounds of one timer station. The cooking states come and go with every
/// event, but the counting loop outlives its state until the product is offered and
/// gone, so the instances live here, on the station, and only this station's own
/// instances are ever stopped, each once. Destroying the station silences them.
class TimerLoops : public Component {
public:
    /// The station's loops, added on first use.
    static TimerLoops& Of(Object& station);

    /// Starts the loop `id` as the counting (or ready) loop; a loop of that kind still
    /// running is stopped first. Nothing for an unknown id.
    void StartCounting(const std::string& id);
    void StartReady(const std::string& id);
    void StopCounting();
    void StopReady();
    void StopAll();
    int CountingInstance() const { return _counting; }
    int ReadyInstance() const { return _ready; }

protected:
    void OnDestroy() override;

private:
    static int Start(const std::string& id);
    static void Stop(int& instance);

    int _counting = 0;
    int _ready = 0;
};

/// The common timer of the three running states of a cooking station (counting, offer,
/// overdue): it counts the state row's "#duration" in game time, turns the station's
/// dial (child "Counter") through its third of a full turn, shows the product slot's
/// sprite for the state, and freezes at half time for products that never burn ("Burn"
/// or "Spill" bonus) and during a scripted tutorial. Expiry sends "OnTimeout".
///
/// States whose id begins with "restock" serve timed restock stations: they leave the
/// product slot's sprite, material and particles alone.
class StateTimer : public UsableState {
public:
    bool _isFired = false;
    bool _isFinished = false;
    bool _timeout = false;
    /// Seconds spent counting in this state.
    float _timelapse = 0;
    /// The state row's "#duration", seconds.
    float _duration = 0;
    Ref<SlotItem> _slotItem;
    /// The product handed to the pick action.
    std::string _itemId;
    Ref<Usable> _usable;
    /// The dial; null when the station has none.
    Ref<RotatingCounter> _counter;
    MaterialManager::Mat _material = MaterialManager::Mat::DEFAULT;
    /// Which third of the dial's turn this state covers (0, 1 or 2) ...
    float _offset = 1;
    /// ... of how many.
    float _divisor = 1;
    /// Appended to the product id to name the sprite shown at start.
    std::string _spriteSufix;

    /// Expiry: stops counting, marks the state finished and sends "OnTimeout".
    virtual void Timeout();
    /// Freezes the timer.
    virtual void Stop();

    bool IsRestock() const;
    /// The stop rule holds: a product that never burns, or a scripted tutorial, at half time.
    bool Frozen() const;

protected:
    /// The timer start; subclasses set the dial parameters first.
    void OnStart() override;
    /// The stop rule, the count and the dial.
    void OnUpdate() override;

    /// Finds and activates the dial and sets this state's look and share of its turn.
    void SetDial(MaterialManager::Mat material, float offset, float divisor, std::string spriteSufix);
    /// The first particle system under the station, or null.
    ParticleSystem* Particles() const;
    void LoadProductSprite(const std::string& name);
    SpriteRenderer* ProductRenderer() const;
};

/// The idle cooking station: the raw product on show, waiting for the heroine to start
/// it. A click asks for "controllableStartTimer", or for "controllableEmpty" while a
/// chain already holds this station or the timer was started. A start action firing here
/// takes one unit of the station's own stock and the required carried item, then sends
/// "OnService"; the stock is tested before anything is taken, so a start at an empty
/// station costs nothing.
class StateTimerRequireActivate : public UsableState {
public:
    static constexpr std::string_view kStartAction = "controllableStartTimer";
    static constexpr std::string_view kEmptyAction = "controllableEmpty";

    Ref<Stocker> _stocker;
    Ref<SlotItem> _slotItem;
    /// The timer was started from this state.
    bool _deviceChainInProgress = false;

    /// A forced completion starts the timer ("OnService").
    void OnActionComplete(Action* action) override;
    void OnActionFire(Action* action) override;
    void MouseUpHandler() override;

    /// Subscriber of the level's timeline start: play switches the product's collider off.
    void TimelineEvHandler(Component* sender, const EventTable& args);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void DisableProductCollider();
};

/// Cooking: the raw sprite, then stage sprites "_stage1" .. "_stageN" at equal steps of
/// the duration (N = the slot's stagesCount), with the counting sounds. Never frozen.
class StateTimerCounting : public StateTimer {
public:
    /// Instance of the counting loop.
    int _soundId = 0;
    /// Stages still to show.
    int _stagesCount = 0;
    /// Time of the next stage, seconds into the state.
    float _nextChange = 0;
    /// Last stage shown.
    int currentStage = 0;
    std::deque<float> _spriteChangeQueue;

    void Stop() override {}

protected:
    void OnStart() override;
    void OnUpdate() override;
};

/// The product is ready: offered for picking, with the ready sounds, until it expires
/// into the overdue state. A click claims it for the heroine's pick and freezes the
/// timer; the claim holds only while some chain still holds an element for this
/// station, so a pick that is cancelled, refused or never run gives the product back to
/// be offered (and to burn) again. With the automatic-restock upgrade the product goes
/// straight into the target stock instead.
class StateTimerOfferItem : public StateTimer {
public:
    bool _itemReadyToPick = true;
    bool _blinkEnded = false;
    Ref<Usable> _myUsable;

    /// The heroine took the product: "OnService" and the loops stop. Only the state that
    /// is current acts.
    void PickItem() override;
    /// Raises nothing: the offer takes no part in a station's fire events.
    void OnActionFire(Action* action) override;
    void MouseUpHandler() override;
    void Timeout() override;
    void Stop() override;

    /// The product is claimed by a pick still held in some chain.
    bool IsClaimed() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    /// Gives back a claim that no chain holds any more.
    void ReleaseStaleClaim();
    bool AutoStock();
    /// Chooses the pick a click asks for, so that it can be read before any click.
    void OfferPick();
};

/// The product burned: the "_burned" sprite until the state expires.
class StateTimerOverdue : public StateTimer {
public:
    void Timeout() override;

protected:
    void OnStart() override;
};

/// The heroine's action that starts a cooking station. It hands itself to the station
/// before the base fire, which reports the firing once more to whatever state the
/// station is in by then.
class ActionStartTimer : public Action {
public:
    void OnActionFire() override {}
    void OnComplete() override;
    void Fire() override;
};

namespace timers {

/// Whether any enabled chain in the world holds an element for `usable`.
bool AnyChainHolds(const Usable& usable);
/// The product never burns: its slot has the "Burn" or "Spill" bonus, or the station's
/// no-spill upgrade is on.
bool NeverBurns(const SlotItem* slot, const Usable* station);
/// The scripted tutorial is running.
bool TutorialRuns();

}  // namespace timers

}  // namespace nk
