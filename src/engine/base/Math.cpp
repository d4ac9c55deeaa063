/*
 * Packs a colour into 32 bits, clamping and rounding each channel: 0.5 becomes 128.
 */
#include "engine/base/Math.h"

#include <algorithm>

namespace nk {

uint32_t Color::Packed() const {
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

}  // namespace nk
