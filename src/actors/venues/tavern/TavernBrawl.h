#pragma once

#include "actors/actions/Action.h"
#include "actors/stations/UsableState.h"
#include "ui/counters/Counters.h"

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace nk {

class ActionRequireItemBrawl;
class BrawlAnim;
class CharacterLeader;
class Controllable;
class FillCounter;
class NodeBrawl;
class NodeUsable;
class ParticleSystem;

class StateTableBrawl;
using BrawlEvHandler = Event<StateTableBrawl*>;

/// A tavern table while its seated group brawls. The brawl's clock is the timer of the
/// brawling leader's action: the calm-down meter ("ProgressBar") shows the share of its
/// time still left and empties as it runs. The heroine pushes the clock back by holding
/// the table (ChangeState) or by short bursts; pushed back past its start, the brawl is
/// won: the troublemaker leaves, the leader's action is served and the table moves on
/// with "OnService" when upgraded, else "OnDestroy". When the leader's action times out
/// the brawl is lost and the table keeps its final brawl cloud until the level ends.
///
/// While the state lives the table's head node is off, so nobody new sits down. An
/// endless brawl (`isFinite` false, put on tables when the level is lost) has no meter,
/// never ends by itself and leaves the table as it is when it goes.
class StateTableBrawl : public UsableState {
public:
    static constexpr float kNoBrawlDuration = 100000;
    static constexpr const char* kMeterName = "ProgressBar";
    static constexpr const char* kParticlesName = "BrawlParticles";
    static constexpr const char* kLostParticlesName = "BrawlParticlesUltimate";

    // Each raised with the state itself.
    static inline BrawlEvHandler OnBrawlStart;
    static inline BrawlEvHandler OnBrawlCalming;
    static inline BrawlEvHandler OnBrawlResume;
    static inline BrawlEvHandler OnBrawlSucces;
    static inline BrawlEvHandler OnBrawlFail;

    bool isFinite = true;

    /// Holding the brawl down (true) stops the brawl clock; letting go starts it again.
    void ChangeState(bool state);
    /// One calming tap: takes clamp(seconds since the last tap x speed, 0, 1) x the
    /// largest step off the clock (the full step for the first tap); wins below 0.
    void Burst();
    /// Wins the brawl; nothing after the first time.
    void Service();

    /// Seconds a tap takes off the clock, `sinceLast` seconds after the previous one.
    static float BurstAmount(double sinceLast, float speed, float maxIncrement);

    Action* Brawl() const { return _brawl.Get(); }
    FillCounter* Meter() const { return _progressBar.Get(); }
    bool IsSilencing() const { return _isSilencing; }

    // A brawling table passes nothing on to its machine for these.
    void OnActionComplete(Action* /*action*/) override {}
    void OnActionBrawl(Action* /*action*/) override {}
    void OnActionService(Action* /*action*/) override {}
    /// The brawl action's time-out loses the brawl; other actions are ignored.
    void OnActionTimeout(Action* action) override;

    static void Describe(Schema<StateTableBrawl>& schema);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetUpMeter();
    void SetUpFX();
    NodeUsable* Head() const;
    NodeBrawl* BrawlNode() const;

    bool _isSilencing = false;
    bool _won = false;
    bool _lost = false;
    bool _burstBefore = false;
    float _duration = 10;
    float _speed = 0.1f;
    double _lastIncrement = 0;
    Ref<FillCounter> _progressBar;
    Ref<Action> _brawl;
    Ref<Usable> _usable;
    Ref<ParticleSystem> _particles;
    Ref<BrawlAnim> _brawlAnim;
};

/// The brawl itself, as an action of the brawling group's leader: a timer that the
/// table's brawl state reads as its clock. Fired at a table, it turns the table to its
/// brawl state. Without a group it only runs its timer; a lone troublemaker uses
/// StartBrawl to walk over and join the nearest order that can still brawl.
class ActionBrawl : public Action {
public:
    static constexpr const char* kOngoingTutorial = "Tutorial_BrawlOngoing";
    static constexpr double kTutorialDelay = 0.5;

    void Fire() override;

    /// The nearest fired order of the scene that can brawl, not this actor's own nor at a
    /// wrecked station (the first found wins a tie); null when there is none.
    ActionRequireItemBrawl* SeekBrawl() const;
    /// The troublemaker's move: walks to the brawl node beside the order found and ends
    /// this action without completing it. Nothing happens when no order is found; a
    /// repetition set up by RepeatStartBrawl tries again later.
    void StartBrawl();
    /// Tries StartBrawl every `interval` seconds of game time until it succeeds or the
    /// action goes. Data calls it by name.
    void RepeatStartBrawl(float interval);

    static void Describe(Schema<ActionBrawl>& schema);

protected:
    void OnDestroy() override;

private:
    void CancelStartBrawl();

    Ref<CharacterLeader> _leader;
    TimerId _startBrawlTimer = 0;
};

/// The heroine holding a brawling table down: the brawl clock stands still while she
/// stays. She stays until the player asks her for something else, also after a win.
class ActionCalmDown : public Action {
public:
    void Fire() override;
    void OnComplete() override;

protected:
    void OnUpdate() override;

private:
    Ref<StateTableBrawl> _brawl;
    Ref<Controllable> _controllable;
};

/// One calming tap of the heroine at a brawling table. Taps queued behind the next
/// request are dropped, so that a flurry of clicks does not pile up.
class ActionCalmDownBurst : public Action {
public:
    /// Requests kept in the chain after a tap: this one and the next.
    static constexpr size_t kKeptRequests = 2;

    void Fire() override;

private:
    Ref<StateTableBrawl> _brawl;
};

/// The brawl state of the station this action works at, or null.
StateTableBrawl* BrawlStateAt(const Usable* station);

}  // namespace nk
