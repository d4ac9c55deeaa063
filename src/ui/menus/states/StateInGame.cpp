/*
 * Drives the two level screens, one for play and one for the pre-level shop. Both show themselves
 * first, then start loading through LoadLevel, and finally hand the overlay to
 * HideOverlayWhenAllLoaded. Play loads only under certain conditions, the shop on every entry.
 */
#include "ui/menus/states/StateInGame.h"

#include "engine/app/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/StateMachine.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "level/core/TMLevel.h"
#include "ui/menus/ScreenLinks.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/overlays/Overlay.h"

namespace nk {
namespace {

void LoadLevel() {
    if (TMInitManager* init = TMInitManager::InstanceIfAny())
        init->InitLevel();
}

}  // namespace

void HideOverlayWhenAllLoaded() {
    auto hide = [] {
        if (Overlay* overlay = Overlay::Instance())
            overlay->Hide(0);
    };
    // Without a scene manager there is nothing to wait for, so the overlay is hidden at once.
    if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
        scenes->DoWhenAllLoaded(hide);
    else
        hide();
}

void StateInGame::Describe(Schema<StateInGame>& /*schema*/) {}

void StateInGame::OnMenuStart() {
    BaseMenu::OnMenuStart();
    Show(0);
    BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny();
    const bool hudLoaded = scenes && scenes->IsHUDLoaded();
    // An existing HUD or an activated shop mode each suppress the load, and the debug flag forces
    // it in spite of both.
    if ((!hudLoaded && !TMInitManager::isShopModeActivated) || TMStatics::debug)
        LoadLevel();
    HideOverlayWhenAllLoaded();
}

void StateInGame::OnComplete() {
    SendMenuEvent("OnComplete");
}

void StateInGame::OnUpdate() {
    BaseMenu::OnUpdate();
    if (!EscapeFor(kStateName))
        return;
    // Cleared before the event goes out, so whatever reacts to the event finds the flag already
    // set for a pause from play.
    PauseMenuLinks::fromLevelMenu = false;
    SendMenuEvent("OnPauseBtn");
}

void StateInLevelEdit::Describe(Schema<StateInLevelEdit>& /*schema*/) {}

void StateInLevelEdit::OnMenuStart() {
    BaseMenu::OnMenuStart();
    Show(0);
    LoadLevel();
    TMInitManager::showShopHUD = true;
    HideOverlayWhenAllLoaded();
}

void StateInLevelEdit::OnComplete() {
    // The timeline step is skipped when no level exists, but the screen still completes.
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->SetNextTimeline();
    TMInitManager::isShopInMenuMode = false;
    SendMenuEvent("OnComplete");
}

void StateInLevelEdit::OnYesButton() {
    SendMenuEvent("OnExitGame");
    if (Engine* engine = GetWorld().GetService<Engine>())
        engine->Quit();
}

}  // namespace nk
