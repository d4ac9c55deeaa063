/*
 * Opens the pause window through the menu state machine and checks its two faces, its handling of
 * time, and where its buttons lead. Stub menus stand for the destinations, and the fixture's
 * transition graph turns each event the window sends into a state name the tests can read. Restart
 * and back-to-map run in two steps: the button stores a choice and moves to the question, then the
 * answer is given once the window is current again. Several flags are static or live on shared
 * objects, so rows reset them before opening and the destructor restores the static ones.
 */
#include "game/ui/MenuFixture.h"

#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "level/core/CEManager.h"
#include "level/core/TMLevel.h"
#include "level/tutorial/TMInGameTutorialManager.h"
#include "profile/PlayerProfile.h"
#include "ui/menus/pause/PauseMenu.h"
#include "ui/menus/pause/RegisterPause.h"

namespace nk::testing {
namespace {

/// A pause window in the menu scene, a level controller that never starts, and a
/// profile. States "Play", "Map", "Shop", "Question" and "Title" stand for the places
/// the window's events lead to.
class PauseMenuTest : public MenuFixture {
protected:
    PauseMenuTest() : pause(AddListedMenu<PauseMenu>("PauseMenu", *menus)) {
        RegisterPause();
        for (const char* state : {"Play", "Map", "Shop", "Question", "Settings"})
            AddListedMenu(state, *menus);
        // "Shop", "Play" and "Map" can each be reached by more than one event, so a landing state
        // alone does not tell which event was sent.
        MachineGraph& graph = machine->EditGraph();
        graph.AddTransition("Boot", "OnPauseBtn", "PauseMenu");
        graph.AddTransition("PauseMenu", "OnCloseBtn", "Play");
        graph.AddTransition("PauseMenu", "OnCloseMenuBtn", "Map");
        graph.AddTransition("PauseMenu", "OnTryAgain", "Shop");
        graph.AddTransition("PauseMenu", "OnTryAgainNoShop", "Play");
        graph.AddTransition("PauseMenu", "OnComplete", "Map");
        graph.AddTransition("PauseMenu", "OnCEBtn", "Shop");
        graph.AddTransition("PauseMenu", "OnReplayBtn", "Question");
        graph.AddTransition("PauseMenu", "OnBackToMapButton", "Question");
        graph.AddTransition("PauseMenu", "OnSettingsBtn", "Settings");
        graph.AddTransition("Settings", "OnBackToGame", "PauseMenu");
        graph.AddTransition("Question", "OnBackToPauseMenu", "PauseMenu");
        // Pairs each button member with an object name, so one loop can create the object and bind
        // the reference through the member pointer.
        for (auto [field, name] : {std::pair{&PauseMenu::continueBtn, "Continue"},
                                   {&PauseMenu::replayBtn, "Replay"},
                                   {&PauseMenu::levelMenuBtn, "MapButton"},
                                   {&PauseMenu::closeBtn, "Close"},
                                   {&PauseMenu::settingsBtn, "SettingsButton"}}) {
            Object& button = world.CreateObject(name, &pause.GetObject());
            pause.*field = Ref<Button>(button.AddComponent<Button>());
        }
        Object& title = world.CreateObject("Title", &pause.GetObject());
        pause._labelToSwap = Ref<Text>(title.AddComponent<Text>());
        level = world.CreateObject("TMLevel").AddComponent<TMLevel>();
        // Done before the first Frame() below, which would otherwise run the level controller.
        level->SetEnabled(false);
        PlayerProfile::Instance()->CreateProfile("Ann");
        PlayerProfile::Instance()->SelectProfile("Ann");
        Frame();
        RecordingMenu::journal.clear();
    }
    // These statics outlive the fixture, and a hint, shop mode or bonus flag left on would change
    // the outcome of later tests.
    ~PauseMenuTest() override {
        TMInGameTutorialManager::isHintOn = false;
        TMInitManager::ActivatePlayMode();
        CEManager::inCEContent = false;
        PauseMenu::fromLevelMenu = false;
    }

    void Open(bool fromMap) {
        // Set before the event, because the window picks its face when it opens.
        PauseMenu::fromLevelMenu = fromMap;
        manager->ChangeFSMState("OnPauseBtn");
        Run(0.5);
    }
    // Looks at the button's own active flag, so the result does not depend on whether the window
    // around it is active.
    bool Shown(const Ref<Button>& button) const { return button->GetObject().IsActiveSelf(); }

