/*
 * Turns a sprite and a local rectangle into quads for a DrawBuilder: whole, nine-sliced, partly
 * filled or tiled. The rectangle is cut into pieces in a space with y up, and MeshWriter mirrors,
 * transforms and textures their corners. The Add functions leave texture and material alone, so
 * their caller sets the state first; the Draw functions set it themselves and place the sprite in
 * a pixel rectangle with y down.
 */
#include "engine/render/SpriteMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nk {

namespace {

/// Turns points of the local rectangle, with their place on the sprite (0..1 from its
/// lower-left corner), into vertices.
class MeshWriter {
public:
    // Keeps references to the builder, sprite, matrix and style, so the writer must not outlive
    // the call that passed them.
    MeshWriter(DrawBuilder& builder, const Sprite& sprite, Rect local, const Mat3& toPixels,
               const MeshStyle& style)
        : _builder(builder),
          _sprite(sprite),
          _local(local),
          _toPixels(toPixels),
          _style(style),
          _color(style.color.Packed()) {}

    /// A convex quad, corners in drawing order (a fan from the first).
    void Add(const Vec2 (&points)[4], const Vec2 (&onSprite)[4]) {
        DrawVertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 p = points[i];
            // Mirrors the point about the rectangle's middle but keeps its sprite coordinate: with
            // x 0 and width 10, a corner at 2 moves to 8. A partial fill changes sides along with
            // the picture.
            if (_style.flipX)
                p.x = 2 * _local.x + _local.width - p.x;
            if (_style.flipY)
                p.y = 2 * _local.y + _local.height - p.y;
            const Vec3 pixel = _toPixels * Vec3(p, 1);
            const Vec2 st = onSprite[i];
            const float u = _sprite.uvMin.x + (_sprite.uvMax.x - _sprite.uvMin.x) * st.x;
            // v grows downwards, so `st.y` 0, the sprite's lower edge, maps to `uvMax.y`.
            const float v = _sprite.uvMax.y + (_sprite.uvMin.y - _sprite.uvMax.y) * st.y;
            vertices[i] = {pixel.x, pixel.y, u, v, _color, _style.fill};
        }
        _builder.AddQuad(vertices);
    }

    /// An axis-aligned part of the rectangle and the part of the sprite it shows.
    void AddBox(Vec2 min, Vec2 max, Vec2 stMin, Vec2 stMax) {
        // Skips empty boxes, such as the slices of a zero border.
        if (max.x <= min.x || max.y <= min.y)
            return;
        const Vec2 points[4] = {{min.x, max.y}, {max.x, max.y}, {max.x, min.y}, {min.x, min.y}};
        const Vec2 st[4] = {{stMin.x, stMax.y}, {stMax.x, stMax.y}, {stMax.x, stMin.y}, {stMin.x, stMin.y}};
        Add(points, st);
    }

    /// A quad whose sprite coordinates follow from where its points lie in the rectangle.
    void AddProportional(const Vec2 (&st)[4]) {
        Vec2 points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = _local.Min() + st[i] * Vec2(_local.width, _local.height);
        Add(points, st);
    }

private:
    DrawBuilder& _builder;
    const Sprite& _sprite;
    Rect _local;
    const Mat3& _toPixels;
    const MeshStyle& _style;
    uint32_t _color;
};

// Positive angles turn counter-clockwise where y points up.
Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Vec2 StartDirection(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Left:
            return {-1, 0};
        case FillOrigin::Right:
            return {1, 0};
        case FillOrigin::Bottom:
            return {0, -1};
        case FillOrigin::Top:
            break;
    }
    return {0, 1};
}

