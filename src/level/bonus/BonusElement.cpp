/*
 * Runs one bonus pop-up from its filled-in texts to its removal. Init writes the texts, caches the
 * rect and the canvas scale, and starts a delay as long as the fire clip. OnUpdate relies on those
 * cached values to push the pop-up back between the field's edges, and does nothing until the rect
 * is known. When the delay ends, OnDestroyEv goes out first and the object is destroyed only after
 * a frame's wait, so listeners receive an element that still exists.
 */
#include "level/bonus/BonusElement.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiContext.h"
#include "framework/language/LangManager.h"
#include "framework/utils/Utils.h"
#include "ui/bubbles/BubbleCanvas.h"

#include <fmt/format.h>

namespace nk {
namespace {

constexpr const char* kCanvas = "BubbleCanvas";
constexpr const char* kFireClip = "BonusFire";

std::string Translate(std::string_view key) {
    LangManager* language = LangManager::InstanceIfAny();
    return language ? language->GetText(key) : std::string(key);
}

}  // namespace

void BonusElement::Describe(Schema<BonusElement>& schema) {
    schema.Field("bonusType", &BonusElement::bonusType);
    schema.Field("pointsText", &BonusElement::pointsText);
    schema.Field("bonusText", &BonusElement::bonusText);
    schema.Field("countText", &BonusElement::countText);
    schema.Field("animator", &BonusElement::animator);
}

void BonusElement::Init(int points, int count) {
    if (Text* text = pointsText.Get())
        text->SetText("+" + std::to_string(points));
    if (Text* text = countText.Get())
        text->SetText(std::to_string(count));
    // The template text is a marker character followed by the language key, hence substr(1); the
    // empty test is needed because substr(1) throws on an empty string. A pattern "{0} in a row"
    // with count 3 becomes "3 in a row".
    if (Text* text = bonusText.Get()) {
        std::string key = text->GetText().empty() ? std::string() : text->GetText().substr(1);
        std::string pattern = Translate(key);
        try {
            text->SetText(fmt::format(fmt::runtime(pattern), count));
        } catch (const fmt::format_error&) {
            // A translation with malformed braces ends up here and is shown unformatted.
            text->SetText(pattern);
        }
    }
    _rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    if (Object* canvas = GetWorld().FindByName(kCanvas))
        _canvasScale = canvas->LocalScale().x;
    double length = Utils::GetAnimationClipDuration(animator.Get(), kFireClip);
    Utils::DelayedCall(this, length, [this] {
        OnDestroyEv.Raise(this);
        Utils::WaitFrame(this, [this] { GetWorld().Destroy(GetObject()); });
    });
}

void BonusElement::SetMessage(const std::string& key) {
    if (Text* text = bonusText.Get())
        text->SetText(Translate(key));
}

// The left edge is tested first, so it wins when both stick out. With width 4 and scale 1, half is
// 2: x = 1 gives a shift of +1, x = 21 gives 21.48 - 23 = -1.52.
float BonusElement::ClampShift(float x, float width, float canvasScale) {
    float half = 0.5f * width * canvasScale;
    if (x - half < 0)
        return half - x;
    if (x + half > kRightEdge)
        return kRightEdge - (x + half);
    return 0;
}

void BonusElement::OnUpdate() {
    RectTransform* rect = _rectTransform.Get();
    if (!rect)
        return;
    // The canvas counts screen pixels; the edges are the play field's, seen through
    // the level camera, so the test runs in field units.
    World& world = GetWorld();
    const float screenWidth = UiContext::Of(world).screenSize.x;
    const float left = BubbleCanvas::WorldToCanvasAnchor(world, {0, 0}).x * screenWidth;
    const float right = BubbleCanvas::WorldToCanvasAnchor(world, {kRightEdge, 0}).x * screenWidth;
    // Edges at 0 and 1074 pixels give 1074 / 21.48 = 50 pixels per unit, so a shift of 1 unit
    // moves the pop-up 50 pixels. The value is a divisor below, so zero has to leave early.
    const float pixelsPerUnit = (right - left) / kRightEdge;
    if (pixelsPerUnit <= 0)
        return;
    Vec3 position = GetObject().WorldPosition();
    float pixelsPerCanvasUnit = Utils::GetScaleFactor(rect);
    float shift = ClampShift((position.x - left) / pixelsPerUnit, rect->Size().x,
                             _canvasScale * pixelsPerCanvasUnit / pixelsPerUnit);
    if (shift != 0)
        GetObject().SetWorldPosition(Vec3(position.x + shift * pixelsPerUnit, position.y, position.z));
}

}  // namespace nk
