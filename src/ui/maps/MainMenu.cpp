/*
 * Runs a title screen that greets the player, sends the events for other windows and hands Play on
 * to a linked LevelMenu, by setting the shared face state and playing that menu's animation.
 * Opening sets the greeting, shows the screen and then does the one-time wiring. The question for
 * a missing profile waits until the screen is fully shown. Leaving the game takes two steps, a
 * confirmation request and the Yes that completes it.
 */
#include "ui/maps/MainMenu.h"

#include "engine/motion/Animator.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "profile/PlayerProfile.h"
#include "profile/menus/PlayerProfileMenu.h"
#include "ui/maps/LevelButton.h"
#include "ui/maps/LevelMenu.h"
#include "ui/maps/OtherScreens.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"

namespace nk {

void MainMenu::Describe(Schema<MainMenu>& schema) {
    schema.Field("playBtn", &MainMenu::playBtn)
        .Field("creditsBtn", &MainMenu::creditsBtn)
        .Field("exitBtn", &MainMenu::exitBtn)
        .Field("settingsButton", &MainMenu::settingsButton)
        .Field("profileButton", &MainMenu::profileButton)
        .Field("whoIsWhoButton", &MainMenu::whoIsWhoButton)
        .Field("howToPlayButton", &MainMenu::howToPlayButton)
        .Field("welcomeText", &MainMenu::welcomeText)
        .Field("playerMenu", &MainMenu::playerMenu)
        .Field("confirmationMenu", &MainMenu::confirmationMenu)
        .Field("ambinetAnimator", &MainMenu::ambinetAnimator)
        .Field("levelMenu", &MainMenu::levelMenu);
    schema.Handler("OnPlayButton", &MainMenu::OnPlayButton)
        .Handler("OnProfileButton", &MainMenu::OnProfileButton)
        .Handler("OnSettingsButton", &MainMenu::OnSettingsButton)
        .Handler("OnHowToPlayButton", &MainMenu::OnHowToPlayButton)
        .Handler("OnWhoIsWhoButton", &MainMenu::OnWhoIsWhoButton)
        .Handler("OnCreditsButton", &MainMenu::OnCreditsButton)
        .Handler("UpdateWelcomeText", &MainMenu::UpdateWelcomeText)
        .Handler("ForcePlayButton", &MainMenu::ForcePlayButton);
}

void MainMenu::OnMenuStart() {
    TMBaseMenu::OnMenuStart();
    if (PlayerProfile::Instance()->HasCurrentProfile() && PlayerProfile::Data()) {
        UpdateWelcomeText(PlayerProfile::Data()->ProfileName);
        otherscreens::InitializeCollectibles(playerMenu.Get());
        PlayerProfileMenuLinks::OnPlayerSelectEv.Raise();
    } else {
        UpdateWelcomeText({});
    }
    Show(0);
    InitButtons();
}

void MainMenu::InitButtons() {
    // OnMenuStart calls this on each opening; the flag lets only the first call through, so the
    // scene callback is registered once.
    if (_isInit)
        return;
    _isInit = true;
    // The scene may load after this screen has gone, so the callback resolves a Ref before it
    // touches confirmationMenu.
    Ref<MainMenu> self(this);
    BaseSceneManager::Instance()->DoWhenSceneLoaded(
        "PersistentUI",
        [self] {
            if (MainMenu* menu = self.Get())
                otherscreens::TakeConfirmation(menu->confirmationMenu);
        },
        true);
    // The desktop build always offers the way out.
    if (Button* exit = exitBtn.Get())
        exit->GetObject().SetActive(true);
}

void MainMenu::OnShowComplete() {
    TMBaseMenu::OnShowComplete();
    if (Animator* ambient = ambinetAnimator.Get())
        ambient->Play("MainMenuAmbient");
    if (!PlayerProfile::Instance()->HasCurrentProfile()) {
        // The dialog is prepared before the event goes out, so that it is ready when the event is
        // handled.
        otherscreens::PrepareNewProfile(playerMenu.Get());
        SendMenuEvent("OnNoProfile");
    }
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects();
}

void MainMenu::OnPlayButton() {
    // The face and the animation change before the profile is checked, so without a profile the
    // question comes up with the map already chosen. LevelMenu::OnPlayButton checks first and
    // leaves the face alone.
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->currentLMState = LevelMenu::kMapFace;
    if (LevelMenu* map = levelMenu.Get())
        if (Animator* animator = map->menuAnimator.Get())
            animator->Play("MM_LM");
    if (!PlayerProfile::Instance()->HasCurrentProfile()) {
        otherscreens::PrepareNewProfile(playerMenu.Get());
        SendMenuEvent("OnNoProfile");
    }
}

void MainMenu::OnProfileButton() {
    SendMenuEvent(EventOf(profileButton));
}

void MainMenu::OnSettingsButton() {
    // This static flag outlives the screen that last set it, so each press writes it again.
    SettingsMenuLinks::fromLevel = false;
    SendMenuEvent(EventOf(settingsButton));
}

void MainMenu::OnHowToPlayButton() {
    ScrollingMenuLinks::fromLevel = false;
    HowToPlayLinks::fromLevel = false;
    SendMenuEvent("OnHowToPlayBtn");
}

void MainMenu::OnWhoIsWhoButton() {
    SendMenuEvent("OnWhoIsWhoBtn");
}

void MainMenu::OnCreditsButton() {
    // The title is never a level: the credits' back action must not look for a pause.
    ScrollingMenuLinks::fromLevel = false;
    SendMenuEvent(EventOf(creditsBtn));
}

void MainMenu::OnExitButton() {
    otherscreens::Exit(confirmationMenu, *this, exitBtn);
}

void MainMenu::OnYesButton() {
    TMBaseMenu::OnYesButton();
    otherscreens::ExitConfirmed(*this, exitBtn);
}

// Shares LevelMenu's WelcomeLine, so both screens word the greeting alike and an empty name gives
// the no-profile text.
void MainMenu::UpdateWelcomeText(const std::string& profileName) {
    if (Text* text = welcomeText.Get())
        text->SetText(LevelMenu::WelcomeLine(profileName));
}

// The delay counts in real time. When it ends the screen is looked up again, and nothing happens
// if it has gone; otherwise the full OnPlayButton runs, profile check included.
void MainMenu::ForcePlayButton(float delay) {
    Ref<MainMenu> self(this);
    After(
        delay,
        [self] {
            if (MainMenu* menu = self.Get())
                menu->OnPlayButton();
        },
        TimeKind::Real);
}

}  // namespace nk
