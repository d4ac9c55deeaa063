#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>

namespace nk {

class Animator;
class Button;
class ConfirmationMenu;
class LevelMenu;
class PlayerProfileMenu;
class Text;

/// A stand-alone title screen: the welcome line and the title's buttons. Play turns the
/// level map's animator to the map.
class MainMenu final : public TMBaseMenu {
public:
    Ref<Button> playBtn, creditsBtn, exitBtn, settingsButton, profileButton, whoIsWhoButton, howToPlayButton;
    Ref<Text> welcomeText;
    Ref<PlayerProfileMenu> playerMenu;
    Ref<ConfirmationMenu> confirmationMenu;
    /// The title's background animation ("MainMenuAmbient"); optional.
    Ref<Animator> ambinetAnimator;
    Ref<LevelMenu> levelMenu;

    void OnMenuStart() override;
    void OnShowComplete() override;
    void InitButtons() override;
    void OnYesButton() override;
    void OnExitButton() override;

    void OnPlayButton();
    void OnProfileButton();
    void OnSettingsButton();
    void OnHowToPlayButton();
    void OnWhoIsWhoButton();
    void OnCreditsButton();
    void UpdateWelcomeText(const std::string& profileName);
    /// Presses Play after `delay` real seconds.
    void ForcePlayButton(float delay);

    static void Describe(Schema<MainMenu>& schema);
};

}  // namespace nk
