/*
 * Moves the selection to _targetField when Tab is pressed while this object holds it.
 */
#include "ui/menus/dialogs/InputFieldJump.h"

#include "engine/input/InputSystem.h"
#include "engine/widgets/Selectable.h"
#include "framework/utils/Utils.h"

namespace nk {

void InputFieldJump::Describe(Schema<InputFieldJump>& schema) {
    schema.Field("_targetField", &InputFieldJump::_targetField);
}

void InputFieldJump::OnUpdate() {
    InputSystem* input = InputSystem::Find(GetWorld());
    if (!input || !input->KeyDown(Key::Tab) || !_targetField || !_wasSelected)
        return;
    // The selection moves a frame later, so the field is held by a handle and checked again then.
    Ref<InputField> target = _targetField;
    World* world = &GetWorld();
    Utils::WaitFrame(this, [target, world] {
        InputField* field = target.Get();
        if (InputSystem* system = InputSystem::Find(*world); system && field)
            system->Select(field);
    });
}

void InputFieldJump::OnLateUpdate() {
    InputSystem* input = InputSystem::Find(GetWorld());
    Selectable* selected = input ? input->Selected() : nullptr;
    // Noted late in the frame, so the next OnUpdate tests the selection as the previous frame left
    // it.
    _wasSelected = selected && &selected->GetObject() == &GetObject();
}

}  // namespace nk
