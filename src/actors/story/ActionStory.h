#pragma once

#include "actors/actions/Action.h"

#include "engine/base/Math.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Handle.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class SpriteRenderer;

/// One beat of a scripted scene. The level's timeline stands still from the moment the
/// beat is created until it completes, so the following entries wait for it. The actor
/// walks to its target, then says the lines of "#text" (cut at every "|", a "STORY_" key
/// translated first) one after another; the player taps (pointer, touch or Space) to go
/// on, and the tap after the last line serves the beat, which lets the timeline run again.
///
/// Taps count from 0.2 s after the fire and 0.2 s after each accepted tap, never while the
/// game is paused, and never while the next line is still on its way (0.5 s of game time
/// after the tap closed the previous one). The tap-to-continue prompt shows 3 s after the
/// beat was created or after the last accepted tap.
///
/// The base timer still runs once fired: a beat that waits for taps needs a long
/// "#duration" or a non-empty "#usessatisfaction".
///
/// A beat whose object is destroyed from outside ends without completing and does not
/// let the timeline go on; whoever destroys it (a fade, a location change, the skip) owns
/// the timeline then.
class ActionStory : public Action {
public:
    static constexpr float kSkipCooldown = 0.2f;  // seconds before a tap counts
    static constexpr float kTapPromptDelay = 3;   // seconds before the prompt shows
    static constexpr double kTapDelay = 0.1;      // real seconds from a tap to its effect
    static constexpr double kLineGap = 0.5;       // game seconds between two lines
    static constexpr std::string_view kSound = "SpeechBubbleStory";
    static constexpr std::string_view kTextKeyPrefix = "STORY_";

    static void Describe(Schema<ActionStory>& schema);

    /// The lines of a story text: empty text gives none; otherwise the pieces between the
    /// "|" marks, empty pieces included.
    static std::vector<std::string> SplitLines(std::string_view text);

    void OnComplete() override;
    /// The base start, then the timeline stops, unless the beat already ended (or was
    /// handed to another action by its state machine) within that start.
    void Init(const ActionData& data) override;
    void Fire() override;

    /// Shows the next line; false when none is left. A line after the first arrives
    /// kLineGap later, and taps are ignored until it has.
    bool TryShowBubble();
    /// Whether a touch began in this frame.
    bool IsTouch() const;
    /// Runs DelayedSkip kTapDelay seconds of real time later.
    void ClickHandler();
    /// Shows the next line or, when none is left, serves the beat. Nothing while paused
    /// or while a line is still on its way.
    void DelayedSkip();

    /// Lines not shown yet; empty when the text was empty.
    size_t LinesLeft() const { return _queue ? _queue->size() : 0; }
    bool IsLinePending() const { return _linePending; }
    bool IsTapPromptShown() const { return _tapCDelapsed; }

protected:
    /// Whether taps end this beat; a camera pan can't be tapped through.
    virtual bool AcceptsTaps() const { return true; }
    /// The tap, the prompt and the base timer, in that order.
    void OnUpdate() override;
    /// Removes the waypoint and lets go of the patience component. Closes no bubble and
    /// raises no event.
    void OnDestroy() override;
    /// The story part of Init, for classes that add to the start.
    void StoryInit(const ActionData& data);
    void ShowLine();

    float _skipCooldown = kSkipCooldown;
    float _tapCD = kTapPromptDelay;
    bool _tapCDelapsed = false;
    std::optional<std::deque<std::string>> _queue;
    bool _firstBubble = true;
    bool _linePending = false;
    bool _skipPending = false;
};

/// Walks the actor off (to "#target") without a line; the timeline goes on as soon as it
/// arrives.
class ActionLeaveStory : public ActionStory {
public:
    static void Describe(Schema<ActionLeaveStory>& schema);
    void Init(const ActionData& data) override;
    void Fire() override;
};

/// A camera pan: the object "CameraContainer" moves to the object "#target" names in
/// "#duration" seconds of game time (ease in and out), and the beat is served when the
/// move ends, whichever object carries it. "#duration" "0" serves it one frame after the
/// fire. Taps never end it.
class ActionCamera : public ActionStory {
public:
    static constexpr std::string_view kContainerName = "CameraContainer";

