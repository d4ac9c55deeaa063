#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>

namespace nk {

class Button;

/// Marks a button whose presses the install-attribution service hears of: a press while
/// the button can be pressed raises OnPress with the event name set in the scene.
class AttributionButton : public Component {
public:
    std::string eventName;

    /// A marked button was pressed, with its event name.
    static inline Event<const std::string&> OnPress;

    static void Describe(Schema<AttributionButton>& schema);

    void OnCreate() override;
    /// Raises OnPress when the button is interactable.
    void SendEvent();

private:
    Ref<Button> _button;
};

}  // namespace nk
