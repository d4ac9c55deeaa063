#pragma once

#include "engine/scene/Registry.h"

namespace nk {

/// Clips the object's children to its rectangle (as an axis-aligned pixel box),
/// for drawing and for hit tests. With showGraphic off the object's own graphic is
/// not drawn (it still bounds hits).
class Mask : public Component {
public:
    bool showGraphic = true;

    static void Describe(Schema<Mask>& schema);
};

/// A mask that is only a rectangle: the same clipping, no graphic needed.
class RectMask final : public Mask {};

/// Swallows the pointer over its rectangle: nothing below it is hit, and nothing
/// receives the press. Put it over the game to make a modal layer.
class Blocker final : public Component {};

}  // namespace nk