/// Up to four quads, one per quarter turn of the sweep, in sprite coordinates.
void AddRadial(MeshWriter& writer, const FillSpec& fill) {
    constexpr float kQuarter = std::numbers::pi_v<float> / 2;
    constexpr float kWhole = 1e-4f;  // a quarter filled this close to the end counts as whole
    const float turn = fill.clockwise ? -kQuarter : kQuarter;
    const Vec2 centre(0.5f);
    // Half a unit long, so it reaches from the centre to the middle of an edge.
    const Vec2 start = StartDirection(fill.origin) * 0.5f;
    const float quarters = fill.amount * 4;
    // An amount of 0.375 makes 1.5 quarters: k 0 draws a whole one, k 1 half of one, and k 2 ends
    // the loop.
    for (int k = 0; k < 4 && quarters - float(k) > 0; ++k) {
        const float part = std::min(quarters - float(k), 1.f);
        const Vec2 d0 = Rotate(start, turn * float(k));
        const Vec2 d1 = Rotate(start, turn * float(k + 1));
        // Each quarter covers a square from the centre: the middle of the starting edge, the
        // corner, and the middle of the next edge.
        const Vec2 m1 = centre + d0, corner = centre + d0 + d1, m2 = centre + d1;
        if (part >= 1 - kWhole) {
            writer.AddProportional({centre, m1, corner, m2});
            continue;
        }
        const float angle = part * kQuarter;
        // Up to 45 degrees the sweep ends on the first edge. The corner is as far from `m1` as
        // `m1` is from the centre, so the tangent is the fraction of the way there, reaching 1 at
        // 45 degrees. Repeating `p` turns the quad into a triangle.
        if (angle <= kQuarter / 2) {
            const Vec2 p = m1 + (corner - m1) * std::tan(angle);
            writer.AddProportional({centre, m1, p, p});
        } else {
            // Measured back from the quarter's end: at 60 degrees, tan(30) puts `p` about 0.58 of
            // the way from `m2` to the corner.
            const Vec2 p = m2 + (corner - m2) * std::tan(kQuarter - angle);
            writer.AddProportional({centre, m1, corner, p});
        }
    }
}

}  // namespace

void AddSimpleMesh(DrawBuilder& builder, const Sprite& sprite, Rect local, const Mat3& toPixels,
                   const MeshStyle& style) {
    MeshWriter(builder, sprite, local, toPixels, style).AddBox(local.Min(), local.Max(), Vec2(0), Vec2(1));
}

void AddSlicedMesh(DrawBuilder& builder, const Sprite& sprite, Rect local, float unitsPerPixel,
                   const Mat3& toPixels, const MeshStyle& style) {
    const Vec4 border = glm::max(sprite.border, Vec4(0));
    const float left = border.x, bottom = border.y, right = border.z, top = border.w;
    Vec2 low = Vec2(left, bottom) * unitsPerPixel;
    Vec2 high = Vec2(right, top) * unitsPerPixel;
    // Borders that do not fit shrink together.
    const float shrinkX = low.x + high.x > local.width ? SafeDivide(local.width, low.x + high.x) : 1.f;
    const float shrinkY = low.y + high.y > local.height ? SafeDivide(local.height, low.y + high.y) : 1.f;
    // With width 10 and borders of 8 and 12 the factor is 0.5, giving 4 and 6 and an empty middle
    // column. The texture cuts below still use the full borders, so corners are squeezed, not
    // cropped.
    low *= Vec2(shrinkX, shrinkY);
    high *= Vec2(shrinkX, shrinkY);

    const float xs[4] = {local.x, local.x + low.x, local.x + local.width - high.x, local.x + local.width};
    const float ys[4] = {local.y, local.y + low.y, local.y + local.height - high.y, local.y + local.height};
    // At least 1, so that a sprite without a size does not divide by zero.
    const Vec2 size = glm::max(sprite.size, Vec2(1));
    const float ss[4] = {0, left / size.x, 1 - right / size.x, 1};
    const float ts[4] = {0, bottom / size.y, 1 - top / size.y, 1};
    MeshWriter writer(builder, sprite, local, toPixels, style);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            writer.AddBox({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {ss[column], ts[row]},
                          {ss[column + 1], ts[row + 1]});
        }
    }
}

