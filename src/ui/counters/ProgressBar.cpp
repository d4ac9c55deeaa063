/*
 * Draws a bar that fills through a list of thresholds, with a marker point at each inner one, and
 * flies coins onto its fill. Setting a value directly places the fill at once and completes at
 * most one waiting point. The animated form cuts the way into parts at the thresholds and runs one
 * real-time tween per part; the end of one starts the next, and the last raises the filled event.
 * The thresholds must ascend, since the searches and interpolations depend on it. Points may be
 * fewer than thresholds, and the bar's end stands in for a missing one.
 */
#include "ui/counters/ProgressBar.h"

#include "engine/motion/Animator.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace nk {

namespace {

std::string FloatText(float value) {
    // Gives the shortest text that reads back as the same float: 0.1f becomes "0.1", where
    // std::to_string would give "0.100000".
    return fmt::format("{}", value);
}

}  // namespace

// ProgressBarPoint -----------------------------------------------------------

void ProgressBarPoint::SetValue(float value) {
    if (Text* text = valueText.Get())
        text->SetText(FloatText(value));
}

void ProgressBarPoint::ShowComplete(bool noReset) {
    // The flag works both ways: true marks the point as complete, false clears the mark, the image
    // and, when colouring is on, the text colour.
    _isCompleted = noReset;
    if (UiImage* image = completedImage.Get())
        image->SetEnabled(noReset);
    if (colorTextOnComplete) {
        if (Text* text = valueText.Get())
            text->SetColor(noReset ? completedColor : baseColor);
    }
}

void ProgressBarPoint::Describe(Schema<ProgressBarPoint>& schema) {
    schema.Field("valueText", &ProgressBarPoint::valueText)
        .Field("completedImage", &ProgressBarPoint::completedImage)
        .Field("colorTextOnComplete", &ProgressBarPoint::colorTextOnComplete)
        .Field("baseColor", &ProgressBarPoint::baseColor)
        .Field("completedColor", &ProgressBarPoint::completedColor)
        .Field("_isCompleted", &ProgressBarPoint::_isCompleted);
}

// ProgressBarIcon ------------------------------------------------------------

void ProgressBarIcon::Show() {
    for (ProgressBarIcon* icon = this; icon; icon = icon->connectedIcon.Get()) {
        // The base version is named on purpose: the icon's own ShowComplete would play the pop
        // animation and follow the links by itself.
        icon->ProgressBarPoint::ShowComplete(true);
        if (Animator* target = icon->animator.Get(); target && !icon->inAnimation.empty())
            target->Play(icon->inAnimation);
        // Ends a ring of icons after one round: A linked to B linked to A plays each once. Only a
        // link back to the starting icon is recognised, so a ring must include that icon.
        if (icon->connectedIcon.Get() == this)
            break;
    }
}

void ProgressBarIcon::Hide() {
    for (ProgressBarIcon* icon = this; icon; icon = icon->connectedIcon.Get()) {
        // As in Show, the base version clears the mark without a pop animation, and the loop
        // follows the links.
        icon->ProgressBarPoint::ShowComplete(false);
        if (Animator* target = icon->animator.Get(); target && !icon->outAnimation.empty())
            target->Play(icon->outAnimation);
        if (icon->connectedIcon.Get() == this)
            break;
    }
}

void ProgressBarIcon::ShowComplete(bool noReset) {
    ProgressBarPoint::ShowComplete(noReset);
    if (Animator* target = animator.Get(); target && !popAnimation.empty())
        target->Play(popAnimation);
    if (ProgressBarIcon* next = connectedIcon.Get(); next && next != this)
        next->ShowComplete(true);
}

void ProgressBarIcon::Describe(Schema<ProgressBarIcon>& schema) {
    schema.Field("connectedIcon", &ProgressBarIcon::connectedIcon)
        .Field("animator", &ProgressBarIcon::animator)
        .Field("inAnimation", &ProgressBarIcon::inAnimation)
        .Field("outAnimation", &ProgressBarIcon::outAnimation)
        .Field("popAnimation", &ProgressBarIcon::popAnimation);
}

// ProgressBar ----------------------------------------------------------------

void ProgressBar::OnStart() {
    // The direction must be known before SetValue, because Length and PlaceFill read it. A square
    // bar counts as horizontal.
    if (auto* rect = GetComponent<RectTransform>())
        _vertical = rect->Size().y > rect->Size().x;
    SetValue(0.f);
}

void ProgressBar::OnRectResized() {
    if (auto* rect = GetComponent<RectTransform>())
        _vertical = rect->Size().y > rect->Size().x;
    // The list is passed by value, so the member is copied before it is assigned again; the call
    // rewrites the labels of the points.
    SetRanges(Ranges);
}

