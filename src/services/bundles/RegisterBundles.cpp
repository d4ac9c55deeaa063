/*
 * Adds the bundle manager to the component registry under its class name.
 */
#include "services/bundles/RegisterBundles.h"

#include "services/bundles/AssetBundleManager.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterBundles() {
    Registry::Add<AssetBundleManager>("AssetBundleManager");
}

}  // namespace nk
