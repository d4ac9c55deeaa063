#pragma once

#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LiveList.h"

#include <string_view>

namespace nk {

enum class SpriteDrawMode : uint8_t {
    Simple,  // the sprite at its own size
    Sliced,  // nine-slice by the sprite's border, stretched to `size`
    Tiled,   // the sprite repeated over `size`
};

template <>
struct EnumNames<SpriteDrawMode> {
    static constexpr std::pair<std::string_view, SpriteDrawMode> values[] = {
        {"simple", SpriteDrawMode::Simple},
        {"sliced", SpriteDrawMode::Sliced},
        {"tiled", SpriteDrawMode::Tiled}};
};

/// The shaders' per-instance "_Fill" value of one renderer; when unset, the
/// material's own `fill` is used.
struct FillValue {
    float value = 0;
    bool set = false;
};

template <>
struct FieldCodec<FillValue> {
    static void Parse(FillValue& field, const FieldSource& source, LoadContext& context) {
        FieldCodec<float>::Parse(field.value, source, context);
        field.set = true;
    }
    static void Copy(FillValue& to, const FillValue& from, const CopyContext&) { to = from; }
};

/// Draws one sprite in the world at its object's pose: the sprite's pivot sits on the
/// object's position and one world unit is `pixelsPerUnit` of the sprite's pixels.
/// Flipping mirrors about the pivot. Data fields: sprite, color, flipX, flipY,
/// material, drawMode, size, fill, sortingLayer, sortingOrder.
class SpriteRenderer : public Renderer {
public:
    ~SpriteRenderer() override;

    static void Describe(Schema<SpriteRenderer>& schema);
    /// Every sprite renderer created and not yet freed; `Live().ActiveIn(world)` is
    /// what `world.FindAll<SpriteRenderer>()` finds, without the search.
    static const LiveList<SpriteRenderer>& Live() { return _live; }

    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { _sprite = std::move(sprite); }
    /// The sprite's asset path, or empty without one.
    std::string_view SpriteName() const;

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    /// The material shared with other renderers; null draws with the plain sprite shader.
    const MaterialRef& SharedMaterial() const { return _material; }
    void SetSharedMaterial(MaterialRef material);
    /// A private copy of the material, made on first call, so that changing it changes
    /// only this renderer.
    Material& GetMaterialCopy();

    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    /// Size in world units for sliced and tiled modes; zero means the sprite's own.
    Vec2 Size() const;
    void SetSize(Vec2 size) { _size = size; }

    /// The value the shaders read as "_Fill" (sepia amount, ...).
    float Fill() const;
    void SetFill(float fill) { _fill = {fill, true}; }
    void ClearFill() { _fill = {}; }

    /// The drawn rectangle in the object's own units, before flipping.
    Rect LocalRect() const;
    Rect WorldBounds() const override;
    void Draw(DrawBuilder& builder, const RenderView& view) override;

protected:
    void OnCreate() override { _live.Add(*this); }

private:
    static inline LiveList<SpriteRenderer> _live;

    SpriteRef _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    MaterialRef _material;
    bool _ownsMaterial = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vec2 _size{0};
    FillValue _fill;
};

}  // namespace nk
