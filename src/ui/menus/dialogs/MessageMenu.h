#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/widgets/SceneCall.h"

#include <string>

namespace nk {

class Text;

/// The menu manager's message panel: one short text at a time. It registers itself
/// with the manager when it is created and stays switched off until a message comes.
/// The scene binds what showing and hiding look like to `_show` and `_hide`.
class MessageMenu final : public Component {
public:
    /// Seconds of game time between Close and the panel switching off.
    static constexpr double kCloseDelay = 0.5;

    /// Shows the text "message_" + `message`; ignored while a message is up.
    void Show(const std::string& message);
    /// Hides the panel; nothing when no message is up.
    void Close();
    bool IsShown() const { return _shown; }

    static void Describe(Schema<MessageMenu>& schema);

protected:
    void OnCreate() override;

private:
    Ref<Text> _message;
    CallList _show;
    CallList _hide;
    bool _shown = false;
};

}  // namespace nk
