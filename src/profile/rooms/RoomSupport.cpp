/*
 * Small helpers without state of their own: they look up the managers when called and pass over
 * empty references, so the rooms can call them without testing first.
 */
#include "profile/rooms/RoomSupport.h"

#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/utils/Utils.h"
#include "level/core/CEManager.h"
#include "profile/PlayerProfile.h"
#include "ui/menus/BaseMenu.h"

namespace nk::rooms {

std::string TextOf(std::string_view key) {
    return LangManager::Translated(key);
}

std::string NumberText(long long number) {
    // With no language manager the digits come out ungrouped instead of failing.
    if (LangManager* language = LangManager::InstanceIfAny())
        return (*language)[int64_t(number)];
    return std::to_string(number);
}

std::shared_ptr<PlayerProfileData> Profile() {
    return PlayerProfile::Data();
}

void SetShown(const Ref<Object>& object, bool shown) {
    if (Object* live = object.Get())
        live->SetActive(shown);
}

void Play(const Ref<Animator>& animator, const char* state) {
    if (Animator* live = animator.Get())
        live->Play(state);
}

void Leave(const char* sceneName) {
    BaseMenu::SendMenuEvent(CEManager::inCEContent ? "OnCEBtn" : "OnComplete");
    // The delayed call runs a second later, so it owns a copy of the name rather than the caller's
    // pointer.
    std::string scene = sceneName;
    Utils::DelayedCall(BaseSceneManager::Instance(), kUnloadDelay, [scene] {
        // Looked up again, as the manager may be gone by then.
        if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
            scenes->UnloadLevel(scene);
    });
}

}  // namespace nk::rooms
