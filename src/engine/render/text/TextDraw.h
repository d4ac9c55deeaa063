#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/TextLayout.h"

#include <optional>

namespace nk {

/// Where a layout is drawn: its box's top-left corner goes to `origin`
/// (framebuffer pixels), the whole scaled by `scale` and turned by `rotation`
/// (radians, clockwise on screen) about the origin. With `axes` set the layout is
/// mapped through that matrix instead (its columns are where one layout pixel
/// along x and along y lands), so text can be squashed, sheared or mirrored with
/// what it sits on; `scale` is then the size glyphs are rasterised at.
struct TextPlacement {
    Vec2 origin{0};
    float scale = 1;
    float rotation = 0;
    std::optional<glm::mat2> axes;

    /// The placement for a layout whose top-left corner lands on `origin` and whose
    /// axes map through `axes`: a plain scale and turn when the map keeps shapes,
    /// else the map itself, rasterised at the longer axis's length. Nothing when the
    /// map flattens the layout to a line or a point.
    static std::optional<TextPlacement> Through(Vec2 origin, const glm::mat2& axes);
};

/// A border around every glyph, `width` pixels before the placement's scale.
struct TextOutline {
    Color color = Color::Black();
    float width = 1;
};

/// Appends the quads of a layout to `list` with the Text shader: first every
/// outline quad, then every fill quad, so borders never cover a neighbour's
/// fill. Glyphs are rasterised at the layout size times the scale; unrotated
/// text is snapped to whole pixels; a placement whose axes flatten the text draws
/// nothing. Quads join the list's last command when
/// texture, shader, blend and clip match, so a label costs one command per
/// atlas page it uses. New glyphs reach the device at the atlas's next Flush.
void AppendText(DrawList& list, GlyphAtlas& atlas, const TextLayout& layout, const TextPlacement& placement,
                Color fill, std::optional<TextOutline> outline = std::nullopt,
                std::optional<ClipRect> clip = std::nullopt);

}  // namespace nk
