#pragma once

#include "actors/actions/EventTable.h"
#include "engine/base/Math.h"
#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Animator;
class BoxCollider2D;
class HiddenObjectsManager;
class SpriteRenderer;
template <typename T>
class Schema;

/// Something a level hides in its scene for the player to find. It takes no taps until
/// the level's side objective starts (or at once when it starts during Gameplay). A tap
/// raises the hidden-object event that the objective counts, switches the collider off,
/// and the object swells and shrinks back; then its manager collects it, or without a
/// manager it is switched off. Pointing at it highlights it. A tap while the game stands
/// still is ignored.
class HiddenObject : public Component, public PointerHandler {
public:
    static constexpr std::string_view kTapSound = "OnMouseUp";
    static constexpr std::string_view kEventKey = "hidden_object";
    static constexpr float kSwell = 1.2f;
    static constexpr double kSwellSeconds = 0.2;

    static void Describe(Schema<HiddenObject>& schema);

    /// The manager that showed it, or none.
    Ref<HiddenObjectsManager> hoManager;

    /// Makes the object tappable.
    void EnableCollider();
    bool IsTappable() const;

    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    /// The tap; see the class comment.
    virtual void Tap();

protected:
    void OnStart() override;
    /// Ends the swell: collected by the manager, or switched off.
    void OnTweenComplete();
    void SetHighlight(bool highlighted);

    Ref<SpriteRenderer> _spriteRenderer;
    /// The scale the object had when it started; the swell returns to it.
    Vec2 _restScale{1};
    bool _started = false;
};

/// A hiding object of hide-and-seek: switched off in its place until its manager shows
/// it, when it peeks out (the show state that fits the way its place's node faces) for
/// a few seconds. Caught while out, it counts as a find and stays hidden; with `destroy`
/// it is removed half a second later.
class HidingObject : public HiddenObject {
public:
    static constexpr std::string_view kHideSuffix = "_hide";
    static constexpr double kHideSeconds = 0.4;
    static constexpr double kDestroySeconds = 0.5;

    static void Describe(Schema<HidingObject>& schema);

    /// The show state chosen for its place.
    std::string animation;
    Ref<Animator> animator;
    std::string animationN;
    std::string animationS;
    std::string animationEW;
    std::string _spawnSound;
    std::string _catchSound;
    bool destroy = false;
    bool isHiding = false;

    /// Switches it on, ready to be caught, and plays its show state and sound.
    void Show();
    /// Hides it: at once, or after its hide state has played. Nothing when hiding.
    void Hide(bool withAnimations);
    /// The show state for a node facing `direction` ("n", "e", "s" or "w").
    std::string AnimationFor(std::string_view direction) const;
    /// Caught, and to be removed for it.
    bool IsGone() const { return destroy && _caught; }

    /// The hidden-object tap, then the catch. A tap while the game stands still is
    /// ignored whole.
    void Tap() override;

protected:
    void OnStart() override;

private:
    void SetUp();

    bool _setUp = false;
    bool _caught = false;
    TimerId _hideTimer = 0;
};

/// Makes the hidden objects among its active children tappable together, on a call
/// from the scene.
class HiddenObjectsContainer : public Component {
public:
    static void Describe(Schema<HiddenObjectsContainer>& schema);

    std::vector<Ref<BoxCollider2D>> childrenColiders;

    void EnableHiddenObjects();

protected:
    void OnStart() override;
};

/// Feeds the hidden objects below it into the level one at a time: all are switched off
/// when it starts; `_startDelay` seconds after Gameplay began the first one shows, and
/// another every `_minTime` to `_maxTime` seconds, each at most once, until all have.
class HiddenObjectsManager : public Component {
public:
    static void Describe(Schema<HiddenObjectsManager>& schema);

    float _startDelay = 15;
    float _minTime = 5;
    float _maxTime = 10;
    /// Seconds to the next one.
    float _deltaTime = 0;

    bool SpawningContinously() const { return _spawningContinously; }
    void SetSpawningContinously(bool spawning) { _spawningContinously = spawning; }
    /// Shows one object of the pool, drawn at random; nothing when it is empty.
    void SpawnOne();
    /// Switches off a shown object that was found; nothing for one it did not show.
    void Collect(HiddenObject& hidden);

    size_t PoolSize() const { return _hiddenObjects.size(); }
    size_t ShownCount() const { return _spawnObjects.size(); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    std::vector<Ref<HiddenObject>> _hiddenObjects;
    std::vector<Ref<HiddenObject>> _spawnObjects;
    bool _spawningContinously = false;
    bool _isInit = false;
};

/// Hide-and-seek: of the hiding objects below it one at a time peeks out for `showTime`
/// seconds, every `minInterval` to `maxInterval` seconds, never the same one twice in a
/// row while another is left. Caught or destroyed objects are passed over; with none
/// left nothing shows. It removes itself when the Outro starts.
class HideNSeekManager : public Component {
public:
    static constexpr double kNever = 1e9;

    static void Describe(Schema<HideNSeekManager>& schema);

    float showTime = 5;
    float minInterval = 10;
    float maxInterval = 20;
    bool started = false;
    /// Times on the game clock.
    double nextShow = kNever;
    double nextHide = kNever;
    /// The object shown last.
    int rand = 0;

    /// Shows a hiding object other than the last one, when there is one to show.
    void ShowRandom();
    const std::vector<Ref<HidingObject>>& Objects() const { return _objects; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void TimelineStarted(Component* sender, const EventTable& args);
    double Now() const;
    double NextInterval();

    std::vector<Ref<HidingObject>> _objects;
};

}  // namespace nk
