/*
 * Shows changing values on screen: numbers, alpha, clocks, icons, page dots and rows of objects.
 * ValuePresenter runs one tween at a time from dummyValue towards realValue and reports its
 * progress through virtual hooks. The number and alpha presenters also step a SmoothNumber in
 * fixed time and draw from that, so the tween serves their hooks and animations, not their
 * display. The clock instead lets the tween write its timer, and holds its own counting back while
 * it does. The remaining components work on their own and share no state with the presenters.
 */
#include "ui/counters/Presenters.h"

#include "framework/utils/Utils.h"

#include "engine/motion/Animator.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace nk {

namespace {

constexpr float kAlphaPerPercent = 0.01f;
constexpr int kSecondsPerMinute = 60;
constexpr std::string_view kOutState = "product_Out";
constexpr std::string_view kPopInState = "product_popIn";

}  // namespace

// ValuePresenter -------------------------------------------------------------

void ValuePresenter::Replay(Animator* animation) {
    if (!animation)
        return;
    // The name is copied into its own string before Play changes the state it was read from.
    const std::string state(animation->CurrentStateName(0));
    if (!state.empty())
        animation->Play(state, 0, 0.f);
}

void ValuePresenter::SetValue(int value) {
    // The tween is stopped first, as its next update would otherwise write over the dummyValue set
    // below.
    Tween::Stop(_tween);
    _tween = 0;
    realValue = value;
    dummyValue = value;
}

// The sign of `amount` is not tested: the caller picks the animation by picking the method. Calls
// may overlap: with 10 shown, adding 5 aims at 15; if 12 is shown when 3 more are added, the new
// tween runs from 12 to 18 over the full changeDuration.
void ValuePresenter::IncreaseValue(int amount) {
    realValue += amount;
    Replay(increaseAnimation.Get());
    AnimateTo(realValue);
}

void ValuePresenter::DecreaseValue(int amount) {
    realValue -= amount;
    Replay(decreaseAnimation.Get());
    AnimateTo(realValue);
}

void ValuePresenter::AnimateTo(int target) {
    Tween::Stop(_tween);
    // The callbacks hold a Ref and look the presenter up on each call, so a tween that outlives it
    // does nothing.
    Ref<ValuePresenter> self(this);
    _tween = Tween::Value(GetObject(), float(dummyValue), float(target),
                          [self](float value) {
                              if (ValuePresenter* presenter = self.Get())
                                  presenter->AnimationUpdate(value);
                          },
                          {.duration = changeDuration,
                           .ease = Ease::InOutCubic,
                           .time = TimeKind::Scaled,
                           .onStart =
                               [self] {
                                   if (ValuePresenter* presenter = self.Get())
                                       presenter->UpdateStart();
                               },
                           .onComplete =
                               [self] {
                                   if (ValuePresenter* presenter = self.Get())
                                       presenter->UpdateComplete();
                               }});
}

void ValuePresenter::AnimationUpdate(float value) {
    // lround takes halves away from zero: 12.5 gives 13. The field must be set before the hook
    // runs, because ClockPresenter::UpdateValue reads it.
    dummyValue = int(std::lround(value));
    UpdateValue();
}

void ValuePresenter::UpdateComplete() {
    Replay(completeAnimation.Get());
}

void ValuePresenter::Describe(Schema<ValuePresenter>& schema) {
    schema.Field("increaseAnimation", &ValuePresenter::increaseAnimation)
        .Field("decreaseAnimation", &ValuePresenter::decreaseAnimation)
        .Field("completeAnimation", &ValuePresenter::completeAnimation)
        .Field("realValue", &ValuePresenter::realValue)
        .Field("changeDuration", &ValuePresenter::changeDuration)
        .Field("dummyValue", &ValuePresenter::dummyValue);
}

// SmoothNumber ---------------------------------------------------------------

bool SmoothNumber::Step(float dt) {
    // Covers an equal share of the way per step, so the motion is linear. With target 100, shown
    // 0, finish 1 and dt 0.25, shown goes 33.3, 66.7, 100. The fourth step still returns true, and
    // the fifth returns false.
    if (timer < finish && dt > 0) {
        timer += dt;
        const float remaining = finish - timer;
        // With no more than one step left, arrive: the division below would blow up.
        if (remaining <= dt) {
            shown = float(target);
        } else {
            shown += (float(target) - shown) / (remaining / dt);
        }
        return true;
    }
    // At rest the shown value equals the target, and both times go back to 0 so that the next run
    // starts afresh. A dt of 0 or less also lands here and ends a run at once.
    shown = float(target);
    timer = 0;
    finish = 0;
    return false;
}

