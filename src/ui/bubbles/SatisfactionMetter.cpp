#include "ui/bubbles/SatisfactionMetter.h"

#include "actors/characters/Character.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UiContext.h"
#include "level/patience/Satisfaction.h"

#include <cmath>

namespace nk {

namespace {
/// Patience points per half heart.
constexpr int kPointsPerHalf = 10;
}  // namespace

void SatisfactionMetter::Describe(Schema<SatisfactionMetter>& schema) {
    schema.Field("images", &SatisfactionMetter::images)
        .Field("satisfaction", &SatisfactionMetter::satisfaction)
        .Field("isFixed", &SatisfactionMetter::isFixed)
        .Field("_cycle", &SatisfactionMetter::_cycle);
}

void SatisfactionMetter::SetIsEnabled(bool enabled) {
    GetObject().SetActive(enabled);
    SetEnabled(enabled);
}

bool SatisfactionMetter::HeartLit(int index, int halves) {
    return float(index) <= float(halves) * 0.5f - 0.1f;
}

void SatisfactionMetter::UpdateImages(int halves) {
    int lastLit = -1;
    for (size_t i = 0; i < images.size(); ++i) {
        bool lit = HeartLit(int(i), halves);
        if (UiImage* heart = images[i].Get())
            heart->GetObject().SetActive(lit);
        if (lit)
            lastLit = int(i);
    }
    if (halves % 2 != 1 || lastLit < 0)
        return;
    _cycleCounter -= float(GetWorld().GetTime().deltaTime);
    if (UiImage* heart = images[size_t(lastLit)].Get())
        heart->GetObject().SetActive(_cycleCounter < _cycle * 0.5f);
    if (_cycleCounter < 0)
        _cycleCounter = _cycle;
}

void SatisfactionMetter::OnStart() {
    if (!images.empty())
        return;
    for (UiImage* heart : GetObject().GetComponentsInChildren<UiImage>(false))
        images.emplace_back(heart);
}

void SatisfactionMetter::OnUpdate() {
    Character* customer = character.Get();
    if (!customer) {
        UpdateImages(0);
        return;
    }
    if (Satisfaction* patience = satisfaction.Get())
        UpdateImages(int(std::ceil(float(patience->SatisfactionLevel()) / float(kPointsPerHalf))));
    if (isFixed)
        return;
    Follow();
}

void SatisfactionMetter::Follow() {
    Character* customer = character.Get();
    auto* rect = GetComponent<RectTransform>();
    if (!customer || !rect)
        return;
    if (_canvasScale == 0) {
        if (Object* canvasObject = GetWorld().FindByName("Canvas")) {
            if (auto* canvas = canvasObject->GetComponent<Canvas>())
                _canvasScale = canvas->ScaleFactor();
        }
    }
    float scale = _canvasScale > 0 ? _canvasScale : 1;
    Vec2 screen = UiContext::Of(GetWorld()).screenSize;
    if (screen.x <= 0 || screen.y <= 0)
        return;
    bubble = Ref<Bubble>(customer->GetComponent<Bubble>());
    GetObject().SetLocalScale(Vec2(1));
    Vec2 anchor;
    BubbleSpeechPrefab* speech = bubble ? bubble->GetCurrentBubble() : nullptr;
    auto* speechRect = speech ? speech->GetComponent<RectTransform>() : nullptr;
    Camera* view = Camera::Main();
    if (speechRect) {
        Vec2 offset(kBubbleSideOffset * scale, (speechRect->Size().y + kBubbleGap) * scale);
        anchor = speechRect->AnchorMax() + (offset / screen) * 0.5f;
    } else if (view) {
        // The side offset is in canvas pixels, so it is applied on the screen.
        Vec2 at(customer->GetObject().WorldPosition());
        float extent = 0;
        if (Object* spriteObject = customer->sprite.Get()) {
            if (auto* renderer = spriteObject->GetComponent<SpriteRenderer>())
                extent = renderer->WorldBounds().height / 2;
        }
        Vec2 viewport = view->WorldToViewport({at.x, at.y + extent + kHeadRoom});
        anchor = viewport - Vec2(kSideOffset * scale / screen.x, 0);
    } else {
        return;
    }
    rect->SetAnchors(anchor, anchor);
}

}  // namespace nk
