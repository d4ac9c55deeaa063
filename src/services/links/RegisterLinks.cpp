/*
 * Makes OVLFButton available to the engine's Registry under the name "OVLFButton".
 */
#include "services/links/RegisterLinks.h"

#include "engine/scene/Registry.h"
#include "services/links/OVLFButton.h"

namespace nk {

void RegisterLinks() {
    Registry::Add<ovlfbutton::OVLFButton>("OVLFButton");
}

}  // namespace nk
