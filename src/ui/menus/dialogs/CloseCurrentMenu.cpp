/*
 * Passes a close request on to the current screen's exit action, except for one kind of window.
 */
#include "ui/menus/dialogs/CloseCurrentMenu.h"

#include "ui/menus/BaseUIManager.h"
#include "ui/menus/ScreenLinks.h"
#include "ui/menus/pause/PauseMenu.h"

namespace nk {

void CloseCurrentMenu::Describe(Schema<CloseCurrentMenu>& schema) {
    schema.Handler("Execute", &CloseCurrentMenu::Execute);
}

void CloseCurrentMenu::Execute() {
    BaseUIManager* manager = BaseUIManager::InstanceIfAny();
    BaseMenu* current = manager ? manager->CurrentMenu() : nullptr;
    if (!current)
        return;
    // Both tests are needed: the flag keeps its last value while other screens are shown.
    if (dynamic_cast<PauseMenu*>(current) && !PauseMenuLinks::fromLevelMenu)
        return;
    current->OnExitButton();
}

}  // namespace nk
