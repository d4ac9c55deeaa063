#include "ui/bubbles/BubbleCanvas.h"

#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UiContext.h"
#include "framework/utils/Utils.h"
#include "ui/camera/CameraScaller.h"

namespace nk {

void BubbleCanvas::Describe(Schema<BubbleCanvas>& schema) {
    schema.Field("rectTransform", &BubbleCanvas::rectTransform)
        .Field("backgroundRatio", &BubbleCanvas::backgroundRatio)
        .Field("oneOverScaleFactor", &BubbleCanvas::oneOverScaleFactor);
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
    float found = Utils::GetScaleFactor(rect);
    oneOverScaleFactor = found > 0 ? 1 / found : 1;
}

}  // namespace nk
