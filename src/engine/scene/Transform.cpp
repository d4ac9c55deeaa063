#include "engine/scene/Transform.h"

#include <cmath>

namespace nk {

Mat3 Pose::Matrix() const {
    float radians = glm::radians(rotation);
    float c = std::cos(radians), s = std::sin(radians);
    float sx = mirrored ? -scale.x : scale.x;
    // Columns: x axis, y axis, translation.
    return Mat3(Vec3(c * sx, s * sx, 0), Vec3(-s * scale.y, c * scale.y, 0), Vec3(position.x, position.y, 1));
}

}  // namespace nk
