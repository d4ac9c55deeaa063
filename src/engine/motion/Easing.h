#pragma once

#include "engine/scene/FieldCodec.h"

#include <string_view>
#include <utility>

namespace nk {

/// The shapes a tween may follow from start to end. Every ease maps 0 to 0 and 1 to 1;
/// the "back" eases leave 0..1 on the way.
enum class Ease : uint8_t { Linear, OutExpo, InOutCubic, OutCubic, OutBack, InBack, InOutCirc, InOutQuad };

/// The eased progress for linear progress `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);

template <>
struct EnumNames<Ease> {
    static constexpr std::pair<std::string_view, Ease> values[] = {
        {"linear", Ease::Linear},       {"outExpo", Ease::OutExpo},    {"inOutCubic", Ease::InOutCubic},
        {"outCubic", Ease::OutCubic},   {"outBack", Ease::OutBack},    {"inBack", Ease::InBack},
        {"inOutCirc", Ease::InOutCirc}, {"inOutQuad", Ease::InOutQuad}};
};

}  // namespace nk
