/*
 * Shows one translated message at a time on a panel that is otherwise switched off. Show sets the
 * flag, activates the object, writes the text and fires the scene's show calls; Close clears the
 * flag at once, fires the hide calls and leaves the panel active for the delay before switching it
 * off.
 */
#include "ui/menus/dialogs/MessageMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "ui/menus/BaseUIManager.h"

namespace nk {

void MessageMenu::Describe(Schema<MessageMenu>& schema) {
    schema.Field("_message", &MessageMenu::_message)
        .Field("_show", &MessageMenu::_show)
        .Field("_hide", &MessageMenu::_hide);
    schema.Handler("Close", &MessageMenu::Close);
}

void MessageMenu::OnCreate() {
    if (BaseUIManager* manager = BaseUIManager::InstanceIfAny())
        manager->RegisterMessageMenu(this);
    GetObject().SetActive(false);
    _shown = false;
}

void MessageMenu::Show(const std::string& message) {
    Log::Info("ShowMessage, shown {}", _shown ? "True" : "False");
    if (GetObject().IsActive() || _shown)
        return;
    _shown = true;
    Log::Info("After ShowMessage, shown {}", _shown ? "True" : "False");
    GetObject().SetActive(true);
    if (Text* text = _message.Get()) {
        // Show("saved") looks up "message_saved"; with no language manager the panel reads
        // "!message_saved".
        const std::string key = "message_" + message;
        LangManager* language = LangManager::Instance();
        text->SetText(language ? (*language)[key] : "!" + key);
    }
    _show.Invoke();
}

void MessageMenu::Close() {
    if (!_shown)
        return;
    _shown = false;
    _hide.Invoke();
    // The delayed call goes through a handle, so it does nothing if the panel is destroyed within
    // the half second.
    Ref<MessageMenu> self(this);
    After(kCloseDelay, [self] {
        // A message shown again meanwhile keeps the panel up.
        if (MessageMenu* panel = self.Get(); panel && !panel->_shown)
            panel->GetObject().SetActive(false);
    });
}

}  // namespace nk
