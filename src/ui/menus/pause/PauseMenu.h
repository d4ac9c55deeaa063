#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>

namespace nk {

class Button;
class ConfirmationMenu;
class Object;
class Text;

/// One window with two faces. In a level it is the pause: the game stands still
/// behind it (time scale 0) until Continue, and it offers a restart and the way back
/// to the map. On the level map it is the map's menu, which leaves the time alone.
/// `fromLevelMenu` tells the faces apart; whoever opens the window sets it, then sends
/// the menu machine "OnPauseBtn".
///
/// Every way out hides the window at once and sends the machine an event; the
/// machine's graph decides where it leads. Buttons for screens that are not built
/// yet stay unset and are skipped.
class PauseMenu final : public TMBaseMenu, public PauseMenuLinks {
public:
    /// The question the window waits on.
    enum class ConfirmationChoice { none = 0, tryAgain = 1, backToMap = 2, exitGame = 3 };

    Ref<Button> levelMenuBtn;
    Ref<Button> replayBtn;
    Ref<Button> howToPlayBtn;
    Ref<Button> lumenfoldBtn;
    Ref<Button> supportBtn;
    Ref<Button> settingsBtn;
    Ref<Button> continueBtn;
    Ref<Button> closeBtn;
    Ref<Button> whoIsWhoBtn;
    Ref<Button> creditsBtn;
    /// The customers gallery, on the map's face only: that gallery stays up until the
    /// loading overlay clears it, so it can't be opened over a paused level.
    Ref<Button> customersBtn;
    /// Full-screen blocker behind the window while it is open.
    Ref<Object> _mouseInputBlocker;
    /// The window's title: "gui_pause" in a level, "gui_menu" on the map.
    Ref<Text> _labelToSwap;
    Ref<ConfirmationMenu> confirmationMenu;
    /// The time scale found when the window last showed in a level.
    float _prevTimeScale = 1;
    ConfirmationChoice choice = ConfirmationChoice::none;

    static constexpr const char* kShopHint = "Tutorial_Shop";
    static constexpr const char* kFirstLevel = "1_1";

    void OnMenuStart() override;
    /// Shows or hides each button for the current face.
    void InitButtons() override;
    /// Sets the title; in a level also stores the time scale, marks the level paused
    /// and stops time.
    void OnShowStart() override;
    /// Carries out the restart or the return the window asked about.
    void OnYesButton() override;
    /// Forgets the question and lets the next quit request be routed again.
    void OnNoButton() override;
    /// Closes the window for the current face.
    void OnExitButton() override;

    /// Closes the pause and resumes: time scale 1, or the stored scale while an
    /// in-game tutorial pop-up is showing.
    void XButtonHandler();
    /// Closes the map's menu.
    void XLevelMenuButtonHandler();
    /// Asks whether to restart the level.
    void ReplayButtonListener();
    /// Asks whether to leave the level for the map.
    void LevelMenuButtonListener();
    /// Restarts: through the shop once the profile has seen the shop's hint or on a
    /// challenge level ("OnTryAgain"), straight into play otherwise ("OnTryAgainNoShop").
    void ReplayButtonHandler();
    /// Leaves for the map; from the first level the title shows instead, inside the
    /// bonus content the bonus map ("OnCEBtn").
    void LevelMenuButtonHandler();
    void HowToPlayButtonHandler();
    void SettingsButtonHandler();
    void LumenfoldButtonHandler();
    void CustomersButtonHandler();
    void OnWhoIsWhoButton();
    void OnCreditsButton();
    /// Asks the maker's SDK for its customer support (a lost bonus level 50_50's moment);
    /// the window stays open. Without the SDK nothing happens, so scenes of a build without
    /// it carry no support button.
    void OnCustomerSupport();

    static void Describe(Schema<PauseMenu>& schema);

protected:
    void OnUpdate() override;

private:
    void ShowBlocker(bool shown);
    /// Hides the window at once and, in a level, lets the game run at `timeScale`.
    void LeaveLevel(float timeScale);
    void Send(const std::string& eventName);
    void Ask(ConfirmationChoice question, const char* eventName, const char* id);
    /// Hides the window and queues the unload of the map scene for the loading overlay.
    void LeaveMapFor(const char* eventName);
};

}  // namespace nk
