/*
 * Adds the menu classes to the component registry under fixed string names. Where a second class
 * is given it is the base of the first, and each such base has its own entry further up, so a
 * class added here belongs below its base.
 */
#include "ui/menus/RegisterMenus.h"

#include "framework/language/LangMenu.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/BaseUIManager.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/CloseCurrentMenu.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"
#include "ui/menus/dialogs/Dialogbox.h"
#include "ui/menus/dialogs/InputFieldJump.h"
#include "ui/menus/dialogs/KVToggle.h"
#include "ui/menus/dialogs/KeyToButton.h"
#include "ui/menus/dialogs/MessageMenu.h"
#include "ui/menus/overlays/Overlay.h"
#include "ui/menus/states/StateInGame.h"

namespace nk {

void RegisterMenus() {
    Registry::Add<BaseMenu>("BaseMenu");
    Registry::Add<TMBaseMenu, BaseMenu>("TMBaseMenu");
    Registry::Add<MenuSceneLinker>("MenuSceneLinker");
    Registry::Add<BaseUIManager>("BaseUIManager");
    Registry::Add<TMUIManager, BaseUIManager>("TMUIManager");
    Registry::Add<LangMenu, BaseMenu>("LangMenu");

    Registry::Add<ConfirmationMenu, BaseMenu>("ConfirmationMenu");
    // The entries from here to KVToggleGroup give no base class. CloseCurrentMenu, for one,
    // derives straight from Component.
    Registry::Add<MessageMenu>("MessageMenu");
    Registry::Add<Dialogbox>("Dialogbox");
    Registry::Add<CloseCurrentMenu>("CloseCurrentMenu");
    Registry::Add<KeyToButton>("KeyToButton");
    Registry::Add<InputFieldJump>("InputFieldJump");
    Registry::Add<KVToggle>("KVToggle");
    Registry::Add<KVToggleGroup>("KVToggleGroup");

    // Overlay is itself entered as a BaseMenu, so MidLevelOverlay and Fade reach BaseMenu through
    // it, two steps up.
    Registry::Add<Overlay, BaseMenu>("Overlay");
    Registry::Add<MidLevelOverlay, Overlay>("MidLevelOverlay");
    Registry::Add<Fade, Overlay>("Fade");
    Registry::Add<StateInGame, TMBaseMenu>("StateInGame");
    Registry::Add<StateInLevelEdit, TMBaseMenu>("StateInLevelEdit");
}

}  // namespace nk
