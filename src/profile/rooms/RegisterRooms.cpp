#include "profile/rooms/RegisterRooms.h"

#include "engine/scene/Registry.h"
#include "profile/rooms/AchievementRoom.h"
#include "profile/rooms/TrophyRoom.h"

namespace nk {

void RegisterRooms() {
    Registry::Add<AchievementMenu, BaseMenu>("AchievementMenu");
    Registry::Add<AchievementObject>("AchievementObject");
    Registry::Add<AchievementInfoFrame>("AchievementInfoFrame");
    Registry::Add<TrophyMenu, BaseMenu>("TrophyMenu");
    Registry::Add<TrophyObject>("TrophyObject");
    Registry::Add<TrophyBuyFrame>("TrophyBuyFrame");
}

}  // namespace nk
