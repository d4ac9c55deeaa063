#include "ui/galleries/pages/PagerMenu.h"

#include <fmt/format.h>

namespace nk {

std::string PageNumber(int index) {
    return fmt::format("{:02d}", index + 1);
}

SpriteLibrary* PagerSprites(const World& world) {
    RenderAssets* assets = world.GetService<RenderAssets>();
    return assets ? &assets->Sprites() : nullptr;
}

SpriteRef LoadPageSprite(const World& world, const std::string& path) {
    SpriteLibrary* sprites = PagerSprites(world);
    return sprites ? sprites->TryGet(path) : nullptr;
}

}  // namespace nk