void AddFilledMesh(DrawBuilder& builder, const Sprite& sprite, Rect local, const FillSpec& fill,
                   const Mat3& toPixels, const MeshStyle& style) {
    FillSpec spec = fill;
    spec.amount = std::clamp(fill.amount, 0.f, 1.f);
    if (spec.amount <= 0)
        return;
    MeshWriter writer(builder, sprite, local, toPixels, style);
    Vec2 stMin(0), stMax(1);
    switch (spec.method) {
        case FillMethod::Horizontal:
            // An amount of 0.25 shows 0.75..1 of the sprite from the right, or 0..0.25 for any
            // other origin. Points and texture share the range, so the picture is cropped, not
            // squeezed.
            if (spec.origin == FillOrigin::Right) {
                stMin.x = 1 - spec.amount;
            } else {
                stMax.x = spec.amount;
            }
            break;
        case FillMethod::Vertical:
            if (spec.origin == FillOrigin::Top) {
                stMin.y = 1 - spec.amount;
            } else {
                stMax.y = spec.amount;
            }
            break;
        case FillMethod::Radial360:
            AddRadial(writer, spec);
            return;
    }
    const Vec2 size(local.width, local.height);
    writer.AddBox(local.Min() + stMin * size, local.Min() + stMax * size, stMin, stMax);
}

void AddTiledMesh(DrawBuilder& builder, const Sprite& sprite, Rect local, float unitsPerPixel,
                  const Mat3& toPixels, const MeshStyle& style, int maxTiles) {
    const Vec2 tile = sprite.size * unitsPerPixel;
    // A zero tile would stop the steps from advancing and divide by zero below.
    if (tile.x <= 0 || tile.y <= 0)
        return;
    MeshWriter writer(builder, sprite, local, toPixels, style);
    int emitted = 0;
    // Tiles start at the lower-left corner, and the last in a row or column is cut to fit: over
    // 2.5 tiles of width, the third shows 0..0.5 of the sprite at unchanged scale. Reaching
    // `maxTiles` leaves the rest undrawn.
    for (float y = local.y; y < local.y + local.height && emitted < maxTiles; y += tile.y) {
        const float height = std::min(tile.y, local.y + local.height - y);
        for (float x = local.x; x < local.x + local.width && emitted < maxTiles; x += tile.x, ++emitted) {
            const float width = std::min(tile.x, local.x + local.width - x);
            writer.AddBox({x, y}, {x + width, y + height}, Vec2(0), Vec2(width / tile.x, height / tile.y));
        }
    }
}

// Flips y and moves the local origin to the rectangle's lower-left corner: with y 20 and height
// 30, local 0 lands on 50 and local 30 on 20.
Mat3 PixelRectTransform(const PixelRect& rect) {
    return Mat3(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(rect.x, rect.y + rect.height, 1));
}

namespace {

Rect LocalOf(const PixelRect& rect) {
    return Rect{0, 0, rect.width, rect.height};
}

}  // namespace

void DrawSprite(DrawBuilder& builder, const Sprite& sprite, const PixelRect& rect, const MeshStyle& style,
                const Material* material) {
    builder.SetState(sprite.texture, material);
    AddSimpleMesh(builder, sprite, LocalOf(rect), PixelRectTransform(rect), style);
}

void DrawSlicedSprite(DrawBuilder& builder, const Sprite& sprite, const PixelRect& rect,
                      const MeshStyle& style, const Material* material, float borderScale) {
    builder.SetState(sprite.texture, material);
    // The local rectangle is measured in pixels here, so `borderScale` is the drawn pixels per
    // sprite pixel of border.
    AddSlicedMesh(builder, sprite, LocalOf(rect), borderScale, PixelRectTransform(rect), style);
}

void DrawFilledSprite(DrawBuilder& builder, const Sprite& sprite, const PixelRect& rect, const FillSpec& fill,
                      const MeshStyle& style, const Material* material) {
    builder.SetState(sprite.texture, material);
    AddFilledMesh(builder, sprite, LocalOf(rect), fill, PixelRectTransform(rect), style);
}

void DrawRect(DrawBuilder& builder, const PixelRect& rect, Color color) {
    // Supplies just the default 0..1 texture coordinates; the colour comes from the style.
    static const Sprite kWhite{};
    builder.SetState(0, nullptr);
    MeshStyle style;
    style.color = color;
    AddSimpleMesh(builder, kWhite, LocalOf(rect), PixelRectTransform(rect), style);
}

}  // namespace nk
