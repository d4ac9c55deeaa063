/*
 * Breaks shaped text into lines, fits it to a box and places its glyphs, and answers size queries
 * along the same path. TextLayout::Make resolves the font chain, shapes the text once, settles the
 * size and lets TextLayoutBuilder fill the layout. Shaped advances are per unit of font size, so
 * FitSize can try many sizes by multiplying, without shaping again. The first font of the chain
 * alone supplies the line metrics, even where glyphs come from fallbacks. A box side of 0 or less
 * means no limit in that direction.
 */
#include "engine/render/text/TextLayout.h"

#include "engine/base/Log.h"
#include "engine/render/text/TextShaping.h"
#include "engine/render/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace nk {

namespace {

constexpr float kFitTolerancePx = 0.01f;
constexpr float kSizeStepPx = 0.5f;

using text::LineBreaks;
using text::ShapedText;

std::vector<const Font*> ChainOrWarn(const FontLibrary& fonts, std::string_view name) {
    auto chain = fonts.Chain(name);
    if (chain.empty()) {
        Log::Warning("text uses the font '{}', which is not loaded", name);
    }
    return chain;
}

// Line spacing counts only between baselines, not after the last line. With ascender 12, descender
// -4 and an advance of 20, three lines take 16 + 40 = 56.
float BlockHeight(const FontMetrics& metrics, float lineAdvance, size_t lineCount) {
    if (lineCount == 0) {
        return 0;
    }
    return metrics.ascender - metrics.descender + float(lineCount - 1) * lineAdvance;
}

// With room 100 and extent 40 the offsets are 0, 30 and 60. Without a box the room is 0, so
// centred text gets -20 and straddles the origin, and end-aligned text gets -40 and finishes
// there.
float AlignOffset(float room, float extent, int alignment) {
    room = std::max(room, 0.f);
    switch (alignment) {
        case 0:
            return 0;
        case 1:
            return (room - extent) / 2;
        default:
            return room - extent;
    }
}

float WrapWidth(const TextStyle& style, Vec2 box) {
    return style.wrap ? box.x : 0;
}

bool Fits(const ShapedText& shaped, const Font& primary, const TextStyle& style, Vec2 box, float size) {
    const LineBreaks breaks = text::BreakLines(shaped, size, WrapWidth(style, box));
    // A size at which a word had to be split does not count as fitting, even if the pieces would
    // fit the box.
    if (breaks.brokeWord) {
        return false;
    }
    if (box.x > 0) {
        for (const auto& line : breaks.lines) {
            if (line.width > box.x + kFitTolerancePx) {
                return false;
            }
        }
    }
    const FontMetrics metrics = primary.Metrics(size);
    const float height = BlockHeight(metrics, metrics.lineHeight * style.lineSpacing, breaks.lines.size());
    return box.y <= 0 || height <= box.y + kFitTolerancePx;
}

// Returns style.size when it fits or is already no larger than minSize. Otherwise the result is a
// half-pixel step, or minSize itself when no step fits, so the text may still overflow the box.
float FitSize(const ShapedText& shaped, const Font& primary, const TextStyle& style, Vec2 box,
              float minSize) {
    if (Fits(shaped, primary, style, box, style.size) || style.size <= minSize) {
        return style.size;
    }
    // Candidates: the half-pixel steps below style.size, down to minSize; fitting is taken as
    // monotonic in the size, so the largest fitting step is found by bisection.
    const int highest = int(std::ceil(style.size / kSizeStepPx)) - 1;
    const int lowest = int(std::ceil(minSize / kSizeStepPx));
    int low = lowest, high = highest, best = -1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (Fits(shaped, primary, style, box, float(mid) * kSizeStepPx)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return best < 0 ? minSize : float(best) * kSizeStepPx;
}

// The end of the longest prefix of the line that leaves room for `reserve` pixels within `maxWidth`.
uint32_t TrimmedEnd(const ShapedText& shaped, const text::LineRange& line, float size, float maxWidth,
                    float reserve) {
    uint32_t end = line.visibleEnd;
    float width = line.width;
    while (end > line.start && width + reserve > maxWidth + kFitTolerancePx) {
        --end;
        width -= shaped.advance[end] * size;
        // Goes back to the start of the cluster, so a ligature or a letter with its combining
        // marks is dropped whole and never cut in half.
        while (end > line.start && !shaped.clusterStart[end]) {
            --end;
            width -= shaped.advance[end] * size;
        }
    }
    // Drops spaces before the cut so the ellipsis sits right after the last word. The width is not
    // updated, as only the end is returned and Build measures the range again.
    while (end > line.start && text::IsBreakingSpace(shaped.text[end - 1])) {
        --end;
    }
    return end;
}

}  // namespace

// Fills a TextLayout whose style, size and box are already set; Build reads all three. It borrows
// the shaped text, the chain and the layout, so they must stay alive until Build returns.
struct TextLayoutBuilder {
    const ShapedText& shaped;
    std::span<const Font* const> chain;
    TextLayout& layout;
    ShapedText ellipsis;

