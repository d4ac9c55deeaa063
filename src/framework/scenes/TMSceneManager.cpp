#include "framework/scenes/TMSceneManager.h"

#include "profile/PlayerProfile.h"

namespace nk {

void TMSceneManager::IntroFinished() {
    if (auto data = PlayerProfile::Data())
        data->introWatched = true;
    UnloadLevel("Intro");
}

}  // namespace nk
