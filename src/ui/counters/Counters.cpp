/*
 * Shows a number as a picture: a turning hand, a fill amount, a scaled or tinted bar, a cut-out
 * material or a digit sprite. Setting a value stores it and passes it straight to the parts that
 * are set, skipping the others. The float counters expect 0 to 1 and don't clamp, while the sprite
 * counter takes a whole number as an index. Some parts are prepared on creation, so values set
 * before that reach only part of the display.
 */
#include "ui/counters/Counters.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/widgets/Image.h"

#include <algorithm>

namespace nk {

namespace {

constexpr float kFullTurn = -360;  // one clockwise turn for a value of 1

}  // namespace

void BaseCounter::Describe(Schema<BaseCounter>& schema) {
    schema.Field("_value", &BaseCounter::_value);
}

void ClockCounter::SetValue(float value) {
    _value = value;
    // A value of 0.25 turns the hand to -90 degrees and fills a quarter of the image.
    if (Object* hand = _hand.Get())
        hand->SetLocalRotation(kFullTurn * value);
    if (UiImage* fill = _fill.Get())
        fill->SetFillAmount(value);
}

void ClockCounter::Describe(Schema<ClockCounter>& schema) {
    schema.Field("_hand", &ClockCounter::_hand).Field("_fill", &ClockCounter::_fill);
}

// Shows the state for a value of 0, full above and empty below, until the first `SetValue`.
void HourglassCounter::OnCreate() {
    if (UiImage* top = _topHalf.Get())
        top->SetFillAmount(1);
    if (UiImage* bottom = _bottomHalf.Get())
        bottom->SetFillAmount(0);
}

void HourglassCounter::SetValue(float value) {
    _value = value;
    if (UiImage* top = _topHalf.Get())
        top->SetFillAmount(1 - value);
    if (UiImage* bottom = _bottomHalf.Get())
        bottom->SetFillAmount(value);
}

void HourglassCounter::Describe(Schema<HourglassCounter>& schema) {
    schema.Field("_topHalf", &HourglassCounter::_topHalf)
        .Field("_bottomHalf", &HourglassCounter::_bottomHalf);
}

void FillCounter::GradientKey::Describe(Schema<GradientKey>& schema) {
    schema.Field("time", &GradientKey::time).Field("color", &GradientKey::color);
}

// Keys must be in ascending order of time. Before the first key and after the last, the colour of
// that key holds; an empty gradient gives white.
Color FillCounter::Sample(const std::vector<GradientKey>& gradient, float t) {
    if (gradient.empty())
        return Color::White();
    if (t <= gradient.front().time)
        return gradient.front().color;
    for (size_t i = 1; i < gradient.size(); ++i) {
        const GradientKey& a = gradient[i - 1];
        const GradientKey& b = gradient[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // Here t is already past the first key of the pair. Between keys at 0.2 and 0.6, t =
            // 0.3 gives k = 0.25, a quarter of the way to the second colour.
            const float k = span > 0 ? (t - a.time) / span : 1.f;
            return Color{a.color.r + (b.color.r - a.color.r) * k, a.color.g + (b.color.g - a.color.g) * k,
                         a.color.b + (b.color.b - a.color.b) * k, a.color.a + (b.color.a - a.color.a) * k};
        }
    }
    return gradient.back().color;
}

void FillCounter::OnCreate() {
    // The renderer is looked up once, so the gradient tints nothing before this has run.
    if (Object* target = fill.Get())
        _fillRenderer = Ref<SpriteRenderer>(target->GetComponent<SpriteRenderer>());
}

void FillCounter::SetValue(float value) {
    _value = value;
    // The mask is a switch for each axis and not a multiplier: a mask of (1, 0) and a value of 0.4
    // give a scale of (0.4, 1). The object's earlier scale is overwritten on both axes.
    if (Object* target = fill.Get()) {
        // The pose has no z scale; the mask's z has nothing to act on.
        target->SetLocalScale(Vec2(scaleMask.x != 0 ? value : 1.f, scaleMask.y != 0 ? value : 1.f));
    }
    if (_useGradient) {
        if (SpriteRenderer* renderer = _fillRenderer.Get())
            renderer->SetColor(Sample(_gradient, value));
    }
}

void FillCounter::Describe(Schema<FillCounter>& schema) {
    schema.Field("scaleMask", &FillCounter::scaleMask)
        .Field("fill", &FillCounter::fill)
        .Field("_value", &FillCounter::_value)
        .Field("_gradient", &FillCounter::_gradient)
        .Field("_useGradient", &FillCounter::_useGradient);
}

// Linear from start to end, in either direction: from 90 to -90, a value of 0.25 gives 45.
float CutoutCounter::AngleFor(float startAngle, float endAngle, float value) {
    return startAngle + (endAngle - startAngle) * value;
}

void CutoutCounter::OnCreate() {
    if (SpriteRenderer* renderer = _rendererToCut.Get()) {
        // The renderer gets its own copy of the material, so the fill set here doesn't spread to
        // others that share the original. Without a material the copy starts from a default one.
        _cutoutMaterial =
            std::make_shared<Material>(renderer->SharedMaterial() ? *renderer->SharedMaterial() : Material{});
        renderer->SetSharedMaterial(_cutoutMaterial);
    }
}

// Puts the copy back each frame, in case the renderer was given another material since.
void CutoutCounter::OnUpdate() {
    if (SpriteRenderer* renderer = _rendererToCut.Get(); renderer && _cutoutMaterial)
        renderer->SetSharedMaterial(_cutoutMaterial);
}

void CutoutCounter::SetValue(float value) {
    _value = value;
    if (Object* arrow = _arrow.Get())
        arrow->SetLocalRotation(AngleFor(_startAngle, _endAngle, value));
    // Before `OnCreate` there is no copy yet; the value is stored and the arrow turns, but no fill
    // is written.
    if (_cutoutMaterial)
        _cutoutMaterial->fill = value;
}

void CutoutCounter::Describe(Schema<CutoutCounter>& schema) {
    schema.Field("_rendererToCut", &CutoutCounter::_rendererToCut)
        .Field("_arrow", &CutoutCounter::_arrow)
        .Field("_startAngle", &CutoutCounter::_startAngle)
        .Field("_endAngle", &CutoutCounter::_endAngle)
        .Field("_value", &CutoutCounter::_value);
}

void RotatingCounter::SetValue(float value) {
    _value = value;
    if (Object* target = arrow.Get())
        target->SetLocalRotation(kFullTurn * value);
}

void RotatingCounter::Describe(Schema<RotatingCounter>& schema) {
    schema.Field("arrow", &RotatingCounter::arrow).Field("_value", &RotatingCounter::_value);
}

// The count is the index into `spriteNumbers`. One outside the list is still stored, but it logs a
// warning and leaves the old sprite showing: with ten sprites, 9 is the highest that can be drawn.
void SpriteCounter::SetCount(int count) {
    _count = count;
    if (count < 0 || size_t(count) >= spriteNumbers.size()) {
        Log::Warning("Index {} is outside the {} number sprites", count, spriteNumbers.size());
        return;
    }
    if (SpriteRenderer* renderer = spriteToChange.Get())
        renderer->SetSprite(spriteNumbers[size_t(count)]);
}

void SpriteCounter::Describe(Schema<SpriteCounter>& schema) {
    schema.Field("spriteNumbers", &SpriteCounter::spriteNumbers)
        .Field("spriteToChange", &SpriteCounter::spriteToChange)
        .Field("_count", &SpriteCounter::_count);
}

}  // namespace nk
