/*
 * Turns a finished layout into textured quads in a draw list. AppendText runs the outline pass and
 * then the fill pass; in each, Quads asks the atlas for every glyph and QuadWriter computes its
 * corners and texture coordinates, after which Emit groups the quads by atlas page and appends
 * vertices and indices. CommandFor decides whether a quad extends the last draw command or starts
 * another. TextPlacement::Through prepares the placement, choosing between a scale with a turn and
 * a full matrix.
 */
#include "engine/render/text/TextDraw.h"

#include <algorithm>
#include <cmath>

namespace nk {

namespace {

struct GlyphQuad {
    int page;
    Vec2 corners[4];  // top-left, top-right, bottom-right, bottom-left
    Vec2 uvMin, uvMax;
};

// Holds the placement by reference, so the placement has to outlive the writer. The sine and
// cosine are worked out once for all glyphs of a layout.
class QuadWriter {
public:
    QuadWriter(const TextPlacement& placement, float pageSize)
        : _placement(placement),
          _pageSize(pageSize),
          _cos(std::cos(placement.rotation)),
          _sin(std::sin(placement.rotation)) {}

    // The quad of an atlas entry drawn with its pen at `pen` (layout pixels), or nothing for a blank.
    std::optional<GlyphQuad> Make(const AtlasGlyph& entry, Vec2 pen, float drawSize) const {
        // This return also guards the division below: a failed glyph has a rasterSize of 0.
        if (entry.page < 0) {
            return std::nullopt;
        }
        const float scale = _placement.scale;
        // The drawSize here is the layout size before scaling. A 16.3 px request rasterised at
        // 16.5 shrinks by about 0.988; one of 1500 px, clamped to 1000 by the atlas, grows by 1.5.
        const float stretch = drawSize * scale / entry.rasterSize;  // 1 unless the size was rounded
        const Vec2 min = Vec2(entry.left, entry.top) * stretch;
        const Vec2 max = min + Vec2(float(entry.width), float(entry.height)) * stretch;
        GlyphQuad quad;
        quad.page = entry.page;
        if (_placement.axes) {
            // Back to layout pixels, then through the placement's own axes.
            const glm::mat2& axes = *_placement.axes;
            // The bitmap's extents are in scaled pixels while the pen is in layout pixels.
            // Dividing by the scale brings them together, and the matrix then applies the whole
            // mapping once.
            const Vec2 from = pen + min / scale;
            const Vec2 to = pen + max / scale;
            quad.corners[0] = _placement.origin + axes * from;
            quad.corners[1] = _placement.origin + axes * Vec2(to.x, from.y);
            quad.corners[2] = _placement.origin + axes * to;
            quad.corners[3] = _placement.origin + axes * Vec2(from.x, to.y);
        } else if (_placement.rotation == 0) {
            // Only the pen is rounded. Bitmap offsets are whole numbers, so with a stretch of 1
            // each texel lands on exactly one pixel.
            const Vec2 origin = glm::round(_placement.origin + pen * scale);
            quad.corners[0] = origin + min;
            quad.corners[1] = origin + Vec2(max.x, min.y);
            quad.corners[2] = origin + max;
            quad.corners[3] = origin + Vec2(min.x, max.y);
        } else {
            const Vec2 origin = pen * scale;
            quad.corners[0] = Turn(origin + min);
            quad.corners[1] = Turn(origin + Vec2(max.x, min.y));
            quad.corners[2] = Turn(origin + max);
            quad.corners[3] = Turn(origin + Vec2(min.x, max.y));
        }
        quad.uvMin = Vec2(float(entry.x), float(entry.y)) / _pageSize;
        quad.uvMax = Vec2(float(entry.x + entry.width), float(entry.y + entry.height)) / _pageSize;
        return quad;
    }

private:
    Vec2 Turn(Vec2 offset) const {
        return _placement.origin + Vec2(offset.x * _cos - offset.y * _sin, offset.x * _sin + offset.y * _cos);
    }

