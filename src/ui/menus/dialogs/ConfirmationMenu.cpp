/*
 * Puts a yes or no question on behalf of another screen and carries the answer back. Confirm or
 * ConfirmText stores the texts and the asker, OnMenuStart opens the window, and both handlers go
 * through Close before they call the asker. The _answered flag guards that path: the first answer
 * sets it and the next opening clears it.
 */
#include "ui/menus/dialogs/ConfirmationMenu.h"

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/StateMachine.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "ui/menus/TMUIManager.h"

#include <string>

namespace nk {
namespace {

std::string Translated(const std::string& key) {
    if (LangManager* language = LangManager::Instance())
        return (*language)[key];
    return "!" + key;
}

}  // namespace

void ConfirmationMenu::Describe(Schema<ConfirmationMenu>& schema) {
    schema.Field("title", &ConfirmationMenu::title)
        .Field("question", &ConfirmationMenu::question)
        .Field("yesBtn", &ConfirmationMenu::yesBtn)
        .Field("noBtn", &ConfirmationMenu::noBtn)
        .Field("_mouseInputBlocker", &ConfirmationMenu::_mouseInputBlocker);
    schema.Handler("YesButtonHandler", &ConfirmationMenu::YesButtonHandler)
        .Handler("NoButtonHandler", &ConfirmationMenu::NoButtonHandler);
}

std::string ConfirmationMenu::FormatParameters(std::string text, const std::vector<std::string>& parameters) {
    // Indexes are replaced in rising order: "{0} of {1}" with "2" and "5" becomes "2 of {1}", then
    // "2 of 5". Each search resumes behind the inserted text, so a parameter that contains its own
    // marker cannot loop for ever.
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string marker = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + parameters[i].size()))
            text.replace(at, marker.size(), parameters[i]);
    }
    return text;
}

void ConfirmationMenu::Confirm(const std::string& id, BaseMenu* sender,
                               const std::vector<std::string>& parameters) {
    if (Text* heading = title.Get())
        heading->SetText(Translated("confirm_" + id + "Header"));
    if (Text* body = question.Get())
        body->SetText(FormatParameters(Translated("confirm_" + id + "Description"), parameters));
    _target = Ref<BaseMenu>(sender);
}

void ConfirmationMenu::ConfirmText(const std::string& titleText, const std::string& questionText,
                                   BaseMenu* sender) {
    if (Text* heading = title.Get(); heading && !titleText.empty())
        heading->SetText(titleText);
    if (Text* body = question.Get())
        body->SetText(questionText);
    _target = Ref<BaseMenu>(sender);
}

void ConfirmationMenu::OnMenuStart() {
    BaseMenu::OnMenuStart();
    if (Object* blocker = _mouseInputBlocker.Get())
        blocker->SetActive(true);
    // Without this reset the answer to the previous question would keep both buttons dead.
    _answered = false;
    Show(0);
}

void ConfirmationMenu::OnUpdate() {
    BaseMenu::OnUpdate();
    // Escape uses the No button's handler, so the same guard against a second answer covers it.
    if (EscapeFor(kStateName))
        NoButtonHandler();
}

void ConfirmationMenu::Close() {
    // Set first, so that nothing set off by the event or by Hide can answer again.
    _answered = true;
    BaseMenu* asker = _target.Get();
    if (!asker)
        Log::Warning("ConfirmationMenu: answered with no screen to answer to");
    // An asker whose object is named "LevelMenu" gives the event "OnBackToLevelMenu". With the
    // asker gone no event is sent, but the window still hides.
    if (TMUIManager* manager = TMUIManager::Instance(); manager && asker)
        manager->ChangeFSMState(kBackToPrefix + asker->GetObject().Name());
    Hide(0);
}

void ConfirmationMenu::YesButtonHandler() {
    if (_answered)
        return;
    // Close sends an event that may replace _target or destroy the asker, so a handle is kept here
    // and read again afterwards. The way back is sent before OnYesButton runs, which lets the
    // asker send events of its own after it.
    Ref<BaseMenu> asker = _target;
    Close();
    if (BaseMenu* menu = asker.Get())
        menu->OnYesButton();
}

void ConfirmationMenu::NoButtonHandler() {
    if (_answered)
        return;
    Ref<BaseMenu> asker = _target;
    Close();
    if (BaseMenu* menu = asker.Get())
        menu->OnNoButton();
}

void ConfirmationMenu::OnHideComplete() {
    OnComplete();
    BaseMenu::OnHideComplete();
    if (Object* blocker = _mouseInputBlocker.Get())
        blocker->SetActive(false);
}

}  // namespace nk
