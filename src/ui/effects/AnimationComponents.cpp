/*
 * Small scene components for visual and audio feedback: cycling child objects, swapping sprites or
 * animations, reacting to clicks, driving particles and marking taps. They work independently,
 * entered through lifecycle and pointer callbacks or through the handlers that Describe registers
 * for scene data. Handlers mostly set flags or play something at once, while the OnUpdate methods
 * carry on work that spans frames. Targets are held as Ref and fetched with Get before use, so an
 * unset target usually just skips its step. AnimParticleEvent is the one whose instances affect
 * each other, by clearing one another's currentlyEmmiting flag.
 */
#include "ui/effects/AnimationComponents.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionData.h"
#include "actors/characters/Character.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/Tween.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace nk {

namespace {

constexpr float kPopInSeconds = 0.3f;
// The two delays run one after the other, so a clicked character ignores further clicks for about
// 0.5 + 0.2 = 0.7 seconds.
constexpr double kReactionSeconds = 0.5;
constexpr double kReactionCooldown = 0.2;
constexpr std::string_view kReactionRow = "actionReactToClick";
constexpr std::string_view kPulseState = "Pulse";
constexpr std::string_view kFirstTimeParameter = "firstTime";
constexpr int kFirstTimeLayer = 1;

/// Whether the component's class is, or derives from, the registered class `name`.
bool IsOfClass(const Component& component, std::string_view name) {
    const ClassInfo* wanted = Registry::Find(name);
    const ClassInfo* actual = Registry::Find(typeid(component));
    return wanted && actual && actual->IsA(*wanted);
}

}  // namespace

// BrawlAnim ------------------------------------------------------------------

int BrawlAnim::PickIndex(int count, int draw) {
    // With more than one entry the last is never returned: count 3 allows indexes 0 and 1, and a
    // draw of 2 is clamped to 1. Show appends the object it hides, so from the third showing on,
    // that last entry is the one hidden by the previous Show.
    if (count <= 1)
        return 0;
    return std::clamp(draw, 0, count - 2);
}

// Hides every child and keeps it as a candidate. The counter starts full, so the first child
// appears only after a whole interval.
void BrawlAnim::OnStart() {
    _objects.clear();
    Object& self = GetObject();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        Object* child = self.Child(i);
        child->SetActive(false);
        _objects.emplace_back(*child);
    }
    _internalCounter = _interval;
}

void BrawlAnim::End() {
    _isStarted = false;
    // _current is kept, so the next Show still treats this object as the last one shown and picks
    // a different one.
    if (Object* shown = _current.Get())
        shown->SetActive(false);
}

void BrawlAnim::OnUpdate() {
    if (!_isStarted)
        return;
    // The update that takes the counter to zero or below still returns, and the next one shows.
    // With an interval of 1 and steps of 0.4 the counter goes 0.6, 0.2, -0.2, and the fourth
    // update calls Show. The overshoot is dropped, not carried into the next interval.
    if (_internalCounter > 0) {
        _internalCounter -= float(GetWorld().GetTime().deltaTime);
        return;
    }
    Show();
    _internalCounter = _interval;
}

void BrawlAnim::Show() {
    // Destroyed children must go first, because the picked entry is dereferenced below without a
    // check.
    std::erase_if(_objects, [](const Ref<Object>& object) { return !object; });
    Ref<Object> hidden;
    if (Object* shown = _current.Get()) {
        shown->SetActive(false);
        hidden = _current;
        // The shown object leaves the list while the next is picked, so it can't follow itself. It
        // is put back at the end afterwards.
        std::erase(_objects, hidden);
    }
    if (_objects.empty()) {
        // Reached when the only child was the one just hidden. It returns to the list below and
        // the next Show brings it up again, so a single child alternates between shown and hidden.
        _current.Reset();
    } else {
        const int count = int(_objects.size());
        const int draw = count > 1 ? GetWorld().GetRandom().Range(0, count - 1) : 0;
        Object& next = *_objects[size_t(PickIndex(count, draw))];
        next.SetActive(true);
        _current = Ref<Object>(next);
        // The scale is zeroed before the tween because an object shown earlier was left at full
        // size and would have nothing to grow from.
        next.SetLocalScale(Vec2(0));
        Tween::ScaleTo(next, Vec2(1), {.duration = kPopInSeconds});
    }
    if (hidden)
        _objects.push_back(hidden);
}

