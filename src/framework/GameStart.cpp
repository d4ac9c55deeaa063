#include "framework/GameStart.h"

#include "engine/app/Engine.h"
#include "engine/app/RegisterEngine.h"

namespace nk {

void RegisterGameClasses() {
    RegisterEngineClasses();
}

void StartGame(Engine& engine) {
    engine.Scenes().LoadNow(kFirstScene, LoadMode::Replace);
}

}  // namespace nk
