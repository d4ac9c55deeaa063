/*
 * Covers the loading overlay and the routing of quit requests. The overlay tests send the machine
 * through an overlay state, wait for the fade to black and check whether the next screen leaves
 * the overlay up or lets it fade out, along with the shared flag that marks a screen change. The
 * quit tests put the machine in a state and request a quit: the first request is turned into a
 * step in the menus, the next goes through. Which of the two happens hangs on the manager's
 * exitState.
 */
#include "game/ui/menus/dialogs/DialogsFixture.h"
#include "ui/maps/LevelMenu.h"
#include "ui/menus/ScreenLinks.h"
#include "ui/menus/overlays/Overlay.h"
#include "ui/menus/states/StateInGame.h"

namespace nk::testing {
namespace {

/// A loading overlay in the scene "Menus", entered from "Boot" by "Load"; what the
/// machine reaches from it is up to each test.
class OverlayTest : public DialogsFixture {
protected:
    OverlayTest() {
        overlay = &AddListedMenu<Overlay>("Overlay", *menus);
        image = overlay->GetObject().AddComponent<UiImage>();
        // Counts finished fade-outs, so a test can tell an overlay that went away from one that
        // stayed.
        hideSubscription = OverlayLinks::HideCompleted.Subscribe(overlay, [this] { ++hidesHeard; });
        Step();
    }
    /// "Load" + `next` shows the overlay in a state of its own that leads to `next`;
    /// "Reset" goes back from `next` to the start.
    void Lead(const std::string& next) {
        // For "Title" this gives Boot, by "LoadTitle", to Overlay_Title, by "OnComplete", to
        // Title, and by "Reset" back to Boot. The separate overlay state keeps "OnComplete"
        // unambiguous when several targets are in the graph.
        auto& graph = machine->EditGraph();
        graph.AddTransition("Boot", "Load" + next, "Overlay_" + next);
        graph.AddTransition("Overlay_" + next, "OnComplete", next);
        graph.AddTransition(next, "Reset", "Boot");
    }