// NumberPresenter ------------------------------------------------------------

void NumberPresenter::OnStart() {
    // Target and shown value start equal with no time to run, so nothing moves at first. The text
    // stays blank until the first fixed step writes it.
    _number.target = realValue;
    _number.shown = float(realValue);
    if (Text* text = _textComponent.Get())
        text->SetText("");
}

void NumberPresenter::OnFixedStep() {
    // Step is called at rest too, where it keeps shown on the target. The text comes from this
    // number and not from dummyValue.
    _number.Step(float(GetWorld().GetTime().fixedDeltaTime));
    if (Text* text = _textComponent.Get())
        text->SetText(std::to_string(std::lround(_number.shown)));
}

void NumberPresenter::IncNumber(int amount) {
    _number.target += amount;
    // The finish is set, not extended, and the timer keeps its value, so a change during a run
    // does not lengthen it. With changeDuration 2 and 1.5 seconds gone, the new target is reached
    // in the remaining 0.5.
    _number.finish = changeDuration;
    IncreaseValue(amount);
}

void NumberPresenter::DecNumber(int amount) {
    _number.target -= amount;
    _number.finish = changeDuration;
    DecreaseValue(amount);
}

void NumberPresenter::SetNumber(int value) {
    if (value == _number.target)
        return;
    // The difference is taken before the target is overwritten; its sign chooses the animation.
    // From 10 to 4 it is -6, so DecreaseValue gets 6 and realValue falls by the same amount as the
    // target.
    const int difference = value - _number.target;
    _number.target = value;
    _number.finish = changeDuration;
    if (difference > 0)
        IncreaseValue(difference);
    else
        DecreaseValue(-difference);
}

void NumberPresenter::ChangeNumber(int value) {
    if (value == _number.target)
        return;
    _number.finish = changeDuration;
    // Here `value` is both the amount and what is compared with the target. With a target of 10, 3
    // gives 7, 12 gives 22, and 10 changes nothing.
    if (value < _number.target) {
        _number.target -= value;
        DecreaseValue(value);
    } else {
        _number.target += value;
        IncreaseValue(value);
    }
}

void NumberPresenter::Describe(Schema<NumberPresenter>& schema) {
    schema.Field("_textComponent", &NumberPresenter::_textComponent)
        .Handler("IncNumber", &NumberPresenter::IncNumber)
        .Handler("DecNumber", &NumberPresenter::DecNumber)
        .Handler("SetNumber", &NumberPresenter::SetNumber);
}

// AlphaPresenter -------------------------------------------------------------

void AlphaPresenter::OnStart() {
    _number.target = realValue;
    _number.shown = float(realValue);
    _isOn = false;
}

void AlphaPresenter::Changed() {
    // Unlike NumberPresenter, the time adds up: two changes close together with changeDuration 2
    // give a finish of 4. Step clears it when the run ends.
    _number.finish += changeDuration;
    _isOn = true;
}

void AlphaPresenter::AnimStart() {
    Changed();
}

void AlphaPresenter::IncNumber(int amount) {
    _number.target += amount;
    Changed();
    IncreaseValue(amount);
}

void AlphaPresenter::DecNumber(int amount) {
    _number.target -= amount;
    Changed();
    DecreaseValue(amount);
}

void AlphaPresenter::SetNumber(int value) {
    if (value == _number.target)
        return;
    if (value > _number.target)
        IncNumber(value - _number.target);
    else
        DecNumber(_number.target - value);
}

void AlphaPresenter::ChangeNumber(int value) {
    if (value == _number.target)
        return;
    if (value < _number.target)
        DecNumber(value);
    else
        IncNumber(value);
}

void AlphaPresenter::SetRange(int start, int end) {
    // Only the target jumps to `start`; the shown alpha keeps its value and runs from there.
    // SetNumber then sees the difference from start to end and picks the direction by it.
    _number.target = start;
    SetNumber(end);
}

