/*
 * Draws a sprite, or a plain coloured quad, as a simple, sliced or filled mesh, and sizes
 * rectangles from sprites. Drawing drives the loading: DrawGraphic calls FetchLazySprite, which
 * looks the picture up by path, asks for it once and holds drawing back until it is found.
 * OnDisable undoes that state, so the next visible draw starts the cycle again.
 */
#include "engine/widgets/Image.h"

#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

void UiImage::Describe(Schema<UiImage>& schema) {
    schema.Field("sprite", &UiImage::_sprite)
        .Field("type", &UiImage::_type)
        .Field("fillMethod", &UiImage::_fillMethod)
        .Field("fillOrigin", &UiImage::_fillOrigin)
        .Field("fillAmount", &UiImage::_fillAmount)
        .Field("fillClockwise", &UiImage::_fillClockwise)
        .Field("preserveAspect", &UiImage::_preserveAspect)
        .Field("lazySprite", &UiImage::_lazySprite);
}

bool UiImage::FetchLazySprite() {
    // True means there is nothing to wait for, which covers an image with neither a sprite nor a
    // lazy path; that one goes on to draw as a plain quad.
    if (_sprite || _lazySprite.path.empty())
        return true;
    auto* assets = GetWorld().GetService<RenderAssets>();
    if (!assets)
        return false;
    SpriteLibrary& sprites = assets->Sprites();
    _sprite = sprites.Find(_lazySprite.path);
    // The lookup above runs on each draw until it succeeds, but the preload is requested only
    // once, guarded by _lazyAsked.
    if (!_sprite && !_lazyAsked) {
        // Decoded in the background; the library uploads it in a later frame's poll.
        const std::string paths[] = {_lazySprite.path};
        sprites.Preload(paths, GetObject().Name());
        _lazyAsked = true;
    }
    return _sprite != nullptr;
}

void UiImage::OnDisable() {
    // An image that never drew visibly has asked for nothing, so there is nothing to unload.
    if (_lazySprite.path.empty() || !(_sprite || _lazyAsked))
        return;
    // The image drops its own reference before telling the library to unload, and clears the flag
    // so that a later draw may ask again.
    _sprite.reset();
    _lazyAsked = false;
    if (auto* assets = GetWorld().GetService<RenderAssets>())
        assets->Sprites().Unload(_lazySprite.path);
}

void UiImage::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.f, 1.f);
}

Vec2 UiImage::PreferredSize() {
    const SpriteRef& sprite = ActiveSprite();
    if (!sprite || sprite->pixelsPerUnit <= 0)
        return Vec2(0);
    // A 200 by 100 pixel sprite at 50 pixels per unit gives 400 by 200 canvas units.
    return sprite->size * (kReferencePixelsPerUnit / sprite->pixelsPerUnit);
}

void UiImage::SetNativeSize() {
    RectTransform* rect = GetRect();
    if (!rect || !ActiveSprite())
        return;
    Vec2 size = PreferredSize();
    rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

namespace {

/// The largest rectangle of the sprite's aspect centred in `box`.
nk::Rect FitAspect(nk::Rect box, Vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || box.width <= 0 || box.height <= 0)
        return box;
    float aspect = spriteSize.x / spriteSize.y;
    float width = box.width, height = box.height;
    // A box wider than the sprite's aspect keeps its height, otherwise its width: a square sprite
    // in a 200 by 100 box becomes 100 by 100, moved 50 to the right.
    if (width / height > aspect) {
        width = height * aspect;
    } else {
        height = width / aspect;
    }
    return {box.x + (box.width - width) / 2, box.y + (box.height - height) / 2, width, height};
}

}  // namespace

void UiImage::DrawGraphic(UiDrawContext& context) {
    RectTransform* rect = GetRect();
    if (!rect)
        return;
    nk::Rect local = rect->LocalRect();
    MeshStyle style;
    style.color = DrawColor(context);
    // The alpha test comes first, so a fully transparent image does not trigger loading of its
    // lazy sprite.
    if (style.color.a <= 0 || !FetchLazySprite())
        return;
    const SpriteRef& sprite = ActiveSprite();
    const Material* material = GetMaterial();
    if (material)
        style.fill = material->fill;
    DrawBuilder& builder = context.builder;
    // Without a sprite the image is a plain quad of its colour, still cut by its fill.
    static const Sprite blank{};
    const Sprite& picture = sprite ? *sprite : blank;
    builder.SetState(picture.texture, material, builder.CurrentClip());
    float unitsPerPixel = picture.pixelsPerUnit > 0 ? kReferencePixelsPerUnit / picture.pixelsPerUnit : 1.f;
    switch (_type) {
        case ImageType::Simple:
            if (_preserveAspect)
                local = FitAspect(local, picture.size);
            AddSimpleMesh(builder, picture, local, context.localToPixels, style);
            break;
        case ImageType::Sliced:
            AddSlicedMesh(builder, picture, local, unitsPerPixel, context.localToPixels, style);
            break;
        case ImageType::Filled:
            if (_preserveAspect)
                local = FitAspect(local, picture.size);
            AddFilledMesh(builder, picture, local, Fill(), context.localToPixels, style);
            break;
    }
}

}  // namespace nk
