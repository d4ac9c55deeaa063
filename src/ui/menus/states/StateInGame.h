#pragma once

#include "ui/menus/BaseMenu.h"

namespace nk {

/// The screen without visuals that stands for a level being played. On entry it
/// starts loading the level (unless the HUD is there already or the level opens in
/// its shop) and fades the loading overlay out once every scene has loaded. Escape
/// pauses the level.
class StateInGame final : public TMBaseMenu {
public:
    static constexpr const char* kStateName = "StateInGame";

    void OnMenuStart() override;
    /// Sends the machine "OnComplete".
    void OnComplete() override;
    void OnExitButton() override {}

    static void Describe(Schema<StateInGame>& schema);

protected:
    void OnUpdate() override;
};

/// The screen without visuals that stands for a level open in its pre-level shop.
/// On entry it loads the level, tells the HUD to show the shop and fades the loading
/// overlay out once every scene has loaded. Closing the shop moves the level on to
/// its timeline.
class StateInLevelEdit final : public TMBaseMenu {
public:
    static constexpr const char* kStateName = "StateInLevelEdit";

    void OnMenuStart() override;
    /// Moves the level to its next timeline, leaves the shop's menu mode and sends
    /// the machine "OnComplete".
    void OnComplete() override;
    /// A Yes to a question asked in the shop ends the game: sends "OnExitGame" and
    /// quits.
    void OnYesButton() override;
    void OnExitButton() override {}

    static void Describe(Schema<StateInLevelEdit>& schema);
};

/// Fades the loading overlay out once no scene is loading; nothing when there is no
/// overlay. Shared by the level's two screens.
void HideOverlayWhenAllLoaded();

}  // namespace nk
