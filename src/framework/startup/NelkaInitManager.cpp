/*
 * Ties a level scene to the running game when it wakes, and otherwise sends the game back through
 * its start-up scenes. Both hooks first look for a TMInitManager in the world. Creation then
 * compares the parent object's name with TMInitManager::currentScene, and start compares it with
 * the level's activeLocation, so that name decides how much an instance does.
 */
#include "framework/startup/NelkaInitManager.h"

#include "actors/actions/ActionManager.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/venues/CustomerAmbientManager.h"

namespace nk {

void NelkaInitManager::Describe(Schema<NelkaInitManager>& schema) {
    schema.Field("oldInit", &NelkaInitManager::oldInit);
}

std::string NelkaInitManager::LocationName() const {
    const Object* parent = GetObject().Parent();
    return parent ? parent->Name() : std::string();
}

void NelkaInitManager::OnCreate() {
    if (!GetWorld().FindFirst<TMInitManager>()) {
        RestartThroughStartup();
        return;
    }
    ActionManager::Instance();
    if (LocationName() != TMInitManager::currentScene)
        return;
    // Only an instance whose parent bears the current scene's name reaches the base OnCreate;
    // those in other locations stop above.
    Singleton<NelkaInitManager>::OnCreate();
    BalanceSheet::Instance();
    TMLevel::Instance();
}

void NelkaInitManager::OnStart() {
    if (!GetWorld().FindFirst<TMInitManager>())
        return;
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level || LocationName() != level->activeLocation)
        return;
    if (ActionManager* actions = ActionManager::Instance())
        actions->Init();
    // The crowd's murmur belongs to the level scene: under this object it goes with it.
    if (!CustomerAmbientManager::InstanceIfAny()) {
        Object& murmur = GetWorld().CreateObject("CustomerAmbientManager", &GetObject());
        murmur.AddComponent<CustomerAmbientManager>();
    }
}

void NelkaInitManager::RestartThroughStartup() {
    Location* location = GetWorld().FindFirst<Location>();
    if (location) {
        // Name and handle are stored before a load is requested, because that load replaces the
        // present scene.
        TMStatics::scene = location->GetObject().Name();
        TMStatics::location = Ref<Object>(&location->GetObject());
    }
    TMStatics::debug = true;
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    if (!loader)
        return;
    if (!oldInit) {
        if (!loader->Exists(kSelectorScene)) {
            // Without a level picker the start-up scene itself takes over.
            Log::Warning("NelkaInitManager: no scene '{}'; restarting through '{}'", kSelectorScene,
                         kInitScene);
        } else {
            loader->LoadAsync(kSelectorScene, LoadMode::Replace);
            if (location)
                location->GetObject().SetActive(false);
            return;
        }
    }
    // Reached with oldInit set, or when the selector scene does not exist. The lambda captures the
    // loader alone, not this component.
    Utils::WaitFrame(this, [loader] { loader->LoadAsync(kInitScene, LoadMode::Replace); });
}

}  // namespace nk