void ProgressBar::SetRanges(std::vector<float> ranges) {
    Ranges = std::move(ranges);
    // The last threshold is the bar's end and gets no label: with 10, 20, 30 the first two points
    // show 10 and 20. Writing the test as i + 1 also keeps an empty list from wrapping below zero.
    for (size_t i = 0; i + 1 < Ranges.size(); ++i) {
        if (i < Points.size()) {
            if (ProgressBarPoint* point = Points[i].Get())
                point->SetValue(Ranges[i]);
        }
    }
}

float ProgressBar::Length() const {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return 0;
    return _vertical ? rect->Size().y : rect->Size().x;
}

std::optional<float> ProgressBar::PointOffset(int index) const {
    if (index < 0 || size_t(index) >= Points.size())
        return std::nullopt;
    const ProgressBarPoint* point = Points[size_t(index)].Get();
    const auto* rect = GetComponent<RectTransform>();
    if (!point || !rect)
        return std::nullopt;
    // The point may sit under another parent, so its world position is brought into the bar's
    // space and measured from the rect's near edge. With an edge at -100 and a point at 20, the
    // offset is 120.
    const Vec2 local = GetObject().WorldToLocal(Vec2(point->GetObject().WorldPosition()));
    const Rect own = rect->LocalRect();
    return _vertical ? local.y - own.y : local.x - own.x;
}

int ProgressBar::ReachedCount(float value) const {
    int count = 0;
    for (int i = 0; i <= LastIndex(); ++i) {
        // Counts thresholds reached, capped at the last index so that the result can also index
        // Ranges. With 10, 20, 30: 5 gives 0, 10 gives 1, 25 gives 2, and 30 gives 2 as well.
        if (value >= Ranges[size_t(i)])
            count = std::min(i + 1, LastIndex());
    }
    return count;
}

float ProgressBar::Location(float value) const {
    const float length = Length();
    int reached = -1;
    for (int i = 0; i <= LastIndex(); ++i) {
        if (value >= Ranges[size_t(i)])
            reached = i;
    }
    const int next = reached + 1;
    // The value lies between the last point reached and the next one; a missing point counts as
    // the bar's end. With length 300, thresholds 10, 20, 30 and points at 100 and 200, a value of
    // 15 gives 150.
    float start = reached < 0 ? 0.f : PointOffset(reached).value_or(length);
    float end = PointOffset(next).value_or(length);
    if (!_vertical) {
        if (start < 0)
            start += length;
        if (end < 0)
            end += length;
    }
    // Without thresholds the answer is 0 for each value, so the animated fill sees no added length
    // and uses the whole UpdateDelay.
    if (Ranges.empty())
        return start;
    const float from = reached < 0 ? 0.f : Ranges[size_t(reached)];
    const float to = Ranges[size_t(std::min(next, LastIndex()))];
    // Past the last threshold `to` falls back to the same threshold as `from`; returning here
    // avoids a division by zero.
    if (from == to || start == end)
        return start;
    return start + (value - from) / (to - from) * (end - start);
}

void ProgressBar::PlaceFill(float position) {
    UiImage* fill = Fill.Get();
    RectTransform* rect = fill ? fill->GetRect() : nullptr;
    if (!rect)
        return;
    Vec2 offset = rect->OffsetMax();
    // The offset is 0 for a full bar and negative before that: at length 300, position 120 gives
    // -180. The other axis keeps its offset.
    const float far = -(Length() - position);
    (_vertical ? offset.y : offset.x) = far;
    rect->SetOffsetMax(offset);
}

void ProgressBar::SetValue(float value) {
    // A negative value is ignored: text, fill and points stay as they are.
    if (value < 0)
        return;
    _value = value;
    if (Text* text = AmountText.Get())
        text->SetText(AmountTextRounded ? std::to_string(int(value)) : FloatText(value));
    // Without thresholds the value is a plain fraction of the length, capped at 1, and there are
    // no points to complete.
    if (Ranges.empty()) {
        _value = std::min(value, 1.f);
        PlaceFill(_value * Length());
        return;
    }
    // The cap applies to the fill alone; _value keeps the full amount for CompletePoints.
    const float shown = std::min(value, Ranges.back());
    int segment = LastIndex();
    for (int i = 0; i <= LastIndex(); ++i) {
        // A value equal to a threshold belongs to the segment ending there. With thresholds 10,
        // 20, 30, points at 100 and 200 and length 300, 25 falls in the third segment at fraction
        // 0.5, so the fill ends at 250.
        if (Ranges[size_t(i)] >= shown) {
            segment = i;
            break;
        }
    }
    const float length = Length();
    const float from = segment == 0 ? 0.f : Ranges[size_t(segment - 1)];
    const float to = Ranges[size_t(segment)];
    const float start = segment == 0 ? 0.f : PointOffset(segment - 1).value_or(0.f);
    const float end = PointOffset(segment).value_or(length);
    // A segment whose two ends have the same threshold counts as full.
    const float fraction = to > from ? (shown - from) / (to - from) : 1.f;
    PlaceFill(start + fraction * (end - start));
    CompletePoints();
}

