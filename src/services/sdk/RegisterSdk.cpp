/*
 * Makes SDKManager available to the engine's Registry by name.
 */
#include "services/sdk/RegisterSdk.h"

#include "engine/scene/Registry.h"
#include "services/sdk/SDKManager.h"

namespace nk {

void RegisterSdk() {
    Registry::Add<sdk::SDKManager>("SDKManager");
}

}  // namespace nk
