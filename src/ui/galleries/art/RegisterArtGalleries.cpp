/*
 * Registers the two art gallery menus by name, each with TMBaseMenu given as its base class.
 */
#include "ui/galleries/art/RegisterArtGalleries.h"

#include "engine/scene/Registry.h"
#include "ui/galleries/art/ConceptMenu.h"
#include "ui/galleries/art/WallpaperMenu.h"

namespace nk {

void RegisterArtGalleries() {
    Registry::Add<ConceptMenu, TMBaseMenu>("ConceptMenu");
    Registry::Add<WallpaperMenu, TMBaseMenu>("WallpaperMenu");
}

}  // namespace nk