void ProgressBar::CompletePoints() {
    // _pointsComplete is the index of the point still waiting. A call handles that one alone, so a
    // jump over several thresholds needs several calls.
    if (_pointsComplete > LastIndex() || _value < Ranges[size_t(_pointsComplete)])
        return;
    try {
        ProgressBarPoint* point =
            size_t(_pointsComplete) < Points.size() ? Points[size_t(_pointsComplete)].Get() : nullptr;
        // The counter never passes the last index, so this test is what keeps the last point from
        // being shown as completed again on later calls.
        if (point && point->CompleteState())
            return;
        if (point)
            point->ShowComplete(true);
        if (_pointsComplete < LastIndex()) {
            ++_pointsComplete;
            // Raised after the increment, so listeners get 1 for the first point. Reaching the
            // last threshold raises nothing here.
            OnPointReached.Raise(_pointsComplete);
            pointReachedCallback.Invoke(std::to_string(_pointsComplete));
        }
    } catch (...) {
        // A point's display or a listener that fails must not stop the bar.
    }
}

void ProgressBar::SetValue(float value, bool instant) {
    // After an instant set the start already equals the end, but a fill still runs over that zero
    // distance, so the filled event follows in this case too.
    if (instant)
        SetValue(value);
    _values = {};
    if (!Ranges.empty()) {
        // Going from 5 to 25 over thresholds 10, 20, 30 gives start point 0 and end point 2, which
        // FillPart runs as 5 to 10, 10 to 20 and 20 to 25. A falling value has its end point at or
        // below the start and runs as one part.
        _values.startPoint = ReachedCount(_value);
        _values.endPoint = ReachedCount(value);
    }
    _values.currentPoint = _values.startPoint;
    _values.startValue = _value;
    _values.valueToSet = value;
    _values.relativeOffset = Location(_value);
    _values.addedLength = Location(value) - _values.relativeOffset;
    FillPart();
}

void ProgressBar::FillPart() {
    // A new value replaces a fill still under way, so two tweens never write the bar together.
    Tween::StopAll(GetObject());
    FillPartValues& v = _values;
    if (v.startPoint != v.currentPoint)
        v.startValue = v.endValue;
    const int last = LastIndex();
    if (last < 0) {
        v.endValue = v.valueToSet;
    } else if (v.currentPoint == last && v.valueToSet > Ranges.back()) {
        v.endValue = v.valueToSet;
    } else {
        v.endValue = std::min(v.valueToSet, Ranges[size_t(std::min(v.currentPoint, last))]);
    }
    ++v.currentPoint;
    // Each part gets its share of UpdateDelay by length, keeping the speed even: if the parts
    // cover 50, 100 and 50, they take a quarter, a half and a quarter. relativeOffset must still
    // hold the part's start here.
    const float duration = v.addedLength != 0
                               ? UpdateDelay * (Location(v.endValue) - v.relativeOffset) / v.addedLength
                               : UpdateDelay;
    // A value beyond the last threshold raises that threshold for good. With 30 as the last one,
    // 35 makes it 35, so the tween can fill up to the new end instead of being capped at 30.
    if (last >= 0 && v.endValue > Ranges.back() && v.currentPoint > v.endPoint)
        Ranges.back() = v.endValue;
    v.relativeOffset = Location(v.endValue);
    const bool lastPart = v.currentPoint > v.endPoint || last < 0;
    Ref<ProgressBar> self(this);
    Tween::Value(GetObject(), v.startValue, v.endValue,
                 [self](float value) {
                     if (ProgressBar* bar = self.Get())
                         bar->UpdateValue(value);
                 },
                 {.duration = std::max(duration, 0.f),
                  .ease = Ease::Linear,
                  .time = TimeKind::Real,
                  .onComplete = [self, lastPart] {
                      if (ProgressBar* bar = self.Get()) {
                          if (lastPart)
                              bar->OnFillComplete();
                          else
                              bar->FillPart();
                      }
                  }});
}

void ProgressBar::ForceSet(float value) {
    // Only this bar's own fill is stopped: other tweens of the screen go on.
    Tween::StopAll(GetObject());
    // The delay stays 0 afterwards, so later animated fills take no time either.
    UpdateDelay = 0;
    // Each call completes at most one point, so the repeats let up to three be completed at once.
    SetValue(value);
    SetValue(value);
    SetValue(value);
}

