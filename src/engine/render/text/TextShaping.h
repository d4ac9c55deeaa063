#pragma once

// The steps behind TextLayout: shaping a whole text once, in ems, and finding
// its lines at a size. Used by TextLayout; not meant for other callers.

#include "engine/render/text/Font.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nk::text {

/// One shaped glyph. Advances and offsets are in ems of the size the text is
/// drawn at, so one shaping serves every size.
struct ShapedGlyph {
    const Font* font = nullptr;
    uint32_t glyph = 0;
    uint32_t cluster = 0;  // index of the first code point the glyph draws
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;  // upwards, as fonts measure
};

/// A text split into runs of one face each and shaped. Line feeds stay in
/// `text` but get no glyph; glyphs are in code point order.
struct ShapedText {
    std::u32string text;
    std::vector<ShapedGlyph> glyphs;
    std::vector<float> advance;         // per code point, in ems; a cluster's width sits on its first
    std::vector<uint8_t> clusterStart;  // whether a line may start at this code point at all
};

/// Shapes left to right. Each code point is drawn by the first font of `chain`
/// that has it (spaces and marks stay with the face before them); one that no
/// font has is drawn with the first font's missing-glyph box. Tabs shape as
/// spaces; carriage returns are kept but get no glyph. `chain` must not be empty.
ShapedText Shape(std::span<const Font* const> chain, std::u32string text);

/// A line as a range of code points; the trailing spaces in [visibleEnd, end)
/// hang past the edge and count for nothing.
struct LineRange {
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t visibleEnd = 0;
    float width = 0;  // pixels
};

struct LineBreaks {
    std::vector<LineRange> lines;
    bool brokeWord = false;  // some line had to be cut inside a word
};

/// Greedy line breaking at `sizePx`. Line feeds always break; with a positive
/// `maxWidth` lines also break at spaces, between CJK characters (not before
/// closing nor after opening punctuation) and, for a word wider than the whole
/// width, inside the word. Every line holds at least one cluster.
LineBreaks BreakLines(const ShapedText& shaped, float sizePx, float maxWidth);

/// Width in pixels of code points [start, end) at `sizePx`.
float RangeWidth(const ShapedText& shaped, uint32_t start, uint32_t end, float sizePx);

bool IsBreakingSpace(char32_t c);
/// Whether a line may end between `before` and `after` (neither a line feed).
bool CanBreakBetween(char32_t before, char32_t after);

}  // namespace nk::text
