/*
 * Listens for pointer-down on its own object from creation on and turns it into the shared OnPress
 * event, so one subscriber hears all marked buttons.
 */
#include "services/attribution/AttributionButton.h"

#include "engine/scene/Object.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"

namespace nk {

void AttributionButton::Describe(Schema<AttributionButton>& schema) {
    schema.Field("eventName", &AttributionButton::eventName);
}

void AttributionButton::OnCreate() {
    _button = Ref<Button>(GetObject().GetComponent<Button>());
    PointerTrigger* trigger = GetObject().GetComponent<PointerTrigger>();
    if (!trigger)
        trigger = GetObject().AddComponent<PointerTrigger>();
    // Reacts as the pointer goes down, without waiting for its release; SendEvent checks the
    // button's state itself.
    trigger->On(PointerEventType::Down).Subscribe(this, [this](const PointerEvent&) { SendEvent(); });
}

void AttributionButton::SendEvent() {
    if (Button* button = _button.Get(); button && button->IsInteractable())
        OnPress.Raise(eventName);
}

}  // namespace nk