void ProgressBar::Reset() {
    for (const Ref<ProgressBarPoint>& ref : Points) {
        if (ProgressBarPoint* point = ref.Get())
            point->ShowComplete(false);
    }
    // CompletePoints still tests the old waiting point during this call; with positive thresholds,
    // 0 is below it and no event is raised. The counter goes back afterwards.
    SetValue(0.f);
    _pointsComplete = 0;
}

void ProgressBar::OnFillComplete() {
    OnBarFilled.Raise(_pointsComplete);
    barFilledCallback.Invoke(std::to_string(_pointsComplete));
}

void ProgressBar::Describe(Schema<ProgressBar>& schema) {
    schema.Field("AmountText", &ProgressBar::AmountText)
        .Field("AmountTextRounded", &ProgressBar::AmountTextRounded)
        .Field("Fill", &ProgressBar::Fill)
        .Field("Ranges", &ProgressBar::Ranges)
        .Field("Points", &ProgressBar::Points)
        .Field("UpdateDelay", &ProgressBar::UpdateDelay)
        .Field("barFilledCallback", &ProgressBar::barFilledCallback)
        .Field("pointReachedCallback", &ProgressBar::pointReachedCallback)
        .Handler("Reset", &ProgressBar::Reset)
        .Handler("ForceSet", &ProgressBar::ForceSet);
}

// ProgressBarIncome ----------------------------------------------------------

void ProgressBarIncome::Initialize(Vec2 screenPosition, ProgressBar& target) {
    Object& coin = GetObject();
    UiImage* fillImage = target.Fill.Get();
    auto* barRect = target.GetComponent<RectTransform>();
    Canvas* canvas = barRect ? barRect->RootCanvas() : nullptr;
    // Without a fill image or a canvas the coin stays as it was: no flight is started and no
    // removal is scheduled.
    if (!fillImage || !canvas)
        return;
    // The inverse matrix takes screen pixels to world units; the 1 as third component makes its
    // translation count.
    const Mat3 pixelsToWorld = glm::inverse(canvas->WorldToPixels());
    const Vec2 world = Vec2(pixelsToWorld * Vec3(screenPosition, 1));
    coin.SetParent(&canvas->GetObject(), false);
    // The coin is placed in the world first and then put under the fill, so the path can be given
    // in the fill's space and end at its origin.
    coin.SetWorldPosition(Vec3(world, 0));
    Object& fill = fillImage->GetObject();
    coin.SetParent(&fill, true);

    const Vec2 screen = canvas->ScreenSize();
    const float scale = canvas->ScaleFactor();
    const float coinHeight = screen.y - screenPosition.y;
    const float barHeight =
        screen.y - (canvas->WorldToPixels() * Vec3(Vec2(target.GetObject().WorldPosition()), 1)).y;
    // The middle point is lifted by 0.4 of the smaller pixel y of coin and bar. With a screen
    // height of 1000, the coin at 300, the bar at 800 and scale 2, ya is 700 and the lift is 300 *
    // 0.4 / 2 = 60 units.
    const float ya = std::max(coinHeight, barHeight);
    const Vec3 start = coin.LocalPosition();
    const Vec3 mid(start.x * 0.5f, (screen.y - ya) * 0.4f / scale + start.y, 0);
    const float half = _time * 0.5f;
    coin.SetLocalScale(Vec2(0));
    Ref<ProgressBarIncome> self(this);
    Tween::MovePath(coin, {start, mid, Vec3(0)},
                    {.duration = _time,
                     .ease = Ease::Linear,
                     .time = TimeKind::Real,
                     .onComplete =
                         [self] {
                             ProgressBarIncome* income = self.Get();
                             if (!income)
                                 return;
                             Object& object = income->GetObject();
                             // On arrival the first child is hidden, but the coin itself lives one
                             // more real second before it is destroyed. Its Ref is checked again
                             // then, as it may be gone by that time.
                             if (Object* child = object.Child(0))
                                 child->SetActive(false);
                             income->After(
                                 1,
                                 [self] {
                                     if (ProgressBarIncome* gone = self.Get())
                                         gone->GetWorld().Destroy(gone->GetObject());
                                 },
                                 TimeKind::Real);
                         }},
                    Space::Local);
    Tween::ScaleTo(coin, Vec2(2), {.duration = half, .ease = Ease::Linear, .time = TimeKind::Real});
    // The shrink to 1 waits until the growth to 2 has had its half of the time; started together,
    // both tweens would write the same scale.
    After(
        half,
        [self, half] {
            if (ProgressBarIncome* income = self.Get())
                Tween::ScaleTo(income->GetObject(), Vec2(1),
                               {.duration = half, .ease = Ease::Linear, .time = TimeKind::Real});
        },
        TimeKind::Real);
}

void ProgressBarIncome::Describe(Schema<ProgressBarIncome>& schema) {
    schema.Field("_time", &ProgressBarIncome::_time);
}

}  // namespace nk
