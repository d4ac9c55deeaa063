/*
 * Polls the keys, the three pointer buttons and touch on each update and asks the engine to quit
 * as soon as one of them reports input; with no input system found it keeps waiting.
 */
#include "ui/menus/promo/PromoScreen.h"

#include "engine/app/Engine.h"
#include "engine/input/InputSystem.h"

#include <stdexcept>

namespace nk {

void PromoScreen::OnStart() {
    TMBaseMenu::OnStart();
    Show(kShowTime);
}

void PromoScreen::OnUpdate() {
    TMBaseMenu::OnUpdate();
    if (!AnyInputDown())
        return;
    if (Engine* engine = GetWorld().GetService<Engine>())
        engine->Quit();
}

bool PromoScreen::AnyInputDown() const {
    const InputSystem* input = InputSystem::Find(GetWorld());
    if (!input)
        return false;
    // Casting the counter to Key relies on the key values running without gaps from 0 to just
    // below Key::Count.
    for (size_t key = 0; key < size_t(Key::Count); ++key) {
        if (input->KeyDown(Key(key)))
            return true;
    }
    for (PointerButton button : {PointerButton::Left, PointerButton::Right, PointerButton::Middle}) {
        if (input->PointerDown(button))
            return true;
    }
    return input->TouchBegan();
}

void PromoScreen::OnExitButton() {
    throw std::logic_error("PromoScreen has no exit button: any key or click ends the application");
}

}  // namespace nk
