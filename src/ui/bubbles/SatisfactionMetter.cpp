/*
 * Turns a customer's patience into a row of hearts and keeps that row above the customer. Each
 * update converts the patience level to half hearts, switches the heart objects and then, unless
 * the meter is fixed, works out its place again from the speech bubble or the sprite. With no
 * customer it darkens the hearts and stays where it is.
 */
#include "ui/bubbles/SatisfactionMetter.h"

#include "actors/characters/Character.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "level/patience/Satisfaction.h"
#include "ui/bubbles/BubbleCanvas.h"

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

// The 0.1 keeps an even count from lighting one heart too many: 2 halves give 0.9, so only index 0
// passes, while 3 give 1.4 and light indexes 0 and 1. Zero gives -0.1 and lights none.
bool SatisfactionMetter::HeartLit(int index, int halves) {
    return float(index) <= float(halves) * 0.5f - 0.1f;
}

void SatisfactionMetter::UpdateImages(int halves) {
    int lastLit = -1;
    for (size_t i = 0; i < images.size(); ++i) {
        if (HeartLit(int(i), halves))
            lastLit = int(i);
    }
    // Each heart is switched once a frame: a blinking one straight to its phase.
    const bool blinks = halves % 2 == 1 && lastLit >= 0;
    // The counter runs down from `_cycle`; the last heart is hidden in the upper half of that
    // range and shown in the lower. It stands still while the count is even.
    if (blinks)
        _cycleCounter -= float(GetWorld().GetTime().deltaTime);
    for (size_t i = 0; i < images.size(); ++i) {
        bool shown = HeartLit(int(i), halves);
        if (blinks && int(i) == lastLit)
            shown = _cycleCounter < _cycle * 0.5f;
        if (UiImage* heart = images[i].Get())
            heart->GetObject().SetActive(shown);
    }
    if (blinks && _cycleCounter < 0)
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
    // 41 points make ceil(4.1) = 5 halves, so three hearts light and the third blinks. Without a
    // satisfaction reference the hearts stay as they were.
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
    bubble = Ref<Bubble>(customer->GetComponent<Bubble>());
    GetObject().SetLocalScale(Vec2(1));
    BubbleSpeechPrefab* speech = bubble ? bubble->GetCurrentBubble() : nullptr;
    auto* speechRect = speech ? speech->GetComponent<RectTransform>() : nullptr;
    Vec2 anchor;
    Vec2 lift(0, kBubbleGap);
    if (speechRect) {
        anchor = speechRect->AnchorMin();
        lift += speechRect->AnchoredPosition();
        // Raises the meter to the background's top edge: y 10, height 100 and pivot 0.25 give 10 +
        // 75 = 85.
        if (RectTransform* body = speech->background.Get())
            lift.y += body->AnchoredPosition().y + body->Size().y * (1 - body->Pivot().y);
    } else {
        Vec2 at(customer->GetObject().WorldPosition());
        float extent = 0;
        if (Object* spriteObject = customer->sprite.Get()) {
            if (auto* renderer = spriteObject->GetComponent<SpriteRenderer>())
                extent = renderer->WorldBounds().height / 2;
        }
        anchor = BubbleCanvas::WorldToCanvasAnchor(GetWorld(), {at.x, at.y + extent + kHeadRoom});
    }
    if (rect->AnchorMin() != anchor || rect->AnchorMax() != anchor)
        rect->SetAnchors(anchor, anchor);
    if (rect->AnchoredPosition() != lift)
        rect->SetAnchoredPosition(lift);
}

}  // namespace nk
