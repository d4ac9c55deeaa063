/*
 * Plays a brawl at a tavern table as a tug of war over one timer, that of the action found on the
 * seated guest. The table state shows that timer on its meter and winds it back while the heroine
 * holds or taps: running out loses the brawl, dropping below zero wins it. Her actions find the
 * state through BrawlStateAt and drive it by ChangeState and Burst. A win or a loss sets its flag
 * before anything else, and later taps, updates and results then return at once.
 */
#include "actors/venues/tavern/TavernBrawl.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "actors/stations/progress/ProgressStates.h"
#include "actors/venues/tavern/TavernOrder.h"
#include "framework/utils/Utils.h"
#include "level/tutorial/TMInGameTutorialManager.h"
#include "level/upgrades/UpgradableLinker.h"
#include "level/venues/BrawlManager.h"
#include "ui/counters/Counters.h"
#include "ui/effects/AnimationComponents.h"

#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <limits>

namespace nk {
namespace {

// The startPercentage is the share of time still left when a brawl begins; the other two values
// size a tap. The defaults hold when there is no BrawlManager.
struct Tuning {
    float startPercentage = BrawlManager::kDefaultStartPercentage;
    float maxIncrement = BrawlManager::kDefaultCalmMaxIncrement;
    float incrementSpeed = BrawlManager::kDefaultCalmIncrementSpeed;
};

Tuning ReadTuning() {
    Tuning tuning;
    if (BrawlManager* manager = BrawlManager::Instance.Get()) {
        tuning.startPercentage = manager->brawlStartPercentage;
        tuning.maxIncrement = manager->brawlCalmMaxIncrement;
        tuning.incrementSpeed = manager->brawlCalmIncrementSpeed;
    }
    return tuning;
}

constexpr const char* kLostTrigger = "Start";

/// The brawl at the station a calming action works at; without one the action ends at once.
StateTableBrawl* BrawlToCalm(Action& calming) {
    StateTableBrawl* brawl = BrawlStateAt(calming.GetActionUsable());
    if (!brawl)
        calming.Complete();
    return brawl;
}

}  // namespace

StateTableBrawl* BrawlStateAt(const Usable* station) {
    if (!station)
        return nullptr;
    for (StateTableBrawl* state : station->GetObject().GetComponents<StateTableBrawl>()) {
        if (state->IsAlive() && !state->IsDoomed())
            return state;
    }
    return nullptr;
}

// StateTableBrawl ----------------------------------------------------------------------

void StateTableBrawl::Describe(Schema<StateTableBrawl>& schema) {
    schema.Field("isFinite", &StateTableBrawl::isFinite)
        .Handler("Burst", &StateTableBrawl::Burst)
        .Handler("Service", &StateTableBrawl::Service);
}

// Grows with the pause and stops at maxIncrement. With speed 0.5 and a largest step of 4, a pause
// of 1 second gives 0.5 x 4 = 2, and one of 3 seconds is clamped to 1 x 4 = 4. Below that cap,
// many quick taps gain no more than one tap after the same total time.
float StateTableBrawl::BurstAmount(double sinceLast, float speed, float maxIncrement) {
    return std::clamp(float(sinceLast) * speed, 0.f, 1.f) * maxIncrement;
}

NodeUsable* StateTableBrawl::Head() const {
    Usable* table = _usable.Get();
    return table ? table->nodeNPC.Get() : nullptr;
}

NodeBrawl* StateTableBrawl::BrawlNode() const {
    NodeUsable* head = Head();
    if (!head)
        return nullptr;
    for (NodeBrawl* node : GetWorld().FindAll<NodeBrawl>()) {
        if (node->nodeUsable.Get() == head)
            return node;
    }
    return nullptr;
}

void StateTableBrawl::OnStart() {
    UsableState::OnStart();
    _usable = GetUsable();
    NodeUsable* head = Head();
    NodeQueue* behind = head ? head->previousNode.Get() : nullptr;
    // Both guests are looked up before the head is switched off and the queues are retried, so
    // that the steps below act on those who were there when the brawl broke out.
    Character* firstInLine = behind ? behind->GetCharacter() : nullptr;
    Character* seated = head ? head->GetCharacter() : nullptr;
    if (head) {
        head->GetObject().SetActive(false);
        head->RetryIncoming();
    }
    if (behind)
        behind->RetryIncoming();
    if (firstInLine)
        firstInLine->ForceLeave("Exit");

    _brawl = seated ? Utils::GetActiveComponent<Action>(seated) : nullptr;
    _duration = _brawl ? _brawl->Duration() : kNoBrawlDuration;
    // Guards the division below: the smallest normal float is about 1.2e-38, and its inverse of
    // about 8.5e37 still fits a float.
    if (_duration <= 0)
        _duration = std::numeric_limits<float>::min();
    _speed = 1 / _duration;
    SetUpMeter();
    SetUpFX();
    OnBrawlStart.Raise(this);
    // Puts the elapsed time where the meter matches the start share. With a duration of 40 and a
    // share of 0.75 the timer is set to 0.25 x 40 = 10, and the next update shows (40 - 10) / 40 =
    // 0.75.
    if (Action* brawl = _brawl.Get())
        brawl->SetTimelapse((1 - ReadTuning().startPercentage) * brawl->Duration());
}

void StateTableBrawl::SetUpMeter() {
    if (!isFinite)
        return;
    Object* bar = Utils::FindChildIncludingDeactivated(&GetObject(), kMeterName);
    _progressBar = bar ? bar->GetComponent<FillCounter>() : nullptr;
    if (FillCounter* meter = _progressBar.Get()) {
        meter->GetObject().SetActive(true);
        meter->SetValue(1);
    }
}

void StateTableBrawl::SetUpFX() {
    Object* particles = Utils::FindChildIncludingDeactivated(&GetObject(), kParticlesName);
    _particles = particles ? particles->GetComponent<ParticleSystem>() : nullptr;
    if (ParticleSystem* effect = _particles.Get()) {
        effect->GetObject().SetActive(true);
        effect->Play();
    }
    _brawlAnim = GetObject().GetComponentInChildren<BrawlAnim>(true);
    if (BrawlAnim* cloud = _brawlAnim.Get())
        cloud->Begin();
}

void StateTableBrawl::OnUpdate() {
    Action* brawl = _brawl.Get();
    FillCounter* meter = _progressBar.Get();
    if (!isFinite || !brawl || !meter || _won || _lost)
        return;
    // ChangeState has stopped the action's own timer, so the elapsed time is lowered by hand, one
    // second for each second held. If the timer still ran, the two would cancel out.
    if (_isSilencing) {
        brawl->SetTimelapse(brawl->Timelapse() - float(GetWorld().GetTime().deltaTime));
        if (brawl->Timelapse() < 0) {
            Service();
            return;
        }
    }
    meter->SetValue((brawl->Duration() - brawl->Timelapse()) * _speed);
}

void StateTableBrawl::ChangeState(bool state) {
    _isSilencing = state;
    if (Action* brawl = _brawl.Get())
        brawl->SetTimerStopped(state);
    (state ? OnBrawlCalming : OnBrawlResume).Raise(this);
}

void StateTableBrawl::Burst() {
    Action* brawl = _brawl.Get();
    if (!brawl || _won || _lost)
        return;
    const Tuning tuning = ReadTuning();
    const double now = GetWorld().GetTime().time;
    const float amount = _burstBefore
                             ? BurstAmount(now - _lastIncrement, tuning.incrementSpeed, tuning.maxIncrement)
                             : tuning.maxIncrement;
    _burstBefore = true;
    _lastIncrement = now;
    brawl->SetTimelapse(brawl->Timelapse() - amount);
    // Zero itself is not a win: with 1.5 seconds elapsed, a tap worth 1.5 leaves the brawl
    // running.
    if (brawl->Timelapse() < 0)
        Service();
}

void StateTableBrawl::Service() {
    if (_won || _lost)
        return;
    // Set before the event and the calls below, so that whatever they trigger cannot win, lose or
    // tap this brawl again.
    _won = true;
    OnBrawlSucces.Raise(this);
    if (NodeBrawl* node = BrawlNode())
        node->ForceLeave();
    if (Action* brawl = _brawl.Get())
        brawl->TryService();
    // Comes before the Send below, which moves the table's machine on and may end this state.
    // OnDestroy does the same for a finite brawl that goes without a win.
    if (NodeUsable* head = Head())
        head->GetObject().SetActive(true);
    const auto* linker = GetObject().GetComponent<UpgradableLinker>();
    Send(linker && linker->isUpgraded ? "OnService" : "OnDestroy");
}

void StateTableBrawl::OnActionTimeout(Action* action) {
    if (!dynamic_cast<ActionBrawl*>(action) || _won || _lost)
        return;
    // Nothing is sent to the table's machine on a loss, so the state stays and the head node
    // remains off.
    _lost = true;
    OnBrawlFail.Raise(this);
    if (FillCounter* meter = _progressBar.Get())
        meter->GetObject().SetActive(false);
    if (ParticleSystem* effect = _particles.Get())
        effect->Stop();
    Object* finale = Utils::FindChildIncludingDeactivated(&GetObject(), kLostParticlesName);
    if (!finale)
        return;
    finale->SetActive(true);
    if (auto* effect = finale->GetComponent<ParticleSystem>())
        effect->Play();
    // The object has only just been switched on, so its trigger waits a frame. A Ref is captured
    // because the object may be gone by then.
    Ref<Object> target(finale);
    Utils::WaitFrame(this, [target] {
        if (Object* object = target.Get()) {
            if (auto* clips = object->GetComponent<Animator>())
                clips->SetTrigger(kLostTrigger);
        }
    });
}

void StateTableBrawl::OnDestroy() {
    // An endless brawl skips all of this, the head node included. For a finite one the steps may
    // repeat what a win or a loss already did.
    if (isFinite) {
        if (NodeUsable* head = Head())
            head->GetObject().SetActive(true);
        if (FillCounter* meter = _progressBar.Get())
            meter->GetObject().SetActive(false);
        if (ParticleSystem* effect = _particles.Get())
            effect->Stop();
        if (BrawlAnim* cloud = _brawlAnim.Get())
            cloud->End();
    }
    UsableState::OnDestroy();
}

// ActionBrawl --------------------------------------------------------------------------

void ActionBrawl::Describe(Schema<ActionBrawl>& schema) {
    schema.Handler("StartBrawl", &ActionBrawl::StartBrawl)
        .Handler("RepeatStartBrawl", &ActionBrawl::RepeatStartBrawl);
}

void ActionBrawl::Fire() {
    Action::Fire();
    _leader = GetComponent<CharacterLeader>();
    if (!_leader)
        return;
    After(kTutorialDelay, [] {
        if (TMInGameTutorialManager* tutorials = TMInGameTutorialManager::Instance.Get())
            tutorials->TryPlayTutorial(kOngoingTutorial);
    });
    if (Usable* station = GetActionUsable())
        station->OnActionBrawl(this);
}

ActionRequireItemBrawl* ActionBrawl::SeekBrawl() const {
    const Vec3 here = GetObject().WorldPosition();
    ActionRequireItemBrawl* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (ActionRequireItemBrawl* order : GetWorld().FindAll<ActionRequireItemBrawl>()) {
        if (&order->GetObject() == &GetObject() || order->IsDoomed() || !order->IsActionFired() ||
            !order->CanBrawl())
            continue;
        Usable* station = order->GetActionUsable();
        if (station && station->GetObject().GetComponent<StateDestroyed>())
            continue;
        const Vec3 d = order->GetObject().WorldPosition() - here;
        // The squared distance is enough to compare by: offsets (3, 0, 4) and (0, 0, 6) give 25
        // and 36, the same order as 5 and 6.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < best) {
            best = distance;
            closest = order;
        }
    }
    return closest;
}

