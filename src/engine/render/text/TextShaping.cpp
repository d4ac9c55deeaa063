/*
 * Turns text into lines in two stages that share code point indices into one string. Shape cuts
 * the text at line feeds, ShapeParagraph cuts each paragraph into runs of one face, and ShapeRun
 * lets HarfBuzz shape a run and records the widths in ems. BreakLines then needs just the advance
 * and clusterStart arrays, so one shaping can be broken again at another size or width. Those
 * indices must stay aligned with the text, which is why characters are replaced one for one or
 * skipped, but never removed.
 */
#include "engine/render/text/TextShaping.h"

#include <hb.h>

#include <algorithm>

namespace nk::text {

namespace {

// RangeWidth scales a sum of ems while BreakParagraph sums scaled advances, so the two can differ
// by float rounding. Without this slack, a text placed in a box of exactly its measured width
// could wrap.
constexpr float kWidthTolerancePx = 0.01f;

// Both ends of each range are included.
bool InRanges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// Scripts written without spaces between words: a line may break between any two of their characters.
bool IsCjk(char32_t c) {
    // Hangul syllables (from U+AC00) are not listed, so Korean words break at their spaces.
    return InRanges(c, {{0x2E80, 0x2FFF},
                        {0x3000, 0x303F},
                        {0x3040, 0x30FF},
                        {0x3100, 0x312F},
                        {0x3190, 0x33FF},
                        {0x3400, 0x4DBF},
                        {0x4E00, 0x9FFF},
                        {0xF900, 0xFAFF},
                        {0xFE30, 0xFE4F},
                        {0xFF00, 0xFFEF},
                        {0x20000, 0x3FFFF}});
}

// Characters that must not start a line: closing brackets, stops, small kana, the prolonged sound mark.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"!),.:;?]}%\u2019\u201D\u2026\u2025\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019"
        U"\u301B\u301E\u30FB\u30FC\u309D\u309E\u30FD\u30FE\u3005\u3041\u3043\u3045\u3047\u3049\u3063\u3083"
        U"\u3085\u3087\u308E\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
        U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1E\uFF1F\uFF3D\uFF5D\uFF5E\uFF60\uFF61\uFF63\uFF64";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Characters that must not end a line: opening brackets and quotes.
bool IsOpening(char32_t c) {
    static constexpr std::u32string_view kOpening =
        U"([{\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\u301D\uFF08\uFF1C\uFF3B"
        U"\uFF5B\uFF5F\uFF62\uFF04\uFFE5";
    return kOpening.find(c) != std::u32string_view::npos;
}

// A mark, joiner or variation selector shaped in another run than its base could not combine with
// it, and a space in another face would split a run for nothing.
bool StaysWithPreviousFace(char32_t c) {
    if (IsBreakingSpace(c) || c == 0x00A0 || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) {
        return true;
    }
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

const Font* FaceFor(char32_t c, const Font* previous, std::span<const Font* const> chain) {
    // Staying is a preference only: a mark the previous face lacks goes through the chain like any
    // other character.
    if (previous && StaysWithPreviousFace(c) && previous->Covers(c)) {
        return previous;
    }
    for (const Font* font : chain) {
        if (font->Covers(c)) {
            return font;
        }
    }
    return chain.front();
}

// Shapes text[start, end), a run of one face, with the rest of the paragraph [from, to) as context.
void ShapeRun(const Font& font, const std::u32string& text, uint32_t from, uint32_t to, uint32_t start,
              uint32_t end, hb_buffer_t* buffer, ShapedText& out) {
    hb_buffer_clear_contents(buffer);
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    // Passing the whole paragraph with an item offset lets HarfBuzz see the neighbours of the run,
    // while it makes glyphs for the run alone.
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const uint32_t*>(text.data() + from), int(to - from),
                             start - from, int(end - start));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Fills in just what is still unset, here script and language, so the direction has to be set
    // before it.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font.ShapingFont(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float toEm = 1.f / float(font.UnitsPerEm());
    for (unsigned i = 0; i < count; ++i) {
        // HarfBuzz numbers clusters from the start of the array it was given, which is `from`, not
        // `start`. With from = 10, cluster 3 is code point 13 of the text.
        const uint32_t cluster = from + infos[i].cluster;
        ShapedGlyph glyph{&font,
                          infos[i].codepoint,
                          cluster,
                          float(positions[i].x_advance) * toEm,
                          float(positions[i].x_offset) * toEm,
                          float(positions[i].y_offset) * toEm};
        out.glyphs.push_back(glyph);
        // Several glyphs may share a cluster, such as a base and its mark, so their advances add
        // up. The other code points of a ligature keep advance 0 and clusterStart 0.
        out.advance[cluster] += glyph.advance;
        out.clusterStart[cluster] = 1;
    }
}

void ShapeParagraph(std::span<const Font* const> chain, uint32_t from, uint32_t to, hb_buffer_t* buffer,
                    ShapedText& out) {
    uint32_t runStart = from;
    const Font* runFont = nullptr;
    for (uint32_t i = from; i < to; ++i) {
        if (out.text[i] == U'\r') {  // kept in the text for its indices, but never drawn
            if (runFont) {
                ShapeRun(*runFont, out.text, from, to, runStart, i, buffer, out);
            }
            // Forgetting the face ends the run here, so the next character picks its font afresh.
            runFont = nullptr;
            runStart = i + 1;
            continue;
        }
        const Font* font = FaceFor(out.text[i], runFont, chain);
        if (font != runFont && runFont) {
            // The run is shaped up to, but without, the character that changed the face; that one
            // opens the next run.
            ShapeRun(*runFont, out.text, from, to, runStart, i, buffer, out);
            runStart = i;
        }
        runFont = font;
    }
    if (runFont) {
        ShapeRun(*runFont, out.text, from, to, runStart, to, buffer, out);
    }
}

}  // namespace

bool IsBreakingSpace(char32_t c) {
    // U+2007 and U+00A0 are left out because they are non-breaking. The carriage return counts as
    // a space so that MakeLine trims it before a line feed. Tabs need no entry, as Shape has
    // replaced them.
    return c == U' ' || c == U'\r' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007);
}