    void PlaceGlyphs(const ShapedText& source, uint32_t start, uint32_t end, Vec2 pen) {
        const auto& glyphs = source.glyphs;
        // The binary search relies on glyphs being in ascending cluster order, where a cluster is
        // an index into the code points. Both ends are tested on the cluster, so a range takes
        // whole clusters.
        auto it = std::lower_bound(glyphs.begin(), glyphs.end(), start,
                                   [](const text::ShapedGlyph& g, uint32_t at) { return g.cluster < at; });
        const float size = layout._size;
        for (; it != glyphs.end() && it->cluster < end; ++it) {
            // Shaping offsets point upwards while layout y grows downwards, hence the minus.
            layout._glyphs.push_back(
                {it->font, it->glyph, {pen.x + it->offsetX * size, pen.y - it->offsetY * size}});
            pen.x += it->advance * size;
        }
    }

    // Shaped on first use and then kept for the other lines. Glyph 0 means that no font in the
    // chain has the single ellipsis character, in which case three full stops stand in.
    const ShapedText& Ellipsis() {
        if (ellipsis.text.empty()) {
            ellipsis = text::Shape(chain, U"\u2026");
            if (ellipsis.glyphs.empty() || ellipsis.glyphs.front().glyph == 0) {
                ellipsis = text::Shape(chain, U"...");
            }
        }
        return ellipsis;
    }

