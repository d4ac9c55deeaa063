/*
 * Adds the game-services manager to the component registry under its class name.
 */
#include "services/gameservices/RegisterGameServices.h"

#include "engine/scene/Registry.h"
#include "services/gameservices/TMGameServicesManager.h"

namespace nk {

void RegisterGameServices() {
    Registry::Add<TMGameServicesManager>("TMGameServicesManager");
}

}  // namespace nk
