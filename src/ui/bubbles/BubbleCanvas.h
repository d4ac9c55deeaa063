#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

namespace nk {

class RectTransform;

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

    static void Describe(Schema<BubbleCanvas>& schema);

protected:
    void OnEnable() override;
};

}  // namespace nk