void BrawlAnim::Describe(Schema<BrawlAnim>& schema) {
    schema.Field("_interval", &BrawlAnim::_interval)
        .Handler("Begin", &BrawlAnim::Begin)
        .Handler("End", &BrawlAnim::End);
}

// AnimatedObject -------------------------------------------------------------

void AnimatedObject::PlayState(const std::string& state) {
    if (Animator* target = animator.Get(); target && !state.empty())
        target->Play(state);
}

// Flips between two looks, with _isSwaped saying which comes next. Only AnimationSwap looks at
// param; the flag flips even when the target is unset, but not when param is refused.
void AnimatedObject::Swap(int param) {
    switch (_animationType) {
        case AnimationType::AnimationSwap:
            if (param != requiredParam)
                return;
            PlayState(_isSwaped ? stopAnimation : startAnimation);
            break;
        case AnimationType::SpriteSwap:
            if (SpriteRenderer* target = tarrgetSprite.Get())
                target->SetSprite(_isSwaped ? stopSprite : startSprite);
            break;
        case AnimationType::SRSwap:
            // The first swap turns startSR off and stopSR on, so startSR is the look before any
            // swap. In the sprite and animation modes the start asset is instead what the first
            // swap brings in.
            if (SpriteRenderer* start = startSR.Get())
                start->SetEnabled(_isSwaped);
            if (SpriteRenderer* stop = stopSR.Get())
                stop->SetEnabled(!_isSwaped);
            break;
        case AnimationType::Indexed:
            // Indexed mode leaves before the flip, so _isSwaped has no part in it.
            return;
    }
    _isSwaped = !_isSwaped;
}

void AnimatedObject::Trigger(int param) {
    if (_animationType != AnimationType::Indexed) {
        Swap(param);
        return;
    }
    // Negative steps are refused once currentIndex is below startIndex, positive ones once it is
    // above endIndex, and a step to the current index does nothing.
    if ((param < 0 && currentIndex < startIndex) || (param > 0 && currentIndex > endIndex) ||
        param == currentIndex)
        return;
    if (isChained) {
        // Chained states are named by both ends of the move. With startAnimation "Grow",
        // currentIndex 1 and param 2, this plays "Grow_1_2" and then stores 2, so the next move
        // starts from there.
        PlayState(startAnimation + "_" + std::to_string(currentIndex) + "_" + std::to_string(param));
        currentIndex = param;
        return;
    }
    if (param < startIndex || param > endIndex)
        return;
    // Unchained states are named by the target alone, such as "Grow_2". currentIndex is not
    // changed, so the same param can play again.
    PlayState(startAnimation + "_" + std::to_string(param));
}

void AnimatedObject::Restore(int param) {
    // Swaps back only if a swap is in effect, so repeated calls are harmless. In AnimationSwap
    // mode param must still equal requiredParam, otherwise the object stays swapped.
    if (_animationType != AnimationType::Indexed && _isSwaped)
        Swap(param);
}

void AnimatedObject::Describe(Schema<AnimatedObject>& schema) {
    schema.Field("_animationType", &AnimatedObject::_animationType)
        .Field("startSR", &AnimatedObject::startSR)
        .Field("stopSR", &AnimatedObject::stopSR)
        .Field("tarrgetSprite", &AnimatedObject::tarrgetSprite)
        .Field("startSprite", &AnimatedObject::startSprite)
        .Field("stopSprite", &AnimatedObject::stopSprite)
        .Field("animator", &AnimatedObject::animator)
        .Field("startAnimation", &AnimatedObject::startAnimation)
        .Field("stopAnimation", &AnimatedObject::stopAnimation)
        .Field("startIndex", &AnimatedObject::startIndex)
        .Field("endIndex", &AnimatedObject::endIndex)
        .Field("isChained", &AnimatedObject::isChained)
        .Field("currentIndex", &AnimatedObject::currentIndex)
        .Field("requiredParam", &AnimatedObject::requiredParam)
        .Handler("Trigger", &AnimatedObject::Trigger)
        .Handler("Restore", &AnimatedObject::Restore);
}

// AnimateAndSoundOnClick -----------------------------------------------------