    const TextPlacement& _placement;
    float _pageSize;
    float _cos, _sin;
};

// Joining requires the last command's index range to end where the next indices will go, so call
// this before pushing them. The reference points into list.commands and lasts only until another
// command is added.
DrawCommand& CommandFor(DrawList& list, TextureId texture, const std::optional<ClipRect>& clip) {
    const auto end = uint32_t(list.indices.size());
    if (list.LastCommandOpen()) {
        DrawCommand& last = list.commands.back();
        if (last.texture == texture && last.shader == ShaderKind::Text && last.blend == BlendMode::Alpha &&
            last.params == Vec4(0) && last.clip == clip && last.firstIndex + last.indexCount == end) {
            return last;
        }
    }
    DrawCommand command;
    command.texture = texture;
    command.shader = ShaderKind::Text;
    command.clip = clip;
    command.firstIndex = end;
    return list.commands.emplace_back(command);
}

void Emit(DrawList& list, const GlyphAtlas& atlas, std::vector<GlyphQuad>& quads, Color color,
          const std::optional<ClipRect>& clip) {
    static constexpr uint32_t kQuadIndices[] = {0, 1, 2, 2, 3, 0};
    // Sorting by page keeps each page's quads together, so a pass starts at most one command per
    // page. A stable sort keeps the layout order within a page.
    std::stable_sort(quads.begin(), quads.end(),
                     [](const auto& a, const auto& b) { return a.page < b.page; });
    const uint32_t packed = color.Packed();
    for (const GlyphQuad& quad : quads) {
        DrawCommand& command = CommandFor(list, atlas.PageTexture(quad.page), clip);
        const auto base = uint32_t(list.vertices.size());
        const Vec2 uvs[4] = {
            quad.uvMin, {quad.uvMax.x, quad.uvMin.y}, quad.uvMax, {quad.uvMin.x, quad.uvMax.y}};
        for (int i = 0; i < 4; ++i) {
            list.vertices.push_back({quad.corners[i].x, quad.corners[i].y, uvs[i].x, uvs[i].y, packed, 0});
        }
        for (uint32_t index : kQuadIndices) {
            list.indices.push_back(base + index);
        }
        command.indexCount += 6;
    }
}

std::vector<GlyphQuad> Quads(GlyphAtlas& atlas, const TextLayout& layout, const QuadWriter& writer,
                             float drawSize, float outlinePx) {
    std::vector<GlyphQuad> quads;
    quads.reserve(layout.Glyphs().size());
    for (const LaidGlyph& glyph : layout.Glyphs()) {
        // The atlas gets the size with the scale already applied, while the writer gets the plain
        // layout size and applies the scale itself.
        const AtlasGlyph& entry = atlas.Get(*glyph.font, glyph.glyph, drawSize, outlinePx);
        if (auto quad = writer.Make(entry, glyph.position, layout.Size())) {
            quads.push_back(*quad);
        }
    }
    return quads;
}

/// Below this many square pixels per square layout pixel the text is a line at most.
constexpr float kFlatArea = 1e-6f;
/// How far from a plain scale and turn a map may be and still draw as one.
constexpr float kShapeTolerance = 1e-4f;

}  // namespace

std::optional<TextPlacement> TextPlacement::Through(Vec2 origin, const glm::mat2& axes) {
    const float area = glm::determinant(axes);
    const float alongX = glm::length(axes[0]);
    const float alongY = glm::length(axes[1]);
    // The limit grows with the axes' lengths, so a large map with nearly parallel axes also counts
    // as flat: lengths of 1000 and 1000 need an area above 1.
    if (std::abs(area) <= kFlatArea * std::max(1.f, alongX * alongY))
        return std::nullopt;
    TextPlacement placement;
    placement.origin = origin;
    const float longer = std::max(alongX, alongY);
    // A positive area rules out mirroring; the other tests ask for axes of equal length at right
    // angles. Axes (0,2) and (-2,0) pass and give scale 2 with a quarter turn, whereas (3,0) and
    // (0,1) keep the matrix and rasterise at 3.
    const bool keepsShape = area > 0 && std::abs(alongX - alongY) <= kShapeTolerance * longer &&
                            std::abs(glm::dot(axes[0], axes[1])) <= kShapeTolerance * longer * longer;
    if (keepsShape) {
        placement.scale = alongX;
        placement.rotation = std::atan2(axes[0].y, axes[0].x);
    } else {
        placement.scale = longer;
        placement.axes = axes;
    }
    return placement;
}

void AppendText(DrawList& list, GlyphAtlas& atlas, const TextLayout& layout, const TextPlacement& placement,
                Color fill, std::optional<TextOutline> outline, std::optional<ClipRect> clip) {
    if (layout.Glyphs().empty() || placement.scale <= 0) {
        return;
    }
    // A caller can fill in the axes without going through Through, so flatness is tested here as
    // well.
    if (placement.axes && std::abs(glm::determinant(*placement.axes)) <= kFlatArea) {
        return;
    }
    const QuadWriter writer(placement, float(atlas.PageSize()));
    const float drawSize = layout.Size() * placement.scale;
    if (outline && outline->width > 0 && outline->color.a > 0) {
        auto quads = Quads(atlas, layout, writer, drawSize, outline->width * placement.scale);
        Emit(list, atlas, quads, outline->color, clip);
    }
    auto quads = Quads(atlas, layout, writer, drawSize, 0);
    Emit(list, atlas, quads, fill, clip);
}

}  // namespace nk
