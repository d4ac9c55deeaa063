#include "profile/RegisterProfile.h"

#include "engine/scene/Registry.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"

namespace nk {

void RegisterProfile() {
    Registry::Add<PlayerProfile>("PlayerProfile");
    Registry::Add<AchievementManager>("AchievementManager");
}

}  // namespace nk