void AnimateAndSoundOnClickStruct::Describe(Schema<AnimateAndSoundOnClickStruct>& schema) {
    schema.Field("chance", &AnimateAndSoundOnClickStruct::chance)
        .Field("soundClip", &AnimateAndSoundOnClickStruct::soundClip)
        .Field("animationClip", &AnimateAndSoundOnClickStruct::animationClip);
}

// Walks the running total of chances and returns the first entry whose total reaches the draw.
// With chances 30 and 70, a draw of 30 gives index 0 and 31 gives index 1. A draw above the total
// gives -1, which React takes as no entry.
int AnimateAndSoundOnClick::Choose(const std::vector<AnimateAndSoundOnClickStruct>& entries, int draw) {
    int sum = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        sum += entries[i].chance;
        if (sum >= draw)
            return int(i);
    }
    return -1;
}

// Chances must add up to exactly 100 and each entry needs a sound or an animation. An empty list
// sums to 0 and so is refused.
bool AnimateAndSoundOnClick::IsUsable(const std::vector<AnimateAndSoundOnClickStruct>& entries) {
    constexpr int kWhole = 100;
    int sum = 0;
    for (const AnimateAndSoundOnClickStruct& entry : entries) {
        if (entry.soundClip.empty() && entry.animationClip.empty())
            return false;
        sum += entry.chance;
    }
    return sum == kWhole;
}

void AnimateAndSoundOnClick::OnStart() {
    Object* parent = GetObject().Parent();
    if (!parent)
        return;
    _animator = Ref<Animator>(parent->GetComponent<Animator>());
    _character = Ref<Character>(parent->GetComponent<Character>());
    // The leader is read once here. React clears it on the character and EndReaction writes this
    // stored one back.
    if (Character* character = _character.Get())
        _leader = character->leader;
}

void AnimateAndSoundOnClick::OnPointerUp(const PointerEvent&) {
    // Clicks are dropped while the game is paused, while a reaction or its cooldown is running, or
    // when the entries don't form a full set of chances.
    if (GetWorld().GetTime().timeScale == 0 || _busy || !IsUsable(args))
        return;
    React(GetWorld().GetRandom().Range(1, 101));
}

void AnimateAndSoundOnClick::React(int draw) {
    Character* character = _character.Get();
    // This check must come before _busy is set, since only EndReaction's delayed call clears the
    // flag again.
    if (!character)
        return;
    _busy = true;
    if (_leader)
        character->leader.Reset();
    // A running action is borrowed: its emot is saved before being overwritten below. Without one,
    // a temporary ActionSimple carries the animation. _hadAction tells EndReaction whether to
    // restore or destroy.
    if (Action* running = character->GetComponent<Action>()) {
        _currentAction = Ref<Action>(running);
        _hadAction = true;
        _emot = running->aData.emot;
    } else {
        _hadAction = false;
        _currentAction.Reset();
        Component* added = character->GetObject().AddComponent("ActionSimple");
        if (auto* simple = dynamic_cast<Action*>(added)) {
            if (BalanceSheet* balance = BalanceSheet::Instance())
                simple->Init(ActionData(balance->actionSheet.Get(kReactionRow), false));
            _currentAction = Ref<Action>(simple);
        }
    }
    const int chosen = Choose(args, draw);
    if (chosen >= 0) {
        const AnimateAndSoundOnClickStruct& entry = args[size_t(chosen)];
        if (Action* action = _currentAction.Get(); action && !entry.animationClip.empty())
            action->aData.emot = entry.animationClip;
        if (!entry.soundClip.empty()) {
            if (SoundManager* sound = SoundManager::InstanceIfAny())
                sound->TryPlaySound(entry.soundClip);
        }
    }
    Utils::DelayedCall(this, kReactionSeconds, [this] { EndReaction(); });
}

void AnimateAndSoundOnClick::EndReaction() {
    // The action may have gone during the delay, so it is fetched again. Only an action that React
    // added is destroyed; a borrowed one gets its saved emot back.
    if (Action* action = _currentAction.Get()) {
        if (_hadAction)
            action->aData.emot = _emot;
        else
            GetWorld().Destroy(*action);
    }
    if (Character* character = _character.Get())
        character->leader = _leader;
    // _busy outlasts the reaction by the cooldown, so clicks can't chain reactions back to back.
    Utils::DelayedCall(this, kReactionCooldown, [this] { _busy = false; });
}

