#pragma once

#include "engine/base/Math.h"

namespace nk {

class RectTransform;

// A widget's local position is its pivot in its parent's space: the point its anchors
// give inside the parent's rectangle plus its anchored position. The layout pass keeps
// the object's pose there; these read and write that point through the rectangle, so
// they hold before the first layout as well and the next layout keeps what they set.

/// The rectangle's pivot in its parent's space.
Vec2 LocalPositionOf(const RectTransform& rect);
/// Moves the rectangle so that its pivot lies at `local` in its parent's space.
void SetLocalPositionOf(RectTransform& rect, Vec2 local);

}  // namespace nk
