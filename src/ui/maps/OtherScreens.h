#pragma once

#include "engine/scene/Handle.h"

namespace nk {

class BaseMenu;
class ConfirmationMenu;
class PlayerProfileMenu;

/// The few calls the title and the map make into the profile and question windows,
/// in one place.
namespace otherscreens {

/// Readies the profile list's new-profile dialog for a first profile.
void PrepareNewProfile(PlayerProfileMenu* playerMenu);
/// Has the profile list refresh its record of collectibles; failures are ignored.
void InitializeCollectibles(PlayerProfileMenu* playerMenu);
/// Asks the question "exitGame" with the window in `confirmation` (taken from the menu
/// manager when unset), on behalf of `sender`.
void AskExit(Ref<ConfirmationMenu>& confirmation, BaseMenu& sender);
/// Takes the question window from the menu manager.
void TakeConfirmation(Ref<ConfirmationMenu>& confirmation);

}  // namespace otherscreens
}  // namespace nk
