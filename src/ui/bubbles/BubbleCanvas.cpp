/*
 * Converts world points to canvas anchors and keeps the canvas scale in step with the screen
 * width. Enabling the component picks a factor for the current width, hands it to the scaler on
 * the parent object and stores an inverse. The conversion is static and uses none of that state,
 * so it works without an instance.
 */
#include "ui/bubbles/BubbleCanvas.h"

#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UiContext.h"
#include "framework/utils/Utils.h"
#include "ui/camera/CameraScaller.h"

#include <algorithm>

namespace nk {

void BubbleCanvas::Describe(Schema<BubbleCanvas>& schema) {
    schema.Field("rectTransform", &BubbleCanvas::rectTransform)
        .Field("backgroundRatio", &BubbleCanvas::backgroundRatio)
        .Field("oneOverScaleFactor", &BubbleCanvas::oneOverScaleFactor);
}

Vec2 BubbleCanvas::WorldToCanvasAnchor(const Camera& camera, Vec2 world, Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0)
        return Vec2(0.5f);
    // Screen pixels count from the top; anchors from the bottom.
    const Vec2 pixel = camera.WorldToScreen(world, screen);
    // On a 1280 by 800 screen the pixel (320, 200) gives 0.25 across and 1 - 0.25 = 0.75 up.
    return Vec2(pixel.x / screen.x, 1 - pixel.y / screen.y);
}

Vec2 BubbleCanvas::WorldToCanvasAnchor(const World& world, Vec2 point) {
    Camera* camera = Camera::Main();
    if (!camera)
        return Vec2(0.5f);
    return WorldToCanvasAnchor(*camera, point, UiContext::Of(world).screenSize);
}

void BubbleCanvas::OnEnable() {
    if (!rectTransform)
        rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    int width = int(UiContext::Of(GetWorld()).screenSize.x);
    UpdateScaleFactor(ScaleFactorController::GetScaleFactorForResolution(width));
}

void BubbleCanvas::UpdateScaleFactor(float newScaleFactor) {
    RectTransform* rect = rectTransform.Get();
    if (!rect)
        return;
    Object* parent = rect->GetObject().Parent();
    if (auto* scaler = parent ? parent->GetComponent<CanvasScaler>() : nullptr)
        scaler->SetScaleFactor(newScaleFactor);
    backgroundRatio = kBackgroundRatio;
    // Looked up from the rectangle instead of taken from the argument, which goes unused when the
    // parent has no scaler. Zero or less stores 1, avoiding a division by zero.
    float found = Utils::GetScaleFactor(rect);
    oneOverScaleFactor = found > 0 ? 1 / found : 1;
}

}  // namespace nk
