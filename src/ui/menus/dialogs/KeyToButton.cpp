/*
 * Turns key names into keys once, at creation, then polls them on each update and clicks the
 * button for a listed key that went down.
 */
#include "ui/menus/dialogs/KeyToButton.h"

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Selectable.h"

namespace nk {

void KeyToButton::Describe(Schema<KeyToButton>& schema) {
    schema.Field("_keysToListen", &KeyToButton::_keysToListen).Field("_button", &KeyToButton::_button);
}

void KeyToButton::OnCreate() {
    _keys.clear();
    for (const std::string& name : _keysToListen) {
        if (std::optional<Key> key = KeyFromName(name))
            _keys.push_back(*key);
        else
            Log::Warning("KeyToButton on '{}': unknown key '{}'", GetObject().Name(), name);
    }
    // A button bound in the scene wins; the one on this object is only the fallback.
    if (!_button)
        _button = Ref<Button>(GetComponent<Button>());
}

void KeyToButton::OnUpdate() {
    InputSystem* input = InputSystem::Find(GetWorld());
    Button* button = _button.Get();
    if (!input || !button)
        return;
    for (Key key : _keys) {
        // The button is checked again for each key, so a click that switches it off stops the keys
        // after it.
        if (input->KeyDown(key) && button->IsActiveAndEnabled())
            button->Click();
    }
}

}  // namespace nk
