/*
 * Ends the gallery by handing the scene's unload to the UI manager's overlay callback, then runs
 * the base completion without waiting for it.
 */
#include "ui/galleries/scrolling/WhoIsWhoMenu.h"

#include "framework/scenes/BaseSceneManager.h"
#include "ui/menus/BaseUIManager.h"
#include "ui/menus/overlays/Overlay.h"

namespace nk {

void WhoIsWhoMenu::OnComplete() {
    if (Overlay* overlay = Overlay::Instance(); overlay && overlay->GetObject().IsActive())
        return;
    if (_changingState)
        return;
    // Set before the overlay is asked for, so a repeated back request returns above.
    _changingState = true;
    if (BaseUIManager* manager = BaseUIManager::InstanceIfAny()) {
        manager->OnOverlayShow([] {
            if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
                scenes->UnloadLevel(kScene);
        });
    }
    ScrollingMenuInfinite::OnComplete();
}

}  // namespace nk
