#pragma once

#include "engine/render/DrawBuilder.h"

namespace nk {

/// A rectangle in framebuffer pixels by its top-left corner and size, y downwards.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal fills take Left or Right, vertical ones Bottom or
/// Top; a radial fill sweeps from the middle of that edge around the centre.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

/// How much of a picture is shown, as for progress bars and clock faces.
struct FillSpec {
    FillMethod method = FillMethod::Horizontal;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1;       // 0..1; values outside are clamped
    bool clockwise = true;  // radial fills only, as seen on screen
};

/// The per-quad look of a mesh: tint, the shaders' per-instance `fill` value, and
/// mirroring within the rectangle.
struct MeshStyle {
    Color color = Color::White();
    float fill = 0;
    bool flipX = false;
    bool flipY = false;
};

// Meshes in a local space with y upwards, placed by `toPixels` (local units to
// framebuffer pixels). They append quads with the builder's current state; the
// caller sets the texture and material first.

/// The whole sprite stretched over `local`. One quad.
void AddSimpleMesh(DrawBuilder& builder, const Sprite& sprite, Rect local, const Mat3& toPixels,
                   const MeshStyle& style);
/// Nine-slice by the sprite's border: corners keep their size (`unitsPerPixel` local
/// units per sprite pixel), edges stretch one way, the centre both. When the rectangle
/// is smaller than two borders they shrink in proportion. Empty cells are left out,
/// so a sprite without border gives one quad and one with all four gives nine.
void AddSlicedMesh(DrawBuilder& builder, const Sprite& sprite, Rect local, float unitsPerPixel,
                   const Mat3& toPixels, const MeshStyle& style);
/// The part of the sprite a fill shows: one quad for horizontal and vertical fills, up
/// to four (one per quarter turn) for radial ones. Nothing for an amount of 0.
void AddFilledMesh(DrawBuilder& builder, const Sprite& sprite, Rect local, const FillSpec& fill,
                   const Mat3& toPixels, const MeshStyle& style);
/// The sprite repeated at its own size (`unitsPerPixel` local units per pixel) from the
/// lower-left corner, the last row and column cut to fit. At most `maxTiles` quads.
void AddTiledMesh(DrawBuilder& builder, const Sprite& sprite, Rect local, float unitsPerPixel,
                  const Mat3& toPixels, const MeshStyle& style, int maxTiles = 1024);

/// The transform that puts a local rectangle (0, 0, width, height) with y upwards onto
/// `rect` in pixels.
Mat3 PixelRectTransform(const PixelRect& rect);

// Helpers for user interface images in pixels. Each sets the builder's state to the
// sprite's texture and `material` (null: the plain sprite shader) within the clip stack.

void DrawSprite(DrawBuilder& builder, const Sprite& sprite, const PixelRect& rect,
                const MeshStyle& style = {}, const Material* material = nullptr);
/// Nine-slice with borders drawn at `borderScale` pixels per sprite pixel.
void DrawSlicedSprite(DrawBuilder& builder, const Sprite& sprite, const PixelRect& rect,
                      const MeshStyle& style = {}, const Material* material = nullptr, float borderScale = 1);
void DrawFilledSprite(DrawBuilder& builder, const Sprite& sprite, const PixelRect& rect, const FillSpec& fill,
                      const MeshStyle& style = {}, const Material* material = nullptr);
/// A plain coloured rectangle (texture 0, the plain sprite shader).
void DrawRect(DrawBuilder& builder, const PixelRect& rect, Color color);

}  // namespace nk
