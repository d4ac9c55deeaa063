#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

namespace nk {

class Camera;
class RectTransform;
class World;

/// The level's bubble area: the rectangle under which the stations' order bubbles
/// live (and, under its child "Panel", the level's other bubble-area pictures). Its
/// parent carries the canvas scaler, whose factor follows the screen width.
class BubbleCanvas : public Component {
public:
    /// The play field's width over its height (20.48 / 13.8).
    static constexpr float kBackgroundRatio = 1.484058f;

    Ref<RectTransform> rectTransform;
    float backgroundRatio = kBackgroundRatio;
    /// 1 over the canvas scale factor, 1 until the first update.
    float oneOverScaleFactor = 1;

    /// Sets the factor on the parent's canvas scaler and remembers its inverse.
    void UpdateScaleFactor(float newScaleFactor);

    /// Where `world` shows through `camera` on a screen of `screen` pixels, as a point of
    /// 0..1 over the whole screen from its lower-left corner: the anchor of a rectangle
    /// in a canvas that covers the screen. It works from the camera's size, position and
    /// viewport against `screen`, not from the frame its last drawing had, so it holds in
    /// the very frame the screen changes shape. The screen's centre for an empty screen.
    static Vec2 WorldToCanvasAnchor(const Camera& camera, Vec2 world, Vec2 screen);
    /// The same through the main camera on the world's current screen; the screen's
    /// centre without a camera.
    static Vec2 WorldToCanvasAnchor(const World& world, Vec2 point);

    static void Describe(Schema<BubbleCanvas>& schema);

protected:
    void OnEnable() override;
};

}  // namespace nk
