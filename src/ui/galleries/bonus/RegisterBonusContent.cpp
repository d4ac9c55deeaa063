/*
 * Registers the bonus map's menu types, base before derived, so that NelkaCEMenu's parent is
 * already known.
 */
#include "ui/galleries/bonus/RegisterBonusContent.h"

#include "engine/scene/Registry.h"
#include "ui/galleries/bonus/NelkaCEMenu.h"
#include "ui/menus/ScreenLinks.h"

namespace nk {

void RegisterBonusContent() {
    Registry::Add<CEMenu, TMBaseMenu>("CEMenu");
    Registry::Add<NelkaCEMenu, CEMenu>("NelkaCEMenu");
}

}  // namespace nk
