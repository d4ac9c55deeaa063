/*
 * Turns a press into a call on the level's object, with the handler looked up by the name held in
 * the scene field.
 */
#include "level/upgrades/TMLevelButton.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/widgets/SceneCall.h"
#include "engine/widgets/Selectable.h"
#include "level/core/TMLevel.h"

namespace nk {

void TMLevelButton::Describe(Schema<TMLevelButton>& schema) {
    schema.Field("function", &TMLevelButton::function).Handler("OnClick", &TMLevelButton::OnClick);
}

void TMLevelButton::OnClick() {
    // An object without a Selectable still reacts; only one that is present and not interactable
    // blocks the call.
    if (auto* button = GetComponent<Selectable>(); button && !button->IsInteractable())
        return;
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level) {
        Log::Warning("TMLevelButton {}: no level to call '{}' on", GetObject().Name(), function);
        return;
    }
    SceneCall call;
    call.target = Ref<Object>(level->GetObject());
    call.handler = function;
    call.Invoke();
}

}  // namespace nk
