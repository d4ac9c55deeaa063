/*
 * Registers the profile classes by name, the data classes first, then the menu base through
 * RegisterMenus, then the screens. A screen's second template argument names its base class.
 */
#include "profile/RegisterProfile.h"

#include "engine/scene/Registry.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/menus/PlayerProfileMenu.h"
#include "profile/menus/PlayerProfileNew.h"
#include "profile/menus/TMPlayerProfileNew.h"
#include "ui/menus/RegisterMenus.h"

namespace nk {

void RegisterProfile() {
    Registry::Add<PlayerProfile>("PlayerProfile");
    Registry::Add<AchievementManager>("AchievementManager");
    // The screens derive from the menu base, which must be known first.
    RegisterMenus();
    Registry::Add<PlayerProfilePlate>("PlayerProfilePlate");
    Registry::Add<PlayerProfileMenu, BaseMenu>("PlayerProfileMenu");
    Registry::Add<PlayerProfileNew, BaseMenu>("PlayerProfileNew");
    // Its base is PlayerProfileNew, not BaseMenu, so it follows that entry.
    Registry::Add<TMPlayerProfileNew, PlayerProfileNew>("TMPlayerProfileNew");
}

}  // namespace nk
