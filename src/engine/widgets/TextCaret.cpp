/*
 * Converts a text layout into the places a caret can stand, and a point into the index of the
 * nearest place. CaretPlaces goes line by line, taking stops from VisibleStops and extending them
 * by code point advances where the line's visible part ends early. The index of a place is the
 * caret position in code points, which is what NearestCaretPlace returns.
 */
#include "engine/widgets/TextCaret.h"

#include "engine/render/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nk {
namespace {

/// Where a block `extent` long starts in `room` for an alignment of 0 (start), 1 (centre) or 2 (end).
float Aligned(float room, float extent, int alignment) {
    // Only the room is clamped, so an extent that does not fit gives a negative start: room 10,
    // extent 30, centred, starts at -10 and overhangs equally on both sides.
    room = std::max(room, 0.f);
    return alignment == 0 ? 0.f : alignment == 1 ? (room - extent) / 2 : room - extent;
}

/// The x of each visible boundary of a line, from its glyphs when they match its
/// code points one to one, else spread evenly over its width (ligatures, an ellipsis).
std::vector<float> VisibleStops(const TextLayout& layout, const TextLine& line) {
    std::vector<float> stops(line.codePointCount + 1);
    auto glyphs = layout.Glyphs().subspan(line.firstGlyph, line.glyphCount);
    for (uint32_t k = 0; k < line.codePointCount; ++k) {
        stops[k] = line.glyphCount == line.codePointCount
                       ? glyphs[k].position.x
                       : line.x + line.width * float(k) / float(line.codePointCount);
    }
    stops[line.codePointCount] = line.x + line.width;
    return stops;
}

}  // namespace

std::vector<CaretPlace> CaretPlaces(const FontLibrary& fonts, const TextLayout& layout,
                                    std::u32string_view text) {
    const TextStyle& style = layout.Style();
    const FontMetrics metrics = LineMetrics(fonts, style.font, layout.Size());
    if (metrics.lineHeight <= 0)
        return {};
    const float height = metrics.ascender - metrics.descender;
    auto lines = layout.Lines();
    if (lines.empty()) {
        float top = Aligned(layout.Box().y, height, int(style.vAlign));
        return {{Aligned(layout.Box().x, 0, int(style.hAlign)), top, top + height}};
    }
    std::vector<CaretPlace> places;
    places.reserve(text.size() + 1);
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        const bool last = li + 1 == lines.size();
        // The boundary before the next line's first code point is left to that line: if it starts
        // at 3, this one ends at 2.
        const size_t end = last ? text.size() : lines[li + 1].firstCodePoint - 1;
        const float top = line.baseline - metrics.ascender;
        std::vector<float> stops = VisibleStops(layout, line);
        float x = stops.back();
        for (size_t i = line.firstCodePoint; i <= end && places.size() <= text.size(); ++i) {
            size_t k = i - line.firstCodePoint;
            if (k < stops.size()) {
                // Past the visible stops x grows by the advance of the code point just crossed; a
                // newline adds no width.
                x = stops[k];
            } else if (text[i - 1] != U'\n') {
                x += CodePointAdvance(fonts, style.font, text[i - 1], layout.Size());
            }
            places.push_back({x, top, top + height});
        }
    }
    // Repeats the last place until each boundary of the text has an entry, so indices stay usable
    // as caret positions.
    while (places.size() < text.size() + 1)
        places.push_back(places.back());
    return places;
}

int NearestCaretPlace(std::span<const CaretPlace> places, Vec2 point) {
    int best = -1;
    float bestRow = std::numeric_limits<float>::infinity(), bestX = bestRow;
    for (size_t i = 0; i < places.size(); ++i) {
        const CaretPlace& place = places[i];
        // The row distance is 0 within a line's span. At y 12, a line spanning 0 to 10 (distance
        // 2) beats one spanning 15 to 25 (distance 3) whatever their x; on a full tie the lower
        // index stays.
        float row = point.y < place.top ? place.top - point.y : std::max(0.f, point.y - place.bottom);
        float x = std::abs(point.x - place.x);
        if (row < bestRow || (row == bestRow && x < bestX)) {
            best = int(i);
            bestRow = row;
            bestX = x;
        }
    }
    return best;
}

}  // namespace nk