void AlphaPresenter::OnFixedStep() {
    if (!_isOn)
        return;
    const bool moving = _number.Step(float(GetWorld().GetTime().fixedDeltaTime));
    // The colour is written before _isOn is cleared, so the last step still puts the exact target
    // on the image. A shown value of 50 gives alpha 0.5, and the other colour channels stay.
    if (UiImage* image = _imageComponent.Get())
        image->SetColor(image->GetColor().WithAlpha(_number.shown * kAlphaPerPercent));
    if (!moving)
        _isOn = false;
}

void AlphaPresenter::Describe(Schema<AlphaPresenter>& schema) {
    schema.Field("_imageComponent", &AlphaPresenter::_imageComponent);
}

// ClockPresenter -------------------------------------------------------------

std::string ClockPresenter::FormatTimer(int seconds, bool showMinutes) {
    if (!showMinutes)
        return std::to_string(seconds);
    // 125 gives "2:05". There is no hour part, so 3600 gives "60:00".
    return fmt::format("{}:{:02}", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

void ClockPresenter::OnStart() {
    Text* text = GetComponent<Text>();
    // A Text on this object wins over one on a child, and the result replaces whatever
    // _textComponent held before.
    if (!text)
        text = GetObject().GetComponentInChildren<Text>(true);
    _textComponent = Ref<Text>(text);
    if (text)
        text->SetText("");
    if (autoplay)
        StartClock();
}

void ClockPresenter::StartClock() {
    // Starting goes back to the initial time, while ResumeClock goes on from the current one.
    _timer = float(initTimeInSeconds);
    _isOn = true;
}

void ClockPresenter::StopClock() {
    _timer = 0;
    _isOn = false;
}

void ClockPresenter::DecreaseTime(int seconds) {
    // Counting must stop first, or OnFixedStep would change the timer while the tween is writing
    // it. SetValue then seeds the tween with the whole seconds last shown: at 42.7, taking 10 runs
    // from 42 to 32, and the clock goes on from 32.
    _isOn = false;
    ValuePresenter::SetValue(_seconds);
    DecreaseValue(seconds);
}

void ClockPresenter::UpdateValue() {
    _timer = float(dummyValue);
    PresentTimer();
}

void ClockPresenter::UpdateComplete() {
    ValuePresenter::UpdateComplete();
    // The clock runs after the tween whether or not it was running before DecreaseTime.
    _isOn = true;
}

void ClockPresenter::TimerFinished() {
    _isOn = false;
    // The last step usually goes a little below 0, so the timer is set to exactly 0.
    _timer = 0;
}

void ClockPresenter::OnFixedStep() {
    if (_isOn) {
        const float dt = float(GetWorld().GetTime().fixedDeltaTime);
        if (countTimeForward) {
            _timer += dt;
            // A target of 0 means counting up has no limit. Otherwise the overshoot of the last
            // step is cut off and the clock stops on the target.
            if (targetTimeInSeconds != 0 && _timer > float(targetTimeInSeconds)) {
                _timer = float(targetTimeInSeconds);
                _isOn = false;
            }
        } else {
            _timer -= dt;
            if (_timer <= 0)
                TimerFinished();
        }
    }
    // The text is written while paused as well, because SetTimer, IncreaseTime and ResetClock
    // change only _timer.
    PresentTimer();
}

void ClockPresenter::PresentTimer() {
    // The fraction is dropped, so 59.9 shows as 0:59 and a countdown reads 0:00 during its last
    // second.
    _seconds = int(_timer);
    _minutes = _seconds / kSecondsPerMinute;
    _secondsMinusMinutes = _seconds % kSecondsPerMinute;
    if (Text* text = _textComponent.Get())
        text->SetText(FormatTimer(_seconds, showMinutes));
}

void ClockPresenter::Describe(Schema<ClockPresenter>& schema) {
    schema.Field("countTimeForward", &ClockPresenter::countTimeForward)
        .Field("autoplay", &ClockPresenter::autoplay)
        .Field("showMinutes", &ClockPresenter::showMinutes)
        .Field("initTimeInSeconds", &ClockPresenter::initTimeInSeconds)
        .Field("targetTimeInSeconds", &ClockPresenter::targetTimeInSeconds)
        .Handler("StartClock", &ClockPresenter::StartClock)
        .Handler("StopClock", &ClockPresenter::StopClock);
}

// PopIcon --------------------------------------------------------------------

UiImage* PopIcon::GetImage() const {
    return _image.Get();
}

void PopIcon::SetImage(UiImage* image) {
    if (Animator* animator = _animtionController.Get())
        animator->Play(kOutState);
    _image = Ref<UiImage>(image);
}

void PopIcon::PopIn() {
    if (Animator* animator = _animtionController.Get())
        animator->Play(kPopInState);
}

double PopIcon::PopTime() const {
    return Utils::GetAnimationClipDuration(_animtionController.Get(), kOutState);
}

void PopIcon::OnStart() {
    if (Animator* animator = _animtionController.Get())
        animator->Play(kOutState);
}

void PopIcon::Describe(Schema<PopIcon>& schema) {
    schema.Field("_animtionController", &PopIcon::_animtionController).Field("_image", &PopIcon::_image);
}

// DotController --------------------------------------------------------------

void DotController::OnValueChange(int index) {
    // Each dot is set again, so the previous page's dot needs no memory. An index outside the
    // list, such as -1, leaves them all on the default sprite. A missing dot still takes up its
    // index.
    for (size_t i = 0; i < _dots.size(); ++i) {
        if (UiImage* dot = _dots[i].Get())
            dot->SetSprite(int(i) == index ? _selectedSprite : _defaultSprite);
    }
}

void DotController::Describe(Schema<DotController>& schema) {
    schema.Field("_defaultSprite", &DotController::_defaultSprite)
        .Field("_selectedSprite", &DotController::_selectedSprite)
        .Field("_dots", &DotController::_dots)
        .Handler("OnValueChange", &DotController::OnValueChange);
}

// TransformLayout ------------------------------------------------------------

void TransformLayout::Arrange() {
    int slot = 0;
    for (const Ref<Object>& ref : childrenObjects) {
        Object* child = ref.Get();
        if (!child || !child->IsActiveSelf())
            continue;
        // Counting comes after the skip, so a hidden child leaves no gap. With leftBorder 10,
        // spacingX 50 and the second of three children inactive, the first stands at 60 and the
        // third at 110; y and z are kept.
        ++slot;
        Vec3 position = child->LocalPosition();
        position.x = leftBorder + spacingX * float(slot);
        child->SetLocalPosition(position);
    }
}

void TransformLayout::Describe(Schema<TransformLayout>& schema) {
    schema.Field("parentObject", &TransformLayout::parentObject)
        .Field("leftBorder", &TransformLayout::leftBorder)
        .Field("spacingX", &TransformLayout::spacingX)
        .Field("childrenObjects", &TransformLayout::childrenObjects);
}

// MouseEventToTarget ---------------------------------------------------------

template <typename Call>
void MouseEventToTarget::Relay(Call call) {
    Object* receiver = target.Get();
    if (!receiver)
        return;
    // The target must not lead back to this object: this component is a PointerHandler too and
    // would relay to itself without end.
    for (PointerHandler* handler : receiver->GetComponents<PointerHandler>())
        call(*handler);
}

void MouseEventToTarget::OnPointerDown(const PointerEvent& event) {
    Relay([&](PointerHandler& handler) { handler.OnPointerDown(event); });
}

void MouseEventToTarget::OnPointerUp(const PointerEvent& event) {
    Relay([&](PointerHandler& handler) { handler.OnPointerUp(event); });
}

void MouseEventToTarget::OnPointerEnter(const PointerEvent& event) {
    Relay([&](PointerHandler& handler) { handler.OnPointerEnter(event); });
}

void MouseEventToTarget::OnPointerExit(const PointerEvent& event) {
    Relay([&](PointerHandler& handler) { handler.OnPointerExit(event); });
}

void MouseEventToTarget::Describe(Schema<MouseEventToTarget>& schema) {
    schema.Field("target", &MouseEventToTarget::target);
}

// ProgressBarController ------------------------------------------------------

void ProgressBarController::Describe(Schema<ProgressBarController>& schema) {
    schema.Field("_fillTime", &ProgressBarController::_fillTime)
        .Field("forceSpritesOn", &ProgressBarController::forceSpritesOn)
        .Field("disableColliderOnEnd", &ProgressBarController::disableColliderOnEnd);
}

}  // namespace nk
