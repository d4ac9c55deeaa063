#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

#include <memory>
#include <string>
#include <vector>

namespace nk {

class Action;
class Animator;
class Character;
class ParticleSystem;
class SpriteRenderer;

/// The brawl cloud over a tavern table: while a brawl runs it shows one of its
/// children at a time, a new one every `_interval` seconds, popping it in from zero
/// size. The child just hidden goes to the end of the list and the last entry is never
/// picked while two or more remain, so with three or more children the cloud repeats
/// neither of the last two, and two children alternate.
class BrawlAnim final : public Component {
public:
    float _interval = 0.6f;

    void Begin() { _isStarted = true; }
    /// Stops and hides the child shown; the interval counter stays where it stands.
    void End();
    bool IsStarted() const { return _isStarted; }
    Object* Current() const { return _current.Get(); }
    /// The index drawn among `count` children: 0 .. count - 2, or 0 for one child.
    static int PickIndex(int count, int draw);

    static void Describe(Schema<BrawlAnim>& schema);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show();

    std::vector<Ref<Object>> _objects;
    bool _isStarted = false;
    float _internalCounter = 0;
    Ref<Object> _current;
};

enum class AnimationType : int { AnimationSwap = 0, SpriteSwap = 1, SRSwap = 2, Indexed = 3 };
template <>
struct EnumNames<AnimationType> {
    static constexpr std::pair<std::string_view, AnimationType> values[] = {
        {"AnimationSwap", AnimationType::AnimationSwap},
        {"SpriteSwap", AnimationType::SpriteSwap},
        {"SRSwap", AnimationType::SRSwap},
        {"Indexed", AnimationType::Indexed}};
};

/// A scene object that swaps what it shows when an animation or UI event triggers it:
/// two animator states, two sprites, two renderers, or a row of indexed states
/// ("door_1", or "door_1_2" for the move from 1 to 2 when chained).
class AnimatedObject final : public Component {
public:
    AnimationType _animationType = AnimationType::AnimationSwap;
    Ref<SpriteRenderer> startSR, stopSR;
    Ref<SpriteRenderer> tarrgetSprite;
    SpriteRef startSprite, stopSprite;
    Ref<Animator> animator;
    std::string startAnimation, stopAnimation;
    int startIndex = 0, endIndex = 0;
    bool isChained = false;
    int currentIndex = 0;
    int requiredParam = 0;

    AnimationType GetAnimationType() const { return _animationType; }
    void SetAnimationType(AnimationType type) { _animationType = type; }
    bool IsSwaped() const { return _isSwaped; }

    void Trigger(int param);
    /// Undoes a swap while swapped; nothing for indexed objects.
    void Restore(int param);

    static void Describe(Schema<AnimatedObject>& schema);

private:
    void Swap(int param);
    void PlayState(const std::string& state);

    bool _isSwaped = false;
};

/// One possible tap reaction: a chance in percent, a sound id and an emote.
struct AnimateAndSoundOnClickStruct {
    int chance = 0;
    std::string soundClip;
    std::string animationClip;

    static void Describe(Schema<AnimateAndSoundOnClickStruct>& schema);
};

/// Makes a character react to a tap with an emote and a sound drawn from `args` by
/// chance, for half a second; a reaction is busy for 0.7 s of game time. A list whose
/// chances don't add up to 100, or with an entry that has neither sound nor emote, is
/// ignored. Sits on a child of the character, beside a click collider.
class AnimateAndSoundOnClick final : public Component, public PointerHandler {
public:
    std::vector<AnimateAndSoundOnClickStruct> args;

    /// The entry a draw of 1..100 chooses: the first at which the running sum of
    /// chances reaches the draw; -1 when none does.
    static int Choose(const std::vector<AnimateAndSoundOnClickStruct>& entries, int draw);
    /// Whether the list can be used: every entry has a sound or an emote, chances total 100.
    static bool IsUsable(const std::vector<AnimateAndSoundOnClickStruct>& entries);
    bool IsBusy() const { return _busy; }

    void OnPointerUp(const PointerEvent& event) override;

    static void Describe(Schema<AnimateAndSoundOnClick>& schema);

protected:
    void OnStart() override;

private:
    void React(int draw);
    void EndReaction();

    bool _busy = false;
    bool _hadAction = false;
    std::string _emot;
    Ref<Animator> _animator;
    Ref<Character> _character;
    Ref<Character> _leader;
    Ref<Action> _currentAction;
};

/// Called by an animation event at the end of a station clip: plays another state of
/// the station's animator, but only during Gameplay and while the station's current
/// state is not a movie-set state that owns its animation.
class AnimEndEvent final : public Component {
public:
    Ref<Animator> _animator;
    Ref<Object> _usable;

    void ChangeAnimByCondition(const std::string& stateName);

    static void Describe(Schema<AnimEndEvent>& schema);
};

/// Particle systems of menu scenery that keep moving while the game is paused, and
/// that stop while a bonus room is open: opening one stops every fired emitter,
/// closing it restarts the emitter started last.
class AnimParticleEvent final : public Component {
public:
    std::vector<Ref<ParticleSystem>> particles;
    bool isScaled = true;
    std::vector<int> indexes;
    double lastTime = 0;
    bool isFired = false;
    bool currentlyEmmiting = false;

    void EmitParticle(int index);
    void ResetParticle(int index);
    void StartEmitting(int index);
    void StopEmitting(int index);
    /// The bonus rooms' handlers: restart system 0 if this was the last emitter started,
    /// and stop it if it is fired.
    void StartEmitting();
    void StopEmitting();

    static void Describe(Schema<AnimParticleEvent>& schema);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    ParticleSystem* System(int index) const;
};

/// A particle burst that plays on real time while the game is paused: fired, it keeps
/// animating until the game runs again, then its particles vanish at once.
class AnimateParticlesWithoutTimeScale final : public Component {
public:
    void FireParticles();
    bool IsFired() const { return _fired; }

    static void Describe(Schema<AnimateParticlesWithoutTimeScale>& schema);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    double _lastTime = 0;
    double _durationTime = 0;
    Ref<ParticleSystem> _particleSystem;
    bool _fired = false;
    bool _restart = false;
};

/// Shows a pulse where each touch begins: a copy of `_pulseAnimator`'s object at the
/// touch, playing "Pulse", removed after that clip's length of real time.
class TapVisualizer final : public Component {
public:
    Ref<Animator> _pulseAnimator;

    static void Describe(Schema<TapVisualizer>& schema);

protected:
    void OnUpdate() override;
};

/// Plays a first-time animation on layer 1 when its animator state is entered while the
/// animator's bool "firstTime" is set, and clears the flag. The state names the handler
/// "OnStateEnter" as its entry handler.
class RainAnimatorBehaviour final : public Component {
public:
    std::string firstTimeAnimationName;

    void OnStateEnter();

    static void Describe(Schema<RainAnimatorBehaviour>& schema);
};

/// Kept for scenes that carry it; does nothing.
class IncrementRenderQueue final : public Component {};

}  // namespace nk