// The order of the tests matters: a space before an opening bracket or after a closing one decides
// first, and punctuation rules apply only where no space is involved.
bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsBreakingSpace(after)) {
        return false;  // spaces hang at the end of the line they follow
    }
    if (IsBreakingSpace(before)) {
        return true;
    }
    if (IsClosing(after) || IsOpening(before)) {
        return false;
    }
    return IsCjk(before) || IsCjk(after);
}

ShapedText Shape(std::span<const Font* const> chain, std::u32string text) {
    ShapedText out;
    std::replace(text.begin(), text.end(), U'\t', U' ');
    out.text = std::move(text);
    out.advance.assign(out.text.size(), 0.f);
    out.clusterStart.assign(out.text.size(), 0);
    hb_buffer_t* buffer = hb_buffer_create();
    uint32_t from = 0;
    const auto size = uint32_t(out.text.size());
    // The extra pass at i == size closes the last paragraph, which no line feed ends.
    for (uint32_t i = 0; i <= size; ++i) {
        if (i == size || out.text[i] == U'\n') {
            ShapeParagraph(chain, from, i, buffer, out);
            if (i < size) {
                // A line feed gets no glyph, so ShapeRun would leave it unmarked.
                out.clusterStart[i] = 1;
            }
            from = i + 1;
        }
    }
    hb_buffer_destroy(buffer);
    return out;
}

float RangeWidth(const ShapedText& shaped, uint32_t start, uint32_t end, float sizePx) {
    float ems = 0;
    for (uint32_t i = start; i < end; ++i) {
        ems += shaped.advance[i];
    }
    return ems * sizePx;
}

namespace {

LineRange MakeLine(const ShapedText& shaped, uint32_t start, uint32_t end, float sizePx) {
    uint32_t visibleEnd = end;
    // A line of spaces alone shrinks to an empty visible range of width 0.
    while (visibleEnd > start && IsBreakingSpace(shaped.text[visibleEnd - 1])) {
        --visibleEnd;
    }
    return {start, end, visibleEnd, RangeWidth(shaped, start, visibleEnd, sizePx)};
}

// Where a line starting at `start` that overflows at code point `overflow` is cut when no
// break opportunity exists: before the overflowing cluster, yet after at least one cluster.
uint32_t ForcedBreak(const ShapedText& shaped, uint32_t start, uint32_t overflow, uint32_t paragraphEnd) {
    uint32_t at = overflow;
    while (at > start && !shaped.clusterStart[at]) {
        --at;
    }
    if (at > start) {
        return at;
    }
    // The first cluster alone is too wide. It is kept whole, since returning `start` would keep
    // BreakParagraph from advancing. With clusters at 0 and 3 and an overflow at 1, the cut falls
    // at 3.
    at = start + 1;
    while (at < paragraphEnd && !shaped.clusterStart[at]) {
        ++at;
    }
    return at;
}

// Example at 20 px with 0.5 em per character and maxWidth 45: "ab cd" reaches 50 at 'd', the last
// break is 3, so the lines are [0, 3) with visible width 20 and [3, 5). The do-while gives an
// empty paragraph its one empty line, and `end` lies past `start` while text remains, so the loop
// finishes.
void BreakParagraph(const ShapedText& shaped, uint32_t from, uint32_t to, float sizePx, float maxWidth,
                    LineBreaks& out) {
    const std::u32string& text = shaped.text;
    uint32_t start = from;
    do {
        uint32_t end = to;
        if (maxWidth > 0) {
            uint32_t lastBreak = start;
            float width = 0;
            for (uint32_t i = start; i < to; ++i) {
                width += shaped.advance[i] * sizePx;
                // Spaces add to the width but never overflow by themselves; the next visible
                // character does, and the break noted just before it leaves the spaces hanging.
                // The first code point is exempt so that a line is never empty.
                if (i > start && !IsBreakingSpace(text[i]) && width > maxWidth + kWidthTolerancePx) {
                    if (lastBreak > start) {
                        end = lastBreak;
                    } else {
                        end = ForcedBreak(shaped, start, i, to);
                        out.brokeWord = true;
                    }
                    break;
                }
                // Testing clusterStart keeps a break from falling inside a ligature, whose width
                // sits wholly on its first code point.
                if (i + 1 < to && shaped.clusterStart[i + 1] && CanBreakBetween(text[i], text[i + 1])) {
                    lastBreak = i + 1;
                }
            }
        }
        out.lines.push_back(MakeLine(shaped, start, end, sizePx));
        start = end;
    } while (start < to);
}

}  // namespace

LineBreaks BreakLines(const ShapedText& shaped, float sizePx, float maxWidth) {
    LineBreaks out;
    const auto size = uint32_t(shaped.text.size());
    // Empty text has no lines at all, whereas a lone line feed gives two empty ones.
    if (size == 0) {
        return out;
    }
    uint32_t from = 0;
    for (uint32_t i = 0; i <= size; ++i) {
        if (i == size || shaped.text[i] == U'\n') {
            BreakParagraph(shaped, from, i, sizePx, maxWidth, out);
            from = i + 1;
        }
    }
    return out;
}

}  // namespace nk::text
