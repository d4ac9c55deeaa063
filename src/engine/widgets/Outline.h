#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Registry.h"

namespace nk {

/// Rims the graphics of its object: each is drawn four more times behind itself, in
/// `effectColor` and shifted by `effectDistance` canvas units towards the four
/// diagonals. A copy's colour is the effect colour times the picture (so black gives a
/// solid rim, a grey one a dark copy), and its alpha the effect colour's alpha times
/// the graphic's own and that of the canvas groups above it. Switched off, it draws
/// nothing; it never changes what the pointer hits.
class Outline final : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};

    static void Describe(Schema<Outline>& schema);
};

}  // namespace nk