void ActionBrawl::StartBrawl() {
    ActionRequireItemBrawl* target = SeekBrawl();
    if (!target)
        return;
    // The repetition stops only once a target is known; the early return above leaves the timer
    // running for the next try.
    CancelStartBrawl();
    Character* seated = target->GetCharacter();
    Node* seat = seated ? seated->GetTargetNode() : nullptr;
    NodeBrawl* place = nullptr;
    for (NodeBrawl* node : GetWorld().FindAll<NodeBrawl>()) {
        if (seat && node->nodeUsable.Get() == seat) {
            place = node;
            break;
        }
    }
    if (Character* character = GetCharacter(); character && place)
        character->MoveToNode(place);
    GetWorld().Destroy(*this);
}

void ActionBrawl::RepeatStartBrawl(float interval) {
    // A second call replaces the running timer. Only one id is kept, so an earlier timer could no
    // longer be cancelled.
    CancelStartBrawl();
    _startBrawlTimer = Every(interval, interval, [this] { StartBrawl(); });
}

void ActionBrawl::CancelStartBrawl() {
    if (_startBrawlTimer)
        CancelTimer(_startBrawlTimer);
    _startBrawlTimer = 0;
}

void ActionBrawl::OnDestroy() {
    // The timer's callback holds a bare this, so it must not outlive the action.
    CancelStartBrawl();
    Action::OnDestroy();
}

