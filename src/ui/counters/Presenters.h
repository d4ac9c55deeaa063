#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/motion/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

#include <string>
#include <vector>

namespace nk {

class Animator;
class Text;
class UiImage;

/// A number that changes smoothly: the target moves at once and the shown value
/// follows it over `changeDuration` seconds of game time (ease in and out), playing an
/// increase, decrease or completion animation when one is set (each replays its
/// animator's current state from the start).
class ValuePresenter : public Component {
public:
    Ref<Animator> increaseAnimation;
    Ref<Animator> decreaseAnimation;
    Ref<Animator> completeAnimation;
    int realValue = 0;
    float changeDuration = 2;
    int dummyValue = 0;

    /// Target and shown value become `value` at once.
    void SetValue(int value);
    void IncreaseValue(int amount);
    void DecreaseValue(int amount);
    int GetUpdatedValue() const { return dummyValue; }

    virtual void UpdateStart() {}
    virtual void UpdateComplete();
    virtual void UpdateValue() {}

    static void Describe(Schema<ValuePresenter>& schema);

protected:
    /// Tweens the shown value from where it is to the target.
    void AnimateTo(int target);
    void AnimationUpdate(float value);
    static void Replay(Animator* animation);

    TweenId _tween = 0;
};

/// Moves a shown float towards a target, arriving when the timer reaches the finish
/// time; the step that has no more than one frame left takes the target itself.
struct SmoothNumber {
    int target = 0;
    float shown = 0;
    float timer = 0;
    float finish = 0;

    /// One fixed step of `dt` seconds; true while it is still moving.
    bool Step(float dt);
};

/// A number text that runs smoothly to each new target.
class NumberPresenter final : public ValuePresenter {
public:
    Ref<Text> _textComponent;

    void IncNumber(int amount);
    void DecNumber(int amount);
    void SetNumber(int value);
    /// Adds `value` to the target, or takes it away when it is below the target.
    void ChangeNumber(int value);
    int GetNumber() const { return _number.target; }
    float Shown() const { return _number.shown; }
    void AnimStart() { _number.finish = changeDuration; }

    static void Describe(Schema<NumberPresenter>& schema);

protected:
    void OnStart() override;
    void OnFixedStep() override;

private:
    SmoothNumber _number;
};

/// An image whose alpha (shown value / 100) runs smoothly to each new target.
class AlphaPresenter final : public ValuePresenter {
public:
    Ref<UiImage> _imageComponent;

    void IncNumber(int amount);
    void DecNumber(int amount);
    void SetNumber(int value);
    void ChangeNumber(int value);
    /// Target `start`, then a run to `end`.
    void SetRange(int start, int end);
    int GetNumber() const { return _number.target; }
    float Shown() const { return _number.shown; }
    bool IsOn() const { return _isOn; }
    void AnimStart();

    static void Describe(Schema<AlphaPresenter>& schema);

protected:
    void OnStart() override;
    void OnFixedStep() override;

private:
    void Changed();

    SmoothNumber _number;
    bool _isOn = false;
};

/// A running clock text, counting up to a target or down to 0, shown as "m:ss" or as
/// whole seconds.
class ClockPresenter final : public ValuePresenter {
public:
    bool countTimeForward = false;
    bool autoplay = false;
    bool showMinutes = true;
    int initTimeInSeconds = 0;
    int targetTimeInSeconds = 0;
    Ref<Text> _textComponent;

    void StartClock();
    void PauseClock() { _isOn = false; }
    void ResumeClock() { _isOn = true; }
    void StopClock();
    void ResetClock() { _timer = 0; }
    void IncreaseTime(int seconds) { _timer += float(seconds); }
    /// Stops, runs the shown time down by `seconds` through the presenter's tween, then runs again.
    void DecreaseTime(int seconds);
    float GetTimer() const { return _timer; }
    void SetTimer(int seconds) { _timer = float(seconds); }
    bool IsPlaying() const { return _isOn; }

    void UpdateComplete() override;
    void UpdateValue() override;
    /// The text of a time: "m:ss" with minutes, else the whole seconds.
    static std::string FormatTimer(int seconds, bool showMinutes);

    static void Describe(Schema<ClockPresenter>& schema);

protected:
    void OnStart() override;
    void OnFixedStep() override;

private:
    void PresentTimer();
    void TimerFinished();

    float _timer = 0;
    bool _isOn = false;
    int _seconds = 0;
    int _minutes = 0;
    int _secondsMinusMinutes = 0;
};

/// The pop-in product icon of the level-complete window.
class PopIcon final : public Component {
public:
    Ref<Animator> _animtionController;
    Ref<UiImage> _image;

    UiImage* GetImage() const;
    /// Plays "product_Out" and keeps the image.
    void SetImage(UiImage* image);
    void PopIn();
    /// Seconds of the clip "product_Out".
    double PopTime() const;

    static void Describe(Schema<PopIcon>& schema);

protected:
    void OnStart() override;
};

/// Page dots: the dot of the current page shows the selected sprite.
class DotController final : public Component {
public:
    SpriteRef _defaultSprite;
    SpriteRef _selectedSprite;
    std::vector<Ref<UiImage>> _dots;

    void OnValueChange(int index);

    static void Describe(Schema<DotController>& schema);
};

/// A row of objects: the active ones of `childrenObjects`, counted from 1 in list
/// order, stand at x = leftBorder + spacingX * k; inactive ones take no place.
class TransformLayout final : public Component {
public:
    Ref<Object> parentObject;
    float leftBorder = 0;
    float spacingX = 0;
    std::vector<Ref<Object>> childrenObjects;

    void Arrange();

    static void Describe(Schema<TransformLayout>& schema);

protected:
    void OnUpdate() override { Arrange(); }
};

/// Passes the pointer's press, release, enter and exit on this object on to the
/// components of `target`.
class MouseEventToTarget final : public Component, public PointerHandler {
public:
    Ref<Object> target;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

    static void Describe(Schema<MouseEventToTarget>& schema);

private:
    template <typename Call>
    void Relay(Call call);
};

/// The settings of a station's working bar, read by its working state.
class ProgressBarController final : public Component {
public:
    float _fillTime = 5;
    bool forceSpritesOn = false;
    bool disableColliderOnEnd = true;

    float FillTime() const { return _fillTime; }
    void SetFillTime(float seconds) { _fillTime = seconds; }

    static void Describe(Schema<ProgressBarController>& schema);
};

}  // namespace nk