    static void Describe(Schema<ActionCamera>& schema);

    Ref<Object> container;

    void Init(const ActionData& data) override;
    void Fire() override;

    /// Ends every camera pan of the world at once, its move stopped where it is; no
    /// completion, so the timeline is left to the caller. Returns how many went.
    static int RemoveAll(World& world);
    bool IsPanning() const;

protected:
    bool AcceptsTaps() const override { return false; }
    void OnDestroy() override;

private:
    TweenId _tween = 0;
    bool _served = false;
};

/// A figure that fades in or out. An id with "stationary" fades where it stands over
/// "#duration"; otherwise the figure fades in step with its walk. An id ending in "in"
/// (any case) shows a standing figure or hides a walking one; any other id does the
/// reverse, and a standing figure that fades out is removed at the completion.
class ActionGhost : public ActionStory {
public:
    static void Describe(Schema<ActionGhost>& schema);

    void OnComplete() override;
    void Init(const ActionData& data) override;
    void Fire() override;
    /// The fade of a standing figure over `time` seconds.
    Routine Fade(float time);

    bool FadeIn() const { return _fadeIn; }
    bool Stationary() const { return _stationary; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

    bool _fadeIn = false;
    bool _stationary = false;
    Ref<Object> _target;
    std::vector<Ref<SpriteRenderer>> _spriteRenderer;
    Vec3 _startPoint{0};
    float _distance = 0;
    std::string _moveSpeed;

private:
    void SetAlpha(float alpha);
};

/// A flashback in sepia. The child "Sprite" of the object "#actor" names goes to the
/// layer "TransparentFX" and the shared sepia look fills in over "#duration"; the next
/// flashback action on the same figure drains it and puts the sprite back on "Default".
/// A beat that goes before its fill has run applies the end of it at once.
class ActionRetrospect : public ActionStory {
public:
    static constexpr std::string_view kFlashbackLayer = "TransparentFX";
    static constexpr std::string_view kDefaultLayer = "Default";
    static constexpr float kFillEmpty = -0.1f;
    static constexpr float kFillFull = 1;

    static void Describe(Schema<ActionRetrospect>& schema);

    Ref<Object> effectCamera;
    Ref<Object> excludeCamera;
    Ref<Object> character;

    void Fire() override;
    /// Sets the sepia look's fill.
    void UpdateSepia(float fill);
    /// Puts the flashback sprite back on the default layer.
    void OnEndRetrospect();

protected:
    void OnDestroy() override;

private:
    /// Applies the end of a fill that has not run out.
    void FinishTween();

    TweenId _tween = 0;
    float _endFill = 0;
    bool _endsFlashback = false;
};

/// Hides the object "#item" names while the actor plays an animation that includes it.
/// An id ending "Show" (exact case) shows it again "#duration" real seconds later and then
/// completes; any other id waits for taps and removes the object at the completion.
class ActionMergedAnimation : public ActionStory {
public:
    static constexpr std::string_view kShowSuffix = "Show";

    static void Describe(Schema<ActionMergedAnimation>& schema);

    Ref<Object> actor;
    std::vector<Ref<SpriteRenderer>> sr;
    bool showHiddenAtEnd = false;

    void OnComplete() override;
    void Fire() override;

protected:
    void OnUpdate() override;
};

/// Says its lines, then makes the scene's fake collectible tappable; the collectible's
/// tap completes the beat. Taps on the screen, the prompt and the timer do nothing here.
///
/// The fake collectible is the object "FakeCollectible"; its components hear the
/// handler "EnableCollider", and its tap calls OnComplete of FindInScene.
class ActionFakeMouse : public ActionStory {
public:
    static constexpr std::string_view kCollectibleName = "FakeCollectible";

    static void Describe(Schema<ActionFakeMouse>& schema);

    void Fire() override;
    /// The first live fake-mouse beat of the world, or null.
    static ActionFakeMouse* FindInScene(const World& world);

protected:
    void OnUpdate() override {}
};

}  // namespace nk