    Overlay* overlay = nullptr;
    UiImage* image = nullptr;
    SubscriptionId hideSubscription = 0;
    int hidesHeard = 0;
};

TEST_F(OverlayTest, StaysBlackForALevelOrTheMapAndFadesOutOtherwise) {
    struct Case {
        const char* next;
        bool staysUp;
    };
    // The names are matched in full: "LevelMenu" keeps the overlay up, "LevelMenu_Back" does not.
    for (Case c : {Case{"StateInGame", true}, Case{"StateInLevelEdit", true}, Case{"LevelMenu", true},
                   Case{"LevelMenu_Back", false}, Case{"PauseMenu", false}}) {
        SCOPED_TRACE(c.next);
        EXPECT_EQ(Overlay::StaysUpFor(c.next), c.staysUp);
    }
    for (Case c : {Case{"LevelMenu", true}, Case{"Title", false}}) {
        SCOPED_TRACE(c.next);
        AddListedMenu(c.next, *menus);
        Lead(c.next);
        int queued = 0;
        // The callback refers to a local of this pass, so it has to run before the pass ends; the
        // count of 1 below confirms that it ran, and only once.
        manager->OnOverlayShow([&] { ++queued; });
        manager->ChangeFSMState(std::string("Load") + c.next);
        Step();
        EXPECT_TRUE(BaseMenu::_changingState);
        Wait(1.1);  // black now: the scenery changed and the machine moved on
        EXPECT_EQ(queued, 1);
        EXPECT_EQ(machine->ActiveStateName(), c.next);
        // Long enough for a fade-out, so an overlay still up after it is staying and not merely
        // late.
        Wait(1.1);
        EXPECT_EQ(overlay->IsHidden(), !c.staysUp);
        EXPECT_EQ(overlay->GetObject().IsActive(), c.staysUp);
        EXPECT_EQ(hidesHeard, c.staysUp ? 0 : 1);
        if (c.staysUp) {
            EXPECT_FLOAT_EQ(image->GetColor().a, 1);
            // An overlay that stays up also keeps the screen change open; for the other case the
            // flag is released with the fade.
            EXPECT_TRUE(BaseMenu::_changingState);
        } else {
            EXPECT_FALSE(BaseMenu::_changingState);
        }
        // Back to the start for the next case.
        overlay->Hide(0);
        Wait(1.1);
        machine->SendEvent("Reset");
        // Cleared after the manual Hide, so that its completion isn't counted in the next case.
        hidesHeard = 0;
    }
}

// The overlay stays up for this state by its own rule, so here it is the level screen that has to
// send it away.
TEST_F(OverlayTest, LevelScreenFadesTheOverlayOutOnceLoaded) {
    AddListedMenu<StateInGame>(StateInGame::kStateName, *menus);
    Lead(StateInGame::kStateName);
    manager->ChangeFSMState(std::string("Load") + StateInGame::kStateName);
    Wait(0.5);
    overlay->Show(0);  // showing again while it fades in keeps the fade it has
    // Together 1.1 s since the load, the same wait the test above gives a single fade. Had the
    // second Show begun the fade anew, the machine would not have moved on yet.
    Wait(0.6);
    ASSERT_EQ(machine->ActiveStateName(), StateInGame::kStateName);
    EXPECT_EQ(hidesHeard, 0);
    Wait(1.1);
    EXPECT_TRUE(overlay->IsHidden());
    EXPECT_FALSE(overlay->GetObject().IsActive());
    EXPECT_EQ(hidesHeard, 1);
}

TEST_F(OverlayTest, FadeOutReleasesInputWhileAnotherScreenStillBlocks) {
    AddListedMenu("Title", *menus);
    Lead("Title");
    manager->ChangeFSMState("LoadTitle");
    Wait(1.05);
    RecordingMenu& slow = AddListedMenu("Slow", *menus);
    // This block lasts far beyond the 1.1 s waited below, so the flag can only be cleared by the
    // overlay's fade-out.
    slow.UserInputBlocker(30, false);
    Wait(1.1);
    EXPECT_TRUE(overlay->IsHidden());
    EXPECT_FALSE(BaseMenu::_changingState);
}

/// The quit routing with the states the routing names.
class QuitRoutingTest : public DialogsFixture {
protected:
    // Only the level state has a transition for "OnPauseBtn"; the title has none for it. The map's
    // state can be reached, but its screen is added only by the test that needs it.
    QuitRoutingTest() {
        for (const char* state : {"LevelInfo", "PauseMenu", "Title"})
            AddListedMenu(state, *menus);
        AddListedMenu<StateInGame>(StateInGame::kStateName, *menus);
        auto& graph = machine->EditGraph();
        for (const char* state : {StateInGame::kStateName, "LevelMenu", "Title"})
            graph.AddTransition("Boot", std::string("To") + state, state);
        graph.AddTransition(StateInGame::kStateName, "OnPauseBtn", "PauseMenu");
        for (const char* state : {"PauseMenu", "Title"})
            graph.AddTransition(state, "Reset", "Boot");
        Step();
    }
    /// Moves the machine straight to `state`, without starting its screen.
    void Be(const std::string& state) { machine->SendEvent("To" + state); }
    // False means the request was held back and routed, true that the program may quit.
    bool Quit() { return world.RequestQuit(); }
};

TEST_F(QuitRoutingTest, FirstRequestIsRoutedAndTheNextQuits) {
    struct Case {
        const char* state;
        const char* after;
    };
    for (Case c : {Case{"StateInGame", "PauseMenu"}, Case{"Title", "Title"}}) {
        SCOPED_TRACE(c.state);
        manager->exitState = false;
        // Set to true so that the level case can show the flag being cleared when the pause menu
        // is opened from a level.
        PauseMenuLinks::fromLevelMenu = true;  // the map's menu was opened last
        Be(c.state);
        EXPECT_FALSE(Quit());
        EXPECT_TRUE(manager->exitState);
        EXPECT_EQ(machine->ActiveStateName(), c.after);
        if (std::string(c.state) == StateInGame::kStateName) {
            EXPECT_FALSE(PauseMenuLinks::fromLevelMenu);
        }
        // With exitState now set, the request goes through and the machine stays where the first
        // one left it.
        EXPECT_TRUE(Quit());
        EXPECT_EQ(machine->ActiveStateName(), c.after);
        machine->SendEvent("Reset");
    }
}

TEST_F(QuitRoutingTest, NoAnswerArmsTheRoutingAgain) {
    Be("Title");
    EXPECT_FALSE(Quit());
    // Calls the screen's own handler directly, as no confirmation window exists in this test. The
    // No clears exitState, so the next request is held back again.
    menus->FindChild("Title")->GetComponent<RecordingMenu>()->OnNoButton();
    EXPECT_FALSE(manager->exitState);
    EXPECT_FALSE(Quit());
}

TEST_F(QuitRoutingTest, OnTheMapTheFirstRequestAsksWhetherToLeave) {
    // Listed before the request, because the map's screen fills this window when the quit is
    // routed to it.
    ConfirmationMenu& confirm = AddConfirmation();
    LevelMenu& map = AddListedMenu<LevelMenu>("LevelMenu", *menus);
    Be("LevelMenu");
    EXPECT_FALSE(Quit());
    // The map is the target, so the player's answer would go to it. The title shows that the
    // question was asked with the id "exitGame".
    EXPECT_EQ(confirm.Target(), &map);
    EXPECT_EQ(confirm.title->GetText(), "!confirm_exitGameHeader");
    EXPECT_TRUE(manager->exitState);
}

}  // namespace
}  // namespace nk::testing
