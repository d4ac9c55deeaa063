/*
 * Makes the room menus, their frames and the plaque and trophy components known to the scene
 * registry by name.
 */
#include "profile/rooms/RegisterRooms.h"

#include "engine/scene/Registry.h"
#include "profile/rooms/AchievementRoom.h"
#include "profile/rooms/RoomBase.h"
#include "profile/rooms/TrophyRoom.h"

namespace nk {

void RegisterRooms() {
    // The second type argument names the base class. RoomMenu and RoomFrame are added before the
    // types that name them as their base.
    Registry::Add<RoomMenu, BaseMenu>("RoomMenu");
    Registry::Add<RoomFrame>("RoomFrame");
    Registry::Add<AchievementMenu, RoomMenu>("AchievementMenu");
    Registry::Add<AchievementObject>("AchievementObject");
    Registry::Add<AchievementInfoFrame, RoomFrame>("AchievementInfoFrame");
    Registry::Add<TrophyMenu, RoomMenu>("TrophyMenu");
    Registry::Add<TrophyObject>("TrophyObject");
    Registry::Add<TrophyBuyFrame, RoomFrame>("TrophyBuyFrame");
}

}  // namespace nk