    PauseMenu& pause;
    TMLevel* level = nullptr;
};

TEST_F(PauseMenuTest, EachFaceShowsItsButtonsAndTitle) {
    Open(true);
    EXPECT_EQ(pause._labelToSwap->GetText(), "!gui_menu");
    // Opened from the map, the window neither stops time nor pauses the level. Opened from a
    // level, it does both.
    EXPECT_DOUBLE_EQ(world.GetTime().timeScale, 1);
    EXPECT_FALSE(level->isPaused);
    EXPECT_TRUE(Shown(pause.closeBtn));
    EXPECT_FALSE(Shown(pause.continueBtn) || Shown(pause.replayBtn) || Shown(pause.levelMenuBtn));
    pause.XLevelMenuButtonHandler();
    EXPECT_EQ(machine->ActiveStateName(), "Map");

    // "OnPauseBtn" leaves from "Boot", so the machine has to be reset before the window can be
    // opened again.
    machine->Reset();
    Open(false);
    EXPECT_EQ(pause._labelToSwap->GetText(), "!gui_pause");
    EXPECT_DOUBLE_EQ(world.GetTime().timeScale, 0);
    EXPECT_TRUE(level->isPaused);
    EXPECT_FALSE(Shown(pause.closeBtn));
    EXPECT_TRUE(Shown(pause.continueBtn) && Shown(pause.replayBtn) && Shown(pause.levelMenuBtn));
    EXPECT_TRUE(Shown(pause.settingsBtn));
}

// Continue lets time run again; only while a tutorial pop-up holds time does it hand
// back the scale it found, and a second start (back from the settings) finds 0.
TEST_F(PauseMenuTest, ContinueRestoresTimeByTheTutorialRule) {
    struct Case {
        bool hint;
        double before;
        bool viaSettings;
        double after;
    };
    // Without a hint, a scale of 0.5 before the pause resumes at 1. With a hint, 0.5 comes back as
    // 0.5 and 0 stays 0. In the settings row the second start finds the window's own 0, and time
    // must still resume at 1.
    const Case cases[] = {
        {false, 1, false, 1}, {true, 0, false, 0},     {false, 0.5, false, 1},
        {false, 1, true, 1},  {true, 0.5, false, 0.5},
    };
    for (const Case& c : cases) {
        machine->Reset();
        // The hint flag and the scale must be in place before Open(), since opening sets the scale
        // to 0.
        TMInGameTutorialManager::isHintOn = c.hint;
        world.SetTimeScale(c.before);
        Open(false);
        if (c.viaSettings) {
            pause.SettingsButtonHandler();
            EXPECT_TRUE(SettingsMenuLinks::fromLevel);
            manager->ChangeFSMState("OnBackToGame");
            Run(0.5);
        }
        pause.XButtonHandler();
        EXPECT_EQ(machine->ActiveStateName(), "Play");
        EXPECT_DOUBLE_EQ(world.GetTime().timeScale, c.after) << "hint " << c.hint << " from " << c.before;
        EXPECT_FALSE(level->isPaused);
    }
}

TEST_F(PauseMenuTest, RestartGoesThroughTheShopOnceItsHintIsSeenOrOnChallenges) {
    struct Case {
        bool hintSeen;
        bool challenge;
        const char* lands;
        bool noShopFlag;
    };
    // A seen hint or a challenge is each enough to go through the shop. With neither, play
    // restarts directly and the no-shop flag is set.
    const Case cases[] = {
        {false, false, "Play", true},
        {true, false, "Shop", false},
        {false, true, "Shop", false},
    };
    for (const Case& c : cases) {
        machine->Reset();
        // The manager, the play mode and the profile are shared by the rows, so what one row
        // leaves in them is cleared before the next.
        manager->isTryAgainNoShop = false;
        TMInitManager::ActivatePlayMode();
        auto profile = PlayerProfile::Data();
        profile->Hints.clear();
        if (c.hintSeen)
            profile->SetHintSeen(PauseMenu::kShopHint);
        level->isChallenge = c.challenge;
        Open(false);
        pause.ReplayButtonListener();
        EXPECT_EQ(machine->ActiveStateName(), "Question");
        // The stored choice is how OnYesButton() later knows which question was answered.
        EXPECT_EQ(pause.choice, PauseMenu::ConfirmationChoice::tryAgain);
        // The restart events leave from "PauseMenu" in this graph, not from "Question", so the
        // window must be current again before the answer is given.
        manager->ChangeFSMState("OnBackToPauseMenu");
        pause.OnYesButton();
        EXPECT_EQ(machine->ActiveStateName(), c.lands);
        EXPECT_EQ(manager->isTryAgainNoShop, c.noShopFlag);
        EXPECT_EQ(TMInitManager::isShopModeActivated, !c.noShopFlag);
        // The choice is used up by the answer, so a later one cannot repeat the restart.
        EXPECT_EQ(pause.choice, PauseMenu::ConfirmationChoice::none);
        EXPECT_DOUBLE_EQ(world.GetTime().timeScale, 1);
    }
}

TEST_F(PauseMenuTest, BackToMapFromTheFirstLevelLandsOnTheTitle) {
    struct Case {
        const char* levelId;
        bool bonus;
        const char* face;
        const char* lands;
    };
    // Level "1_1" changes the stored face to "MM", while "2_4" keeps "LM". The bonus flag changes
    // the landing state and leaves the face alone.
    const Case cases[] = {
        {"1_1", false, "MM", "Map"},
        {"2_4", false, "LM", "Map"},
        {"2_4", true, "LM", "Shop"},
    };
    for (const Case& c : cases) {
        machine->Reset();
        level->SetLevelName(c.levelId);
        CEManager::inCEContent = c.bonus;
        // Starts each row on "LM", so the "MM" expected in the first row must come from the answer
        // and does not carry over into the next.
        manager->currentLMState = "LM";
        Open(false);
        pause.LevelMenuButtonListener();
        manager->ChangeFSMState("OnBackToPauseMenu");
        pause.OnYesButton();
        EXPECT_EQ(manager->currentLMState, c.face) << c.levelId;
        EXPECT_EQ(machine->ActiveStateName(), c.lands) << c.levelId;
        EXPECT_FALSE(level->isPaused);
    }
}

TEST_F(PauseMenuTest, NoAnswerForgetsTheQuestionAndReArmsTheQuitRouting) {
    Open(false);
    pause.ReplayButtonListener();
    // Raised by hand to show that answering No lowers it again.
    manager->exitState = true;
    manager->ChangeFSMState("OnBackToPauseMenu");
    pause.OnNoButton();
    EXPECT_EQ(pause.choice, PauseMenu::ConfirmationChoice::none);
    EXPECT_FALSE(manager->exitState);
    EXPECT_EQ(machine->ActiveStateName(), "PauseMenu");
    // Declining returns to a window that is still open, so time stays stopped.
    EXPECT_DOUBLE_EQ(world.GetTime().timeScale, 0);
}

}  // namespace
}  // namespace nk::testing