// ActionCalmDown -----------------------------------------------------------------------

void ActionCalmDown::Fire() {
    Action::Fire();
    StateTableBrawl* brawl = BrawlToCalm(*this);
    // When there is no brawl, BrawlToCalm has already completed this action and _brawl stays
    // empty, which OnComplete allows for.
    _brawl = brawl;
    if (!brawl)
        return;
    // With its own timer stopped the hold has no time limit; OnUpdate ends it instead.
    SetTimerStopped(true);
    brawl->ChangeState(true);
    _controllable = GetComponent<Controllable>();
}

void ActionCalmDown::OnUpdate() {
    Action::OnUpdate();
    Controllable* chain = _controllable.Get();
    // The chain counts this action too, so a size of 2 means another request is waiting. The
    // finished check keeps Complete from being called again while it waits.
    if (!IsFinished() && !IsDoomed() && chain && chain->ActionChain().size() >= 2)
        Complete();
}

void ActionCalmDown::OnComplete() {
    // A state on its way out is left alone, since ChangeState would restart the timer and raise
    // OnBrawlResume for a brawl that is over.
    if (StateTableBrawl* brawl = _brawl.Get(); brawl && !brawl->IsDoomed())
        brawl->ChangeState(false);
    Action::OnComplete();
}

// ActionCalmDownBurst ------------------------------------------------------------------

void ActionCalmDownBurst::Fire() {
    Action::Fire();
    StateTableBrawl* brawl = BrawlToCalm(*this);
    _brawl = brawl;
    if (!brawl)
        return;
    brawl->Burst();
    if (auto* chain = GetComponent<Controllable>()) {
        // The cut is made at the back, so the oldest requests survive: of five, the first two stay
        // and three are dropped.
        auto& requests = chain->EditActionChain();
        if (requests.size() > kKeptRequests)
            requests.resize(kKeptRequests);
    }
}

}  // namespace nk
