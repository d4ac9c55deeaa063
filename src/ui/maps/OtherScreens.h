#pragma once

#include "engine/scene/Handle.h"

namespace nk {

class BaseMenu;
class Button;
class ConfirmationMenu;
class PlayerProfileMenu;

/// The few calls the title and the map make into the profile and question windows,
/// in one place.
namespace otherscreens {

/// Readies the profile list's new-profile dialog for a first profile.
void PrepareNewProfile(PlayerProfileMenu* playerMenu);
/// Has the profile list refresh its record of collectibles; failures are ignored.
void InitializeCollectibles(PlayerProfileMenu* playerMenu);
/// The title's exit: asks "exitGame" for `sender` with the window in `confirmation` (taken
/// from the menu manager when unset), lets the quit request that follows a
/// Yes go through, and sends the exit button's event.
void Exit(Ref<ConfirmationMenu>& confirmation, BaseMenu& sender, const Ref<Button>& exitButton);
/// The exit was confirmed: the exit button's event once more, then the game ends.
void ExitConfirmed(BaseMenu& sender, const Ref<Button>& exitButton);
/// Takes the question window from the menu manager.
void TakeConfirmation(Ref<ConfirmationMenu>& confirmation);

}  // namespace otherscreens
}  // namespace nk
