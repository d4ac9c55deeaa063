/*
 * Stops a level behind a menu and gets it going again, or serves as the map's plain menu,
 * depending on `fromLevelMenu`. OnMenuStart picks the buttons and shows the window; OnShowStart
 * then writes the title and, in a level, stops time. Restarting and returning to the map take two
 * steps: Ask records the question in `choice`, and OnYesButton or OnNoButton settles it later. An
 * exit that ends the pause has to undo both marks OnShowStart left, the level's paused flag and
 * the zero time scale.
 */
#include "ui/menus/pause/PauseMenu.h"

#include "engine/app/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "level/core/CEManager.h"
#include "level/core/TMLevel.h"
#include "level/tutorial/TMInGameTutorialManager.h"
#include "profile/PlayerProfile.h"
#include "services/sdk/Promotion.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"

namespace nk {
namespace {

constexpr const char* kStateName = "PauseMenu";
constexpr const char* kMapScene = "GUI";

void SetShown(const Ref<Button>& button, bool shown) {
    if (Button* live = button.Get())
        live->GetObject().SetActive(shown);
}

// Does nothing when no level exists, so the exits can call it without checking first.
void SetLevelPaused(bool paused) {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->isPaused = paused;
}

}  // namespace

// ReplayButtonHandler and LevelMenuButtonHandler are left out of the handler names on purpose of
// the two-step flow: a button reaches the listeners, which ask first, and in this class only
// OnYesButton calls the handlers that act.
void PauseMenu::Describe(Schema<PauseMenu>& schema) {
    schema.Field("levelMenuBtn", &PauseMenu::levelMenuBtn)
        .Field("replayBtn", &PauseMenu::replayBtn)
        .Field("howToPlayBtn", &PauseMenu::howToPlayBtn)
        .Field("lumenfoldBtn", &PauseMenu::lumenfoldBtn)
        .Field("supportBtn", &PauseMenu::supportBtn)
        .Field("settingsBtn", &PauseMenu::settingsBtn)
        .Field("continueBtn", &PauseMenu::continueBtn)
        .Field("closeBtn", &PauseMenu::closeBtn)
        .Field("whoIsWhoBtn", &PauseMenu::whoIsWhoBtn)
        .Field("creditsBtn", &PauseMenu::creditsBtn)
        .Field("customersBtn", &PauseMenu::customersBtn)
        .Field("_mouseInputBlocker", &PauseMenu::_mouseInputBlocker)
        .Field("_labelToSwap", &PauseMenu::_labelToSwap)
        .Field("confirmationMenu", &PauseMenu::confirmationMenu);
    schema.Handler("XButtonHandler", &PauseMenu::XButtonHandler)
        .Handler("XLevelMenuButtonHandler", &PauseMenu::XLevelMenuButtonHandler)
        .Handler("ReplayButtonListener", &PauseMenu::ReplayButtonListener)
        .Handler("LevelMenuButtonListener", &PauseMenu::LevelMenuButtonListener)
        .Handler("HowToPlayButtonHandler", &PauseMenu::HowToPlayButtonHandler)
        .Handler("SettingsButtonHandler", &PauseMenu::SettingsButtonHandler)
        .Handler("LumenfoldButtonHandler", &PauseMenu::LumenfoldButtonHandler)
        .Handler("CustomersButtonHandler", &PauseMenu::CustomersButtonHandler)
        .Handler("OnWhoIsWhoButton", &PauseMenu::OnWhoIsWhoButton)
        .Handler("OnCreditsButton", &PauseMenu::OnCreditsButton)
        .Handler("OnCustomerSupport", &PauseMenu::OnCustomerSupport);
}

// The buttons are set before Show, so the window never appears with the other face's set. The
// title is not settled here; OnShowStart writes it for the current face.
void PauseMenu::OnMenuStart() {
    TMBaseMenu::OnMenuStart();
    InitButtons();
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    Show(0);
}

// Each button that differs between the faces is set both ways, because a button hidden for one
// face has to come back for the other. The how-to-play and settings buttons are not touched and
// keep the state they have.
void PauseMenu::InitButtons() {
    const bool map = fromLevelMenu;
    SetShown(closeBtn, map);
    SetShown(replayBtn, !map);
    SetShown(levelMenuBtn, !map);
    SetShown(continueBtn, !map);
    SetShown(whoIsWhoBtn, map);
    SetShown(creditsBtn, map);
    SetShown(customersBtn, map);
    SetShown(lumenfoldBtn, false);
    SetShown(supportBtn, true);
}

void PauseMenu::OnShowStart() {
    ShowBlocker(true);
    TMBaseMenu::OnShowStart();
    auto title = [&](const char* key) {
        if (Text* label = _labelToSwap.Get())
            label->SetText(LangManager::Translated(key));
    };
    // The map's face stops here: it stores no time scale, and its exit, XLevelMenuButtonHandler,
    // restores none.
    if (fromLevelMenu) {
        title("gui_menu");
        return;
    }
    title("gui_pause");
    // Must be read before the scale is set to 0 below, or the stored value would be that 0.
    _prevTimeScale = float(GetWorld().GetTime().timeScale);
    SetLevelPaused(true);
    GetWorld().SetTimeScale(0);
}

void PauseMenu::OnUpdate() {
    TMBaseMenu::OnUpdate();
    if (EscapeFor(kStateName))
        OnExitButton();
}

void PauseMenu::OnExitButton() {
    if (fromLevelMenu)
        XLevelMenuButtonHandler();
    else
        XButtonHandler();
}

void PauseMenu::ShowBlocker(bool shown) {
    if (Object* blocker = _mouseInputBlocker.Get(); blocker && blocker->IsActiveSelf() != shown)
        blocker->SetActive(shown);
}

// Without a menu manager the event is dropped, though the caller's other steps, such as hiding the
// window, still take effect.
void PauseMenu::Send(const std::string& eventName) {
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->ChangeFSMState(eventName);
}

void PauseMenu::XButtonHandler() {
    ShowBlocker(false);
    Hide(0);
    Send("OnCloseBtn");
    SetLevelPaused(false);
    // While a tutorial hint is on, the hint's own time scale comes back: if it had slowed time to
    // 0.5, the game resumes at 0.5. With no hint the result is 1, whatever was stored.
    GetWorld().SetTimeScale(TMInGameTutorialManager::isHintOn ? _prevTimeScale : 1.0);
}

void PauseMenu::XLevelMenuButtonHandler() {
    ShowBlocker(false);
    Hide(0);
    Send("OnCloseMenuBtn");
}

// The question is stored before anything is sent, since `choice` is all OnYesButton has to tell a
// restart from a return. Nothing is hidden or resumed here, so after a No the level is still
// paused.
void PauseMenu::Ask(ConfirmationChoice question, const char* eventName, const char* id) {
    choice = question;
    Send(eventName);
    if (ConfirmationMenu* confirm = confirmationMenu.Get())
        confirm->Confirm(id, this, {});
}

void PauseMenu::ReplayButtonListener() {
    Ask(ConfirmationChoice::tryAgain, "OnReplayBtn", "tryAgain");
}

void PauseMenu::LevelMenuButtonListener() {
    Ask(ConfirmationChoice::backToMap, "OnBackToMapButton", "backToMap");
}

// Undoes what OnShowStart did in a level. The stored scale is ignored: both callers pass 1,
// because a level being left or restarted has no slowed moment to go back to.
void PauseMenu::LeaveLevel(float timeScale) {
    ShowBlocker(false);
    Hide(0);
    SetLevelPaused(false);
    GetWorld().SetTimeScale(timeScale);
}

void PauseMenu::ReplayButtonHandler() {
    LeaveLevel(1);
    // In debug mode the restart sends the shop's event without looking at the profile and without
    // calling ActivateShopMode.
    if (TMStatics::debug) {
        Send("OnTryAgain");
        return;
    }
    std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
    // A missing profile counts as a hint not yet seen. So a new profile on an ordinary level
    // restarts with "OnTryAgainNoShop", while the same profile on a challenge level gets
    // "OnTryAgain".
    const bool shopHintSeen = profile && profile->WasHintSeen(kShopHint);
    const TMLevel* level = TMLevel::InstanceIfAny();
    if (shopHintSeen || (level && level->isChallenge)) {
        TMInitManager::ActivateShopMode();
        Send("OnTryAgain");
        return;
    }
    Send("OnTryAgainNoShop");
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->isTryAgainNoShop = true;
}

void PauseMenu::LevelMenuButtonHandler() {
    LeaveLevel(1);
    const TMLevel* level = TMLevel::InstanceIfAny();
    TMUIManager* manager = TMUIManager::Instance();
    // The title face is chosen before the event is sent, so that whatever the event sets going
    // already finds it. On any level other than "1_1" the face stays as it was.
    if (level && manager && level->LevelName() == kFirstLevel)
        manager->currentLMState = TMUIManager::kTitleFace;
    Send(CEManager::inCEContent ? "OnCEBtn" : "OnComplete");
}

void PauseMenu::OnYesButton() {
    const ConfirmationChoice asked = choice;
    // Cleared before the handler runs, so that a second Yes falls into the `none` case and cannot
    // restart or leave twice.
    choice = ConfirmationChoice::none;
    switch (asked) {
        case ConfirmationChoice::tryAgain:
            ReplayButtonHandler();
            break;
        case ConfirmationChoice::backToMap:
            LevelMenuButtonHandler();
            break;
        case ConfirmationChoice::exitGame:
            if (Engine* engine = GetWorld().GetService<Engine>())
                engine->Quit();
            break;
        case ConfirmationChoice::none:
            break;
    }
    TMBaseMenu::OnYesButton();
}

void PauseMenu::OnNoButton() {
    choice = ConfirmationChoice::none;
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->exitState = false;
    TMBaseMenu::OnNoButton();
}

// Unlike the exits, this hides only the window: the level stays marked as paused and its time
// scale stays 0 while the next screen is opened.
void PauseMenu::HowToPlayButtonHandler() {
    Hide(0);
    ScrollingMenuLinks::fromLevel = !fromLevelMenu;
    HowToPlayLinks::fromLevel = true;
    Send("OnHowToPlayBtn");
}

void PauseMenu::SettingsButtonHandler() {
    Hide(0);
    // Set before the event because SettingsMenu reads it when it shows, to pick its short or long
    // form, and again on closing, to pick the event that leads back.
    SettingsMenuLinks::fromLevel = !fromLevelMenu;
    Send("OnSettingsBtn");
}

void PauseMenu::LumenfoldButtonHandler() {
    Hide(0);
    Send("OnLumenfoldBtn");
}

void PauseMenu::CustomersButtonHandler() {
    Hide(0);
    // The gallery's back action reads this flag: left stale by an earlier opener, it
    // would take the map's face back to a pause that isn't there.
    ScrollingMenuLinks::fromLevel = !fromLevelMenu;
    Send("OnCustomersBtn");
}

void PauseMenu::LeaveMapFor(const char* eventName) {
    ShowBlocker(false);
    Hide(0);
    if (BaseUIManager* manager = BaseUIManager::InstanceIfAny()) {
        // Queued before the event that leaves the map, so the unload is already waiting when the
        // overlay turns black and the scene does not vanish in plain view. The action captures
        // nothing and looks the scene manager up when it runs, so it does not depend on this
        // window still existing.
        manager->OnOverlayShow([] {
            if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
                scenes->UnloadLevel(kMapScene);
        });
    }
    Send(eventName);
}

void PauseMenu::OnWhoIsWhoButton() {
    LeaveMapFor("OnWhoIsWhoBtn");
}

void PauseMenu::OnCreditsButton() {
    // On the map's face `fromLevelMenu` is true, so this clears any value left by an opener inside
    // a level.
    ScrollingMenuLinks::fromLevel = !fromLevelMenu;
    LeaveMapFor("OnCreditsBtn");
}

void PauseMenu::OnCustomerSupport() {
    using ovsdk::Level;
    using ovsdk::PromotionEvent;
    // The event carries this fixed level, not the one being played, and reads nothing from the
    // window, so the button acts alike on both faces.
    constexpr uint32_t kSupportChapter = 50, kSupportNumber = 50;
    ovsdk::Promotion::EnforceOrLog(
        PromotionEvent::LevelEndLost(Level(kSupportChapter, kSupportNumber, ovsdk::LevelType::kLevelBonus)),
        "customer support");
}

}  // namespace nk
