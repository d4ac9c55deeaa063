#include "ui/maps/OtherScreens.h"

#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "framework/scenes/BaseSceneManager.h"
#include "profile/menus/PlayerProfileMenu.h"
#include "profile/menus/PlayerProfileNew.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"

namespace nk::otherscreens {
namespace {

/// The scene of the shared windows, where the new-profile dialog lives.
constexpr const char* kDialogScene = "PersistentUI";

}  // namespace

void PrepareNewProfile(PlayerProfileMenu* playerMenu) {
    if (PlayerProfileNew* dialog = playerMenu ? playerMenu->enterNameMenu.Get() : nullptr) {
        dialog->ResetFields(true);
        return;
    }
    // The dialog's scene may still have to load: the preparation then runs before the
    // dialog opens, since actions on a loading scene run in the order they were asked.
    BaseSceneManager* scenes = BaseSceneManager::Instance();
    if (!scenes)
        return;
    scenes->DoWhenSceneLoaded(
        kDialogScene,
        [] {
            TMUIManager* manager = TMUIManager::Instance();
            if (PlayerProfileNew* dialog =
                    manager ? manager->GetMenu<PlayerProfileNew>(kDialogScene) : nullptr)
                dialog->ResetFields(true);
        },
        true);
}

void InitializeCollectibles(PlayerProfileMenu* playerMenu) {
    if (!playerMenu)
        return;
    try {
        playerMenu->InitializeCollectiblesDate(true);
    } catch (const std::exception&) {
        // The record of collectibles is refreshed again on the next opening.
    }
}

void Exit(Ref<ConfirmationMenu>& confirmation, BaseMenu& sender, const Ref<Button>& exitButton) {
    TMUIManager* manager = TMUIManager::Instance();
    if (!confirmation && manager) {
        BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny();
        if (ConfirmationMenu* found = manager->FindMenu<ConfirmationMenu>())
            confirmation = Ref<ConfirmationMenu>(found);
        else if (scenes && !scenes->IsSceneLoaded(kDialogScene))
            return;  // the shared windows' scene is still loading: the press is let go
        else
            TakeConfirmation(confirmation);  // which says that there is none
    }
    if (ConfirmationMenu* window = confirmation.Get())
        window->Confirm("exitGame", &sender, {});
    else
        Log::Warning("{}: no question window to ask whether to leave", sender.GetObject().Name());
    if (manager)
        manager->exitState = true;
    BaseMenu::SendMenuEvent(BaseMenu::EventOf(exitButton));
}

void ExitConfirmed(BaseMenu& sender, const Ref<Button>& exitButton) {
    BaseMenu::SendMenuEvent(BaseMenu::EventOf(exitButton));
    if (Engine* engine = sender.GetWorld().GetService<Engine>())
        engine->Quit();
}

void TakeConfirmation(Ref<ConfirmationMenu>& confirmation) {
    if (TMUIManager* manager = TMUIManager::Instance())
        confirmation = Ref<ConfirmationMenu>(manager->GetMenu<ConfirmationMenu>());
}

}  // namespace nk::otherscreens
