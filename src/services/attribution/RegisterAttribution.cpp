/*
 * Adds the attribution component and its button to the component registry, each under its class
 * name as text.
 */
#include "services/attribution/RegisterAttribution.h"

#include "engine/scene/Registry.h"
#include "services/attribution/AttributionButton.h"
#include "services/attribution/NelkaAttribution.h"

namespace nk {

void RegisterAttribution() {
    Registry::Add<NelkaAttribution>("NelkaAttribution");
    Registry::Add<AttributionButton>("AttributionButton");
}

}  // namespace nk
