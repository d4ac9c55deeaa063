/*
 * Adds the social manager, the partner marker and the promo screen to the registry under their
 * class names.
 */
#include "services/social/RegisterSocial.h"

#include "services/social/FacebookManager.h"
#include "ui/menus/promo/PromoScreen.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterSocial() {
    Registry::Add<FacebookManager>("FacebookManager");
    Registry::Add<DisableOnPartner>("DisableOnPartner");
    Registry::Add<PromoScreen, TMBaseMenu>("PromoScreen");
}

}  // namespace nk
