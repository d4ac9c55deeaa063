#pragma once

#include "engine/base/Math.h"

#include <span>
#include <string_view>
#include <vector>

namespace nk {

class FontLibrary;
class TextLayout;

/// A place a caret can stand in laid-out text: a vertical span at a boundary
/// between code points, in the layout's space (x from the box's left edge, y down
/// from its top).
struct CaretPlace {
    float x = 0;
    float top = 0;
    float bottom = 0;
};

/// One place per boundary of `text` (its size + 1), for the layout made from it:
/// taken from the glyph positions of each line, with trailing spaces added by
/// their advances. A boundary where a line wraps belongs to the line it starts.
/// Empty text gives the one place its alignment would put it. Nothing when the
/// layout's font is unknown to `fonts`.
std::vector<CaretPlace> CaretPlaces(const FontLibrary& fonts, const TextLayout& layout,
                                    std::u32string_view text);

/// The index of the place nearest to `point` (layout space): the line under it
/// first, then the closest x. -1 when there are no places.
int NearestCaretPlace(std::span<const CaretPlace> places, Vec2 point);

}  // namespace nk
