#pragma once

#include "level/tutorial/TMInGameTutorialPopUp.h"

namespace nk {

class Button;
class SlotItem;

/// The pre-level shop's pop-up: while it shows, the product slots ignore taps and the
/// HUD's Play buttons are off; it closes when the player opens the upgrade pane. It moves
/// itself under the current HUD layout's toggles, so it stands beside the pane buttons.
class TMShopTutorialPopUp : public TMInGameTutorialPopUp {
public:
    static void Describe(Schema<TMShopTutorialPopUp>& schema);

protected:
    void SubscribeToEvent() override;
    void UnsubscribeFromEvent() override;
    void DisableObjects() override;
    void EnableObjects() override;

    std::vector<Ref<SlotItem>> _slotItems;
    std::vector<Ref<Button>> _playButtons;

private:
    void LockHud();
};

}  // namespace nk
