#pragma once

#include "engine/render/SpriteMesh.h"
#include "engine/widgets/Graphic.h"

namespace nk {

enum class ImageType : uint8_t { Simple, Sliced, Filled };

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<std::string_view, ImageType> values[] = {
        {"simple", ImageType::Simple}, {"sliced", ImageType::Sliced}, {"filled", ImageType::Filled}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<std::string_view, FillMethod> values[] = {
        {"horizontal", FillMethod::Horizontal},
        {"vertical", FillMethod::Vertical},
        {"radial360", FillMethod::Radial360}};
};
template <>
struct EnumNames<FillOrigin> {
    static constexpr std::pair<std::string_view, FillOrigin> values[] = {{"left", FillOrigin::Left},
                                                                         {"right", FillOrigin::Right},
                                                                         {"bottom", FillOrigin::Bottom},
                                                                         {"top", FillOrigin::Top}};
};

/// A sprite drawn in the rectangle: stretched (simple, optionally keeping the
/// sprite's aspect), nine-sliced by the sprite's borders (sliced) or partly shown
/// (filled: from an edge, or a sweep about the centre). Without a sprite it is a
/// plain quad of its colour. Sprite pixels are canvas units at 100 pixels per unit.
///
/// A large picture that only one screen shows can be named as the lazy sprite instead:
/// the image asks for it when it is first drawn visibly, draws nothing until it has
/// arrived, and lets go of it (the library forgets it) whenever the image is disabled.
class UiImage final : public Graphic {
public:
    static constexpr float kReferencePixelsPerUnit = 100;

    const SpriteRef& GetSprite() const { return _sprite; }
    /// Replaces the lazy sprite too.
    void SetSprite(SpriteRef sprite) {
        _sprite = std::move(sprite);
        _lazySprite.path.clear();
    }
    /// Shown instead of the sprite while set (state sprites of selectables).
    void SetOverrideSprite(SpriteRef sprite) { _override = std::move(sprite); }
    const SpriteRef& ActiveSprite() const { return _override ? _override : _sprite; }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillSpec Fill() const { return {_fillMethod, _fillOrigin, _fillAmount, _fillClockwise}; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    float FillAmount() const { return _fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    /// Sizes the rectangle to the sprite's size (no change without a sprite).
    void SetNativeSize();
    /// The sprite's size in canvas units.
    Vec2 PreferredSize() override;
    void DrawGraphic(UiDrawContext& context) override;
    void OnDisable() override;

    static void Describe(Schema<UiImage>& schema);

private:
    /// Whether the lazy sprite, if there is one, has arrived; asks for it the first time.
    bool FetchLazySprite();

    SpriteRef _sprite;
    SpritePath _lazySprite;
    bool _lazyAsked = false;
    SpriteRef _override;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = FillOrigin::Left;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

}  // namespace nk
