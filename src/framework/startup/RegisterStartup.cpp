/*
 * Enters the start-up and scene-managing components in the Registry, each under the text name by
 * which scene files refer to it.
 */
#include "framework/startup/RegisterStartup.h"

#include "engine/scene/Registry.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/scenes/TMSceneManager.h"
#include "framework/startup/AndroidScenePreloader.h"
#include "framework/startup/GDPR.h"
#include "framework/startup/NelkaInitManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/VersionNo.h"

namespace nk {

void RegisterStartup() {
    Registry::Add<BaseSceneManager>("BaseSceneManager");
    Registry::Add<TMSceneManager, BaseSceneManager>("TMSceneManager");
    Registry::Add<TMInitManager>("TMInitManager");
    Registry::Add<NelkaInitManager>("NelkaInitManager");
    Registry::Add<AndroidScenePreloader>("AndroidScenePreloader");
    Registry::Add<GDPR>("GDPR");
    Registry::Add<VersionNo>("VersionNo");
    // CommandLog is declared in VersionNo.h beside VersionNo, which is why no include bears its
    // name.
    Registry::Add<CommandLog>("CommandLog");
}

}  // namespace nk
