/*
 * Enters the collectible components into the engine's registry under their class names, so that
 * code holding just the name as text can find the type.
 */
#include "level/collectibles/RegisterCollectibles.h"

#include "engine/scene/Registry.h"
#include "level/collectibles/Collectible.h"
#include "level/collectibles/HiddenObject.h"

namespace nk {

void RegisterCollectibles() {
    Registry::Add<Collectible>("Collectible");
    Registry::Add<FakeCollectible>("FakeCollectible");
    Registry::Add<HiddenObject>("HiddenObject");
    // The second type argument is the class that HidingObject derives from.
    Registry::Add<HidingObject, HiddenObject>("HidingObject");
    Registry::Add<HiddenObjectsContainer>("HiddenObjectsContainer");
    Registry::Add<HiddenObjectsManager>("HiddenObjectsManager");
    Registry::Add<HideNSeekManager>("HideNSeekManager");
}

}  // namespace nk
