#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace nk {

/// A scene-bound action that closes the screen shown last: a button or key calls
/// Execute. The pause of a running level is left alone; its own buttons close it.
class CloseCurrentMenu final : public Component {
public:
    /// Calls the current screen's OnExitButton, unless it is the pause window opened
    /// in a level. Nothing without a menu manager or a current screen.
    void Execute();

    static void Describe(Schema<CloseCurrentMenu>& schema);
};

}  // namespace nk
