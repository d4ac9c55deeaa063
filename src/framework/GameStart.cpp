#include "framework/GameStart.h"

#include "engine/app/Engine.h"
#include "engine/app/RegisterEngine.h"
#include "framework/core/RegisterFrameworkCore.h"
#include "framework/language/RegisterLanguage.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/RegisterStartup.h"
#include "profile/RegisterProfile.h"
#include "ui/menus/RegisterMenus.h"

namespace nk {

void RegisterGameClasses() {
    RegisterEngineClasses();
    RegisterFrameworkCore();
    RegisterSound();
    RegisterLanguage();
    RegisterProfile();
    RegisterStartup();
    RegisterMenus();
}

void StartGame(Engine& engine) {
    engine.Scenes().LoadNow(kFirstScene, LoadMode::Replace);
}

}  // namespace nk
