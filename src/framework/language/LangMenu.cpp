/*
 * Runs the language screen from showing to hiding. A language change or an exit press both end in
 * OnExitButton, which hides the menu a frame later, and the finished hide moves the menu machine
 * on.
 */
#include "framework/language/LangMenu.h"

#include "framework/language/LangComponents.h"
#include "framework/language/LangManager.h"
#include "framework/utils/Utils.h"
#include "ui/menus/TMUIManager.h"

namespace nk {

void LangMenu::OnCreate() {
    BaseMenu::OnCreate();
    LangManager::OnChangeLanguageEv.Subscribe(this, &LangMenu::OnLanguageChanged);
}

void LangMenu::OnDestroy() {
    LangManager::OnChangeLanguageEv.Unsubscribe(this, &LangMenu::OnLanguageChanged);
    BaseMenu::OnDestroy();
}

void LangMenu::OnMenuStart() {
    BaseMenu::OnMenuStart();
    // Cleared at each start, or a menu shown a second time could not be closed.
    _closing = false;
    Show(0);
}

void LangMenu::OnShowComplete() {
    BaseMenu::OnShowComplete();
    ChangeLangButton::blockedButtons = false;
}

void LangMenu::OnLanguageChanged() {
    if (IsActiveAndEnabled())
        OnExitButton();
}

void LangMenu::OnExitButton() {
    if (_closing)
        return;
    _closing = true;
    // The callback runs a frame later, when the menu may be gone, so it holds a Ref and checks it
    // instead of using `this`.
    Ref<LangMenu> self(this);
    Utils::WaitFrame(this, [self] {
        if (LangMenu* menu = self.Get())
            menu->Hide(0);
    });
}

void LangMenu::OnHideComplete() {
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->ChangeFSMState("OnComplete");
}

}  // namespace nk
