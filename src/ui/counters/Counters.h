#pragma once

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

#include <vector>

namespace nk {

class SpriteRenderer;
class UiImage;

/// A display of a fraction from 0 to 1. Setting the value shows it at once; reading
/// it gives the last value set.
class BaseCounter : public Component {
public:
    virtual float GetValue() const { return _value; }
    virtual void SetValue(float value) = 0;

    static void Describe(Schema<BaseCounter>& schema);

protected:
    float _value = 0;
};

/// A clock: the hand turns clockwise, one full turn for 1, and the fill image shows the fraction.
class ClockCounter final : public BaseCounter {
public:
    Ref<Object> _hand;
    Ref<UiImage> _fill;

    void SetValue(float value) override;

    static void Describe(Schema<ClockCounter>& schema);
};

/// An hourglass: the top half empties as the bottom fills.
class HourglassCounter final : public BaseCounter {
public:
    Ref<UiImage> _topHalf;
    Ref<UiImage> _bottomHalf;

    void SetValue(float value) override;

    static void Describe(Schema<HourglassCounter>& schema);

protected:
    void OnCreate() override;
};

/// A bar that fills by scale: the fill object's scale is the value on the axes of
/// `scaleMask` and 1 on the others; with the gradient on, its colour follows the value
/// (a gradient of keys "t colour", sampled linearly).
class FillCounter final : public Component {
public:
    struct GradientKey {
        float time = 0;
        Color color = Color::White();

        static void Describe(Schema<GradientKey>& schema);
    };

    Vec3 scaleMask{1, 0, 0};
    Ref<Object> fill;
    std::vector<GradientKey> _gradient;
    bool _useGradient = false;

    float GetValue() const { return _value; }
    void SetValue(float value);
    /// The gradient's colour at `t`; white without keys.
    static Color Sample(const std::vector<GradientKey>& gradient, float t);

    static void Describe(Schema<FillCounter>& schema);

protected:
    void OnCreate() override;

private:
    float _value = 0;
    Ref<SpriteRenderer> _fillRenderer;
};

/// A dial drawn by a cut-out material: the arrow turns from `_startAngle` to
/// `_endAngle` and the material's "_Fill" is the value. It keeps a material of its own.
class CutoutCounter final : public Component {
public:
    Ref<SpriteRenderer> _rendererToCut;
    Ref<Object> _arrow;
    float _startAngle = 0;
    float _endAngle = 0;

    float GetValue() const { return _value; }
    void SetValue(float value);
    static float AngleFor(float startAngle, float endAngle, float value);

    static void Describe(Schema<CutoutCounter>& schema);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float _value = 0;
    MaterialRef _cutoutMaterial;
};

/// A dial whose arrow turns clockwise, one full turn for 1.
class RotatingCounter final : public Component {
public:
    Ref<Object> arrow;

    float GetValue() const { return _value; }
    void SetValue(float value);

    static void Describe(Schema<RotatingCounter>& schema);

private:
    float _value = 0;
};

/// A whole number shown as a digit sprite: count n shows `spriteNumbers[n]`. A count
/// with no sprite keeps the sprite shown and logs a warning.
class SpriteCounter final : public Component {
public:
    std::vector<SpriteRef> spriteNumbers;
    Ref<SpriteRenderer> spriteToChange;

    int GetCount() const { return _count; }
    void SetCount(int count);

    static void Describe(Schema<SpriteCounter>& schema);

private:
    int _count = 0;
};

}  // namespace nk
