#pragma once

#include "level/tutorial/TMInGameTutorialPopUp.h"

namespace nk {

class Button;

/// A tutorial pop-up that waits for one button: while it shows, every other button of
/// the loaded scenes is off and the shop objects ignore the pointer; with
/// `_disableUsables` the stations are blocked too, as the base pop-up does.
class TMButtonPopUp : public TMInGameTutorialPopUp {
public:
    static void Describe(Schema<TMButtonPopUp>& schema);

    /// The one button that stays usable (scene value).
    Ref<Button> button;
    /// Also block the stations (scene value).
    bool _disableUsables = false;

protected:
    void DisableObjects() override;
    void EnableObjects() override;

    /// The buttons this pop-up switched off.
    std::vector<Ref<Button>> _buttons;

private:
    /// Switches the 2D colliders of every shop object on or off.
    void SetUpgradableColliders(bool enabled);
};

}  // namespace nk