void AnimateAndSoundOnClick::Describe(Schema<AnimateAndSoundOnClick>& schema) {
    schema.Field("args", &AnimateAndSoundOnClick::args);
}

// AnimEndEvent ---------------------------------------------------------------

void AnimEndEvent::ChangeAnimByCondition(const std::string& stateName) {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level || level->currentTimelineType != TimelineType::Gameplay)
        return;
    Object* usableObject = _usable.Get();
    Usable* usable = usableObject ? usableObject->GetComponent<Usable>() : nullptr;
    UsableState* state = usable ? usable->GetCurrentState() : nullptr;
    if (!state || IsOfClass(*state, "StatePlayingScene") || IsOfClass(*state, "StateRequireSetUp"))
        return;
    if (Animator* animator = _animator.Get())
        animator->Play(stateName);
}

void AnimEndEvent::Describe(Schema<AnimEndEvent>& schema) {
    schema.Field("_animator", &AnimEndEvent::_animator)
        .Field("_usable", &AnimEndEvent::_usable)
        .Handler("ChangeAnimByCondition", &AnimEndEvent::ChangeAnimByCondition);
}

// AnimParticleEvent ----------------------------------------------------------

ParticleSystem* AnimParticleEvent::System(int index) const {
    // An index out of range gives null, so callers need only one check for a bad index and an
    // empty slot.
    return index >= 0 && size_t(index) < particles.size() ? particles[size_t(index)].Get() : nullptr;
}

void AnimParticleEvent::OnStart() {
    indexes.clear();
    lastTime = GetWorld().GetTime().realTime;
}

void AnimParticleEvent::EmitParticle(int index) {
    // Each call adds an entry and ResetParticle removes one, so an index emitted twice is stepped
    // twice per update until it is reset.
    indexes.push_back(index);
    if (ParticleSystem* system = System(index))
        system->Play();
}

void AnimParticleEvent::ResetParticle(int index) {
    if (auto found = std::find(indexes.begin(), indexes.end(), index); found != indexes.end())
        indexes.erase(found);
    if (ParticleSystem* system = System(index)) {
        system->Stop();
        system->Clear();
    }
}

void AnimParticleEvent::OnUpdate() {
    const double now = GetWorld().GetTime().realTime;
    if (isScaled) {
        for (int index : indexes) {
            if (ParticleSystem* system = System(index)) {
                system->Simulate(now - lastTime);
                for (ParticleSystem* child : system->GetObject().GetComponentsInChildren<ParticleSystem>()) {
                    // The child search may return the parent system as well, and stepping it again
                    // would run it at double speed.
                    if (child != system)
                        child->Simulate(now - lastTime);
                }
            }
        }
    }
    // Updated even when isScaled is off, so switching it on later doesn't simulate all the time
    // that passed meanwhile.
    lastTime = now;
}

