/*
 * Leaves a single button usable during a tutorial step: DisableObjects switches off the other
 * buttons and the colliders of the level's upgradables, and EnableObjects switches them on again,
 * working from the buttons recorded in _buttons.
 */
#include "level/tutorial/TMButtonPopUp.h"

#include "level/core/TMLevel.h"

#include "engine/input/Collider2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/widgets/Selectable.h"

namespace nk {

void TMButtonPopUp::Describe(Schema<TMButtonPopUp>& schema) {
    schema.Field("button", &TMButtonPopUp::button).Field("_disableUsables", &TMButtonPopUp::_disableUsables);
}

void TMButtonPopUp::DisableObjects() {
    _buttons.clear();
    Button* keep = button.Get();
    for (Button* other : GetWorld().FindAll<Button>()) {
        // When no button is assigned, keep is null and every button found is switched off.
        if (other == keep)
            continue;
        other->SetInteractable(false);
        _buttons.emplace_back(other);
    }
    SetUpgradableColliders(false);
    if (_disableUsables)
        TMInGameTutorialPopUp::DisableObjects();
}

void TMButtonPopUp::EnableObjects() {
    for (const Ref<Button>& entry : _buttons) {
        // A button destroyed in the meantime leaves an empty handle and is passed over.
        if (Button* other = entry.Get())
            other->SetInteractable(true);
    }
    _buttons.clear();
    SetUpgradableColliders(true);
    // _disableUsables must not change between the two calls, or the base class's disabling and
    // enabling no longer pair up.
    if (_disableUsables)
        TMInGameTutorialPopUp::EnableObjects();
}

void TMButtonPopUp::SetUpgradableColliders(bool enabled) {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        return;
    for (const Ref<Component>& entry : level->listOfUpgradables) {
        if (Component* upgradable = entry.Get()) {
            if (Collider2D* collider = upgradable->GetComponent<Collider2D>())
                collider->SetEnabled(enabled);
        }
    }
}

}  // namespace nk