    void Build() {
        const TextStyle& style = layout._style;
        const float size = layout._size;
        const Vec2 box = layout._box;
        const FontMetrics metrics = chain.front()->Metrics(size);
        const float lineAdvance = metrics.lineHeight * style.lineSpacing;
        const LineBreaks breaks = text::BreakLines(shaped, size, WrapWidth(style, box));
        layout._clipped = breaks.brokeWord;

        size_t kept = breaks.lines.size();
        const bool truncates =
            style.overflow == TextOverflow::Truncate || style.overflow == TextOverflow::Ellipsis;
        if (truncates && box.y > 0 && kept > 1) {
            // The first line takes ascender minus descender and each further one a line advance. A
            // box 60 high with a first line of 16 and an advance of 20 leaves 44, so 1 + 2 = 3
            // lines are kept. One line stays even when the box is too low for it, and the 1e-3
            // floor avoids dividing by zero when the advance is 0.
            const float room = box.y - (metrics.ascender - metrics.descender);
            const size_t fitting =
                room < 0 ? 1 : 1 + size_t(std::floor(room / std::max(lineAdvance, 1e-3f) + kFitTolerancePx));
            if (fitting < kept) {
                kept = fitting;
                layout._clipped = true;
            }
        }
        const bool droppedLines = kept < breaks.lines.size();
        layout._height = BlockHeight(metrics, lineAdvance, kept);
        layout._top = AlignOffset(box.y, layout._height, int(style.vAlign));

        for (size_t i = 0; i < kept; ++i) {
            const auto& range = breaks.lines[i];
            const bool tooWide = box.x > 0 && range.width > box.x + kFitTolerancePx;
            // Dropped lines put an ellipsis on the last kept line even if that line is narrow; a
            // line that is too wide gets its own wherever it stands. Neither happens without a box
            // width.
            const bool ellipsize = style.overflow == TextOverflow::Ellipsis && box.x > 0 &&
                                   ((i + 1 == kept && droppedLines) || tooWide);
            TextLine line;
            line.firstGlyph = uint32_t(layout._glyphs.size());
            line.firstCodePoint = range.start;
            line.baseline = layout._top + metrics.ascender + float(i) * lineAdvance;
            uint32_t end = range.visibleEnd;
            float ellipsisWidth = 0;
            if (ellipsize) {
                const ShapedText& dots = Ellipsis();
                ellipsisWidth = text::RangeWidth(dots, 0, uint32_t(dots.text.size()), size);
                end = TrimmedEnd(shaped, range, size, box.x, ellipsisWidth);
                layout._clipped = true;
            }
            line.codePointCount = end - range.start;
            // Measured again because trimming may have moved the end. The ellipsis counts towards
            // the width, so alignment treats text and dots as one piece.
            line.width = text::RangeWidth(shaped, range.start, end, size) + ellipsisWidth;
            line.x = AlignOffset(box.x, line.width, int(style.hAlign));
            PlaceGlyphs(shaped, range.start, end, {line.x, line.baseline});
            if (ellipsize) {
                const float penX = line.x + line.width - ellipsisWidth;
                // Reads the member that the Ellipsis call above has filled in this same pass.
                PlaceGlyphs(ellipsis, 0, uint32_t(ellipsis.text.size()), {penX, line.baseline});
            }
            line.glyphCount = uint32_t(layout._glyphs.size()) - line.firstGlyph;
            layout._width = std::max(layout._width, line.width);
            layout._lines.push_back(line);
        }
    }
};

TextLayout TextLayout::Make(const FontLibrary& fonts, const TextStyle& style, std::string_view utf8,
                            Vec2 box) {
    TextLayout layout;
    layout._style = style;
    layout._size = style.size;
    layout._box = box;
    const auto chain = ChainOrWarn(fonts, style.font);
    // With no font loaded the result has no lines or glyphs but still carries the requested style,
    // size and box.
    if (chain.empty()) {
        return layout;
    }
    const ShapedText shaped = text::Shape(chain, DecodeUtf8(utf8));
    if (style.overflow == TextOverflow::Shrink) {
        layout._size = FitSize(shaped, *chain.front(), style, box, style.minSize);
    }
    TextLayoutBuilder builder{shaped, chain, layout, {}};
    builder.Build();
    return layout;
}

float PreferredWidth(const FontLibrary& fonts, const TextStyle& style, std::string_view utf8) {
    const auto chain = ChainOrWarn(fonts, style.font);
    if (chain.empty()) {
        return 0;
    }
    const ShapedText shaped = text::Shape(chain, DecodeUtf8(utf8));
    float width = 0;
    // A width of 0 turns wrapping off here, so the result is the widest unwrapped line whatever
    // style.wrap says.
    for (const auto& line : text::BreakLines(shaped, style.size, 0).lines) {
        width = std::max(width, line.width);
    }
    return width;
}

float PreferredHeight(const FontLibrary& fonts, const TextStyle& style, std::string_view utf8, float width) {
    const auto chain = ChainOrWarn(fonts, style.font);
    if (chain.empty()) {
        return 0;
    }
    const ShapedText shaped = text::Shape(chain, DecodeUtf8(utf8));
    const size_t lines = text::BreakLines(shaped, style.size, style.wrap ? width : 0).lines.size();
    const FontMetrics metrics = chain.front()->Metrics(style.size);
    return BlockHeight(metrics, metrics.lineHeight * style.lineSpacing, lines);
}

// The code point is shaped by itself, so kerning with neighbours is not included. A line feed has
// no advance.
float CodePointAdvance(const FontLibrary& fonts, std::string_view font, char32_t codePoint, float sizePx) {
    const auto chain = ChainOrWarn(fonts, font);
    if (chain.empty() || codePoint == U'\n') {
        return 0;
    }
    const ShapedText shaped = text::Shape(chain, std::u32string(1, codePoint));
    return shaped.advance.empty() ? 0 : shaped.advance.front() * sizePx;
}

// Looks up the named font alone, without fallbacks, and returns zero metrics for an unknown name
// without logging.
FontMetrics LineMetrics(const FontLibrary& fonts, std::string_view font, float sizePx) {
    const Font* found = fonts.Find(font);
    return found ? found->Metrics(sizePx) : FontMetrics{};
}

// Applies the same search as the Shrink overflow mode, but with the caller's minSize and whatever
// overflow the style names. When style.size is already below minSize, style.size is returned.
float BestFitSize(const FontLibrary& fonts, const TextStyle& style, std::string_view utf8, Vec2 box,
                  float minSize) {
    const auto chain = ChainOrWarn(fonts, style.font);
    if (chain.empty()) {
        return minSize;
    }
    const ShapedText shaped = text::Shape(chain, DecodeUtf8(utf8));
    return FitSize(shaped, *chain.front(), style, box, minSize);
}

}  // namespace nk
