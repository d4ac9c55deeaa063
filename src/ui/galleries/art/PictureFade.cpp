/*
 * Sets a gallery picture's transparency together with its rim's, and cuts asset paths down to
 * names.
 */
#include "ui/galleries/art/PictureFade.h"

#include "engine/widgets/Image.h"
#include "engine/widgets/Outline.h"

namespace nk::picture_fade {

void SetAlpha(UiImage* picture, Outline* outline, float alpha) {
    if (picture)
        picture->SetColor(Color::White().WithAlpha(alpha));
    if (outline)
        outline->effectColor.a = alpha;
}

std::string BaseName(std::string_view spritePath) {
    // A path without a slash comes back whole, and one ending in a slash gives an empty name.
    size_t slash = spritePath.rfind('/');
    return std::string(slash == std::string_view::npos ? spritePath : spritePath.substr(slash + 1));
}

}  // namespace nk::picture_fade
