#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"

#include <string>

namespace nk {

template <typename T>
class Schema;

/// A button that calls an operation of the level controller by name (one that takes no
/// argument, such as "PlayBtnHandler" or "ShowUpgrades"). It reacts when pressed, not
/// on release, and only while the button on its object is interactable.
class TMLevelButton : public Component, public PointerHandler {
public:
    /// The name of the level controller's operation.
    std::string function;

    /// Calls the operation; a missing level or name is logged.
    void OnClick();

    void OnPointerDown(const PointerEvent&) override { OnClick(); }

    static void Describe(Schema<TMLevelButton>& schema);
};

}  // namespace nk
