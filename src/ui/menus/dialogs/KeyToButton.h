#pragma once

#include "engine/input/InputEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>
#include <vector>

namespace nk {

class Button;

/// Lets keys press a button: each listed key that goes down clicks the button of the
/// same object, as a player's click would (so an inactive or disabled button does
/// nothing). Keys are written by name ("Escape", "Return", "A"); a key listed twice
/// clicks twice.
class KeyToButton final : public Component {
public:
    static void Describe(Schema<KeyToButton>& schema);

    /// The keys in force, in the order listed; unknown names are left out.
    const std::vector<Key>& Keys() const { return _keys; }

protected:
    /// Resolves the key names (an unknown one is logged) and takes the button.
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::vector<std::string> _keysToListen;
    std::vector<Key> _keys;
    Ref<Button> _button;
};

}  // namespace nk
