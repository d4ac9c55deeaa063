#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

namespace nk {

class InputField;

/// Tab on a selected input field moves the selection to another field, one frame
/// later (after the input system's own Tab step), so forms can set their own order.
class InputFieldJump final : public Component {
public:
    static void Describe(Schema<InputFieldJump>& schema);

protected:
    void OnUpdate() override;
    /// Notes whether this object is selected at the frame's end, since the input
    /// system's Tab step has moved the selection on before the next updates run.
    void OnLateUpdate() override;

private:
    Ref<InputField> _targetField;
    bool _wasSelected = false;
};

}  // namespace nk
