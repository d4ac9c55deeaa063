/*
 * Turns one sprite component into quads. Size feeds LocalRect, which sets the rectangle around the
 * pivot; WorldBounds and Draw both start from that rectangle and the object's world matrix. Draw
 * then picks a mesh function by draw mode, with colour and fill passed per quad. The material is
 * either shared or a private copy, tracked by _ownsMaterial.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/SpriteMesh.h"
#include "engine/scene/Registry.h"

#include <algorithm>

namespace nk {

void SpriteRenderer::Describe(Schema<SpriteRenderer>& schema) {
    schema.Field("sprite", &SpriteRenderer::_sprite)
        .Field("color", &SpriteRenderer::_color)
        .Field("flipX", &SpriteRenderer::_flipX)
        .Field("flipY", &SpriteRenderer::_flipY)
        .Field("material", &SpriteRenderer::_material)
        .Field("drawMode", &SpriteRenderer::_drawMode)
        .Field("size", &SpriteRenderer::_size)
        .Field("fill", &SpriteRenderer::_fill);
}

SpriteRenderer::~SpriteRenderer() {
    _live.Remove(*this);
}

std::string_view SpriteRenderer::SpriteName() const {
    return _sprite ? std::string_view(_sprite->name) : "";
}

void SpriteRenderer::SetSharedMaterial(MaterialRef material) {
    _material = std::move(material);
    // The next GetMaterialCopy must clone again, or its caller would edit a material others may
    // hold.
    _ownsMaterial = false;
}

Material& SpriteRenderer::GetMaterialCopy() {
    if (!_ownsMaterial) {
        _material = _material ? std::make_shared<Material>(*_material) : std::make_shared<Material>();
        _ownsMaterial = true;
    }
    return *_material;
}

Vec2 SpriteRenderer::Size() const {
    // Both sides must be positive: a size of (3, 0) falls back to the sprite's own size in both
    // directions.
    if (_drawMode != SpriteDrawMode::Simple && _size.x > 0 && _size.y > 0)
        return _size;
    return _sprite ? _sprite->WorldSize() : Vec2(0);
}

float SpriteRenderer::Fill() const {
    if (_fill.set)
        return _fill.value;
    return _material ? _material->fill : 0.f;
}

Rect SpriteRenderer::LocalRect() const {
    const Vec2 size = Size();
    const Vec2 pivot = _sprite ? _sprite->pivot : Vec2(0.5f);
    // The pivot is a fraction of the size, so it lands on local (0, 0): pivot (0.5, 0) and size
    // (2, 3) give x -1, y 0.
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect SpriteRenderer::WorldBounds() const {
    const Rect local = LocalRect();
    const Mat3& world = GetObject().WorldMatrix();
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    // All four corners are needed because rotation can make any of them the extreme: a 2 x 2
    // square turned 45 degrees is about 2.83 wide.
    for (Vec2 corner : {local.Min(), local.Max(), Vec2(local.x, local.y + local.height),
                        Vec2(local.x + local.width, local.y)}) {
        const Vec2 point = Vec2(world * Vec3(corner, 1));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return Rect::FromMinMax(low, high);
}

void SpriteRenderer::Draw(DrawBuilder& builder, const RenderView& view) {
    if (!_sprite || _color.a <= 0)
        return;
    builder.SetState(_sprite->texture, _material.get());
    Mat3 toPixels = view.worldToPixels * GetObject().WorldMatrix();
    // Negating the x axis mirrors about local 0, the pivot. With pivot 0.25 and width 4, the span
    // -1..3 becomes -3..1, which a flip within the rectangle (MeshStyle) would leave at -1..3.
    if (_flipX)
        toPixels[0] = -toPixels[0];
    if (_flipY)
        toPixels[1] = -toPixels[1];
    MeshStyle style;
    style.color = _color;
    style.fill = Fill();
    const Rect local = LocalRect();
    const float unitsPerPixel = 1 / _sprite->pixelsPerUnit;
    switch (_drawMode) {
        case SpriteDrawMode::Simple:
            AddSimpleMesh(builder, *_sprite, local, toPixels, style);
            break;
        case SpriteDrawMode::Sliced:
            AddSlicedMesh(builder, *_sprite, local, unitsPerPixel, toPixels, style);
            break;
        case SpriteDrawMode::Tiled:
            AddTiledMesh(builder, *_sprite, local, unitsPerPixel, toPixels, style);
            break;
    }
}

}  // namespace nk
