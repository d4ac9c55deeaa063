#pragma once

#include "engine/motion/Tween.h"

#include <string>
#include <string_view>

namespace nk {

class Outline;
class UiImage;

/// What the two art galleries share: the seconds and shapes of their fades, and the
/// look of a preview picture at a step of its cross-fade.
namespace picture_fade {

/// Seconds of real time each half of a cross-fade, and the preview's opening and
/// closing, lasts.
inline constexpr double kHalfSeconds = 0.5;

/// The picture white with alpha `alpha`, its outline's effect colour (kept as drawn,
/// normally the outline ink) with that alpha; either may be null.
void SetAlpha(UiImage* picture, Outline* outline, float alpha);

/// The file name a sprite stands for: its asset path's last part ("CE/Wallpapers/lot"
/// gives "lot").
std::string BaseName(std::string_view spritePath);

}  // namespace picture_fade
}  // namespace nk
