#pragma once

#include "engine/base/Math.h"

namespace nk {

/// Where an object stands relative to its parent: position (z orders nothing by
/// itself but is kept for callers), rotation in degrees about the screen's normal,
/// scale, and a mirror flag that stands for a half turn about the vertical axis.
struct Pose {
    Vec3 position{0};
    float rotation = 0;
    Vec2 scale{1};
    bool mirrored = false;

    /// The 2D affine matrix of this pose (mirroring included).
    Mat3 Matrix() const;
};

}  // namespace nk