void AnimParticleEvent::StartEmitting(int index) {
    try {
        // Clears the flag on the other instances so that only the latest starter holds it. The
        // loop may reach this instance too, so its own flag is set afterwards.
        for (AnimParticleEvent* other : GetWorld().FindAll<AnimParticleEvent>())
            other->currentlyEmmiting = false;
        isFired = true;
        currentlyEmmiting = true;
        if (ParticleSystem* system = System(index))
            system->Play();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

void AnimParticleEvent::StopEmitting(int index) {
    try {
        // currentlyEmmiting stays as it was, which lets the StartEmitting without an argument
        // resume this instance after a stop.
        isFired = false;
        if (ParticleSystem* system = System(index)) {
            system->Stop();
            system->Clear();
        }
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

void AnimParticleEvent::StartEmitting() {
    // Resumes system 0 only if no other instance has started since this one last did.
    if (currentlyEmmiting)
        StartEmitting(0);
}

void AnimParticleEvent::StopEmitting() {
    if (isFired)
        StopEmitting(0);
}

void AnimParticleEvent::Describe(Schema<AnimParticleEvent>& schema) {
    // The casts below choose the overloads that take an index, since the bare names are ambiguous.
    schema.Field("particles", &AnimParticleEvent::particles)
        .Field("isScaled", &AnimParticleEvent::isScaled)
        .Handler("EmitParticle", &AnimParticleEvent::EmitParticle)
        .Handler("ResetParticle", &AnimParticleEvent::ResetParticle)
        .Handler("StartEmitting",
                 static_cast<void (AnimParticleEvent::*)(int)>(&AnimParticleEvent::StartEmitting))
        .Handler("StopEmitting",
                 static_cast<void (AnimParticleEvent::*)(int)>(&AnimParticleEvent::StopEmitting));
}

// AnimateParticlesWithoutTimeScale -------------------------------------------

void AnimateParticlesWithoutTimeScale::OnCreate() {
    _particleSystem = Ref<ParticleSystem>(GetComponent<ParticleSystem>());
}

// Only arms the effect; the next OnUpdate restarts the system. Taking the time here makes the
// first simulated step cover the gap between this call and that update.
void AnimateParticlesWithoutTimeScale::FireParticles() {
    _lastTime = GetWorld().GetTime().realTime;
    _fired = true;
    _restart = true;
    _durationTime = 0;
}

void AnimateParticlesWithoutTimeScale::OnUpdate() {
    if (!_fired)
        return;
    const Time& time = GetWorld().GetTime();
    ParticleSystem* system = _particleSystem.Get();
    if (system) {
        if (_restart) {
            // Clearing before Play removes particles left from an earlier firing.
            system->Clear();
            system->Play();
        }
        system->Simulate(time.realTime - _lastTime);
    }
    _durationTime += time.deltaTime;
    _lastTime = time.realTime;
    _restart = false;
    // The effect lives only while time is stopped. Once the time scale is not zero, it is disarmed
    // and its particles are removed.
    if (time.timeScale != 0) {
        _fired = false;
        if (system)
            system->Clear();
    }
    if (system && _durationTime > system->duration)
        _fired = false;
}

void AnimateParticlesWithoutTimeScale::Describe(Schema<AnimateParticlesWithoutTimeScale>& schema) {
    schema.Handler("FireParticles", &AnimateParticlesWithoutTimeScale::FireParticles);
}

// TapVisualizer --------------------------------------------------------------

void TapVisualizer::OnUpdate() {
    Animator* pulse = _pulseAnimator.Get();
    InputSystem* input = InputSystem::Find(GetWorld());
    if (!pulse || !input)
        return;
    const double length = Utils::GetAnimationClipDuration(pulse, kPulseState);
    for (const Touch& touch : input->Touches()) {
        if (touch.phase != TouchPhase::Began)
            continue;
        // The pulse animator serves as a template and is never played itself. Each touch that
        // began this frame gets its own copy under this object, so simultaneous taps don't cut
        // each other off.
        Object& copy = GetWorld().CreateObject(pulse->GetObject().Name(), &GetObject());
        Animator* animator = Utils::CopyComponent(pulse, &copy);
        copy.SetWorldPosition(Vec3(touch.position, 0));
        if (animator) {
            animator->SetRealTime(true);
            animator->Play(kPulseState);
        }
        // The delayed call holds a Ref instead of a pointer, because the copy may already be
        // destroyed by the time the clip's length has passed.
        Ref<Object> made(copy);
        Utils::DelayedCall(
            this, length,
            [made] {
                if (Object* object = made.Get())
                    object->GetWorld().Destroy(*object);
            },
            true);
    }
}

void TapVisualizer::Describe(Schema<TapVisualizer>& schema) {
    schema.Field("_pulseAnimator", &TapVisualizer::_pulseAnimator);
}

// RainAnimatorBehaviour ------------------------------------------------------

void RainAnimatorBehaviour::OnStateEnter() {
    Animator* animator = GetComponent<Animator>();
    // A nonzero parameter works as a one-shot request, so entering the state normally does
    // nothing.
    if (!animator || animator->Parameter(kFirstTimeParameter) == 0)
        return;
    // Cleared before playing, so entering the state again finds 0 and returns. The request is used
    // up even when no animation name is set.
    animator->SetBool(kFirstTimeParameter, false);
    if (!firstTimeAnimationName.empty())
        animator->Play(firstTimeAnimationName, kFirstTimeLayer);
}

void RainAnimatorBehaviour::Describe(Schema<RainAnimatorBehaviour>& schema) {
    schema.Field("firstTimeAnimationName", &RainAnimatorBehaviour::firstTimeAnimationName)
        .Handler("OnStateEnter", &RainAnimatorBehaviour::OnStateEnter);
}

}  // namespace nk
