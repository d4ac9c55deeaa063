#include "profile/RegisterProfile.h"

#include "engine/scene/Registry.h"
#include "profile/PlayerProfile.h"

namespace nk {

void RegisterProfile() {
    Registry::Add<PlayerProfile>("PlayerProfile");
}

}  // namespace nk
