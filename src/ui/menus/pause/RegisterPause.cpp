/*
 * Ties each screen's class and its base class to a registered name.
 */
#include "ui/menus/pause/RegisterPause.h"

#include "ui/menus/pause/PauseMenu.h"
#include "ui/menus/pause/SettingsMenu.h"

namespace nk {

void RegisterPause() {
    Registry::Add<PauseMenu, TMBaseMenu>("PauseMenu");
    Registry::Add<SettingsMenu, BaseMenu>("SettingsMenu");
}

}  // namespace nk
