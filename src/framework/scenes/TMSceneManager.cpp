/*
 * Turns the end of the intro into one of two menu events, chosen by whether any player profile
 * exists. Unloading goes through the inherited UnloadLevel.
 */
#include "framework/scenes/TMSceneManager.h"

#include "profile/PlayerProfile.h"
#include "ui/menus/BaseUIManager.h"
#include "ui/menus/ScreenLinks.h"

namespace nk {
namespace {

constexpr const char* kIntroScene = "Intro";

// Without a menu manager the event is dropped silently.
void SendMenuEvent(const char* event) {
    if (BaseUIManager* menus = BaseUIManager::InstanceIfAny())
        menus->ChangeFSMState(event);
}

}  // namespace

void TMSceneManager::OnStart() {
    IntroLinks::OnIntroEndEvent.Subscribe(this, &TMSceneManager::IntroFinished);
}

void TMSceneManager::OnDestroy() {
    IntroLinks::OnIntroEndEvent.Unsubscribe(this, &TMSceneManager::IntroFinished);
}

void TMSceneManager::IntroFinished() {
    if (auto data = PlayerProfile::Data())
        data->introWatched = true;
    PlayerProfile* profiles = PlayerProfile::Instance();
    if (profiles && !profiles->ProfileArray().empty()) {
        UnloadLevel(kIntroScene);
        SendMenuEvent("OnComplete");
        return;
    }
    // Set before the event goes out, so whatever the event opens can already read it.
    PlayerProfileNewLinks::fromIntro = true;
    SendMenuEvent("OnNoProfile");
    UnloadLevel(kIntroScene);
}

}  // namespace nk
