/*
 * Checks how the menu manager turns state machine events into a current screen. An event moves the
 * machine, the state's name gives the screen's name, the manager's dictionary gives its scene, and
 * that scene's linker gives the object whose start step then runs. Several tests break this chain
 * at different links and compare the machine's state, the current screen and the journal, which
 * need not agree. Whatever the opening event depends on must be set up before the first frame,
 * because the manager starts there.
 */
#include "game/ui/MenuFixture.h"

#include "engine/storage/TestFolders.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"

#include <stdexcept>

namespace nk::testing {
namespace {

class MenuManagerTest : public MenuFixture {
protected:
    // The target state needs no AddState call of its own. Just the edge is added here; the test
    // sends "Go" itself, after the frame in which the manager starts.
    void Go(const std::string& state) { machine->EditGraph().AddTransition("Boot", "Go", state); }
    std::string CurrentName() const {
        // There may be no current screen, so the pointer is checked before its object is named.
        BaseMenu* current = manager->CurrentMenu();
        return current ? current->GetObject().Name() : "";
    }
    int Starts(const std::string& name) const {
        // Whole lines are compared, so a start of "Dummy_FromMap" does not count as one of
        // "Dummy".
        return int(std::count(RecordingMenu::journal.begin(), RecordingMenu::journal.end(), "start " + name));
    }
};

TEST_F(MenuManagerTest, StateNamesTheScreenUpToItsFirstUnderscore) {
    struct Case {
        const char* state;
        const char* menu;
    };
    for (Case c : {Case{"Dummy", "Dummy"}, Case{"Dummy_FromMap", "Dummy"}, Case{"Dummy_A_B", "Dummy"}}) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(BaseUIManager::MenuNameOf(c.state), c.menu);
    }
    RecordingMenu& dummy = AddListedMenu("Dummy", *menus);
    AddListedMenu("Dummy_FromMap", *menus);  // an object named as the whole state is not the one meant
    Go("Dummy_FromMap");
    Frame();
    manager->ChangeFSMState("Go");
    EXPECT_EQ(machine->ActiveStateName(), "Dummy_FromMap");
    EXPECT_EQ(manager->CurrentMenu(), &dummy);
    EXPECT_TRUE(dummy.GetObject().IsActive());
    EXPECT_EQ(Starts("Dummy"), 1);
}

TEST_F(MenuManagerTest, StartUpHidesScreensAndEntersTheFirstOne) {
    AddListedMenu("Dummy", *menus);
    auto& kept = AddListedMenu("Kept", *menus);
    // Set before the first frame, since the manager hides the screens while it starts.
    kept.hideOnStart = false;
    Frame();
    EXPECT_FALSE(menus->FindChild("Dummy")->IsActive());
    EXPECT_TRUE(kept.GetObject().IsActive());
    EXPECT_EQ(CurrentName(), "Boot");
    EXPECT_EQ(Starts("Boot"), 1);
}

TEST_F(MenuManagerTest, FirstEventFollowsWhetherTheProfileWatchedTheIntro) {
    // Both events leave "Boot" for different states, so the state reached shows which one the
    // manager sent.
    machine->EditGraph().AddTransition("Boot", "OnComplete", "Intro");
    machine->EditGraph().AddTransition("Boot", "OnSkip", "Title");
    AddListedMenu("Intro", *menus);
    AddListedMenu("Title", *menus);
    PlayerProfile::SetPlayerProfileDataFactory(std::make_shared<TMPlayerData::TMPlayerDataFactory>());
    PlayerProfile& profiles = *PlayerProfile::Instance();
    profiles.CreateProfile("Ada");
    profiles.SelectProfile("Ada");
    // Must be set before the frame below, in which the manager picks its opening event: OnSkip for
    // a watched intro, OnComplete otherwise.
    PlayerProfile::Data()->introWatched = true;
    Frame();
    EXPECT_EQ(machine->ActiveStateName(), "Title");
    EXPECT_EQ(CurrentName(), "Title");
}

TEST_F(MenuManagerTest, StartWithoutProfileSendsOnComplete) {
    machine->EditGraph().AddTransition("Boot", "OnComplete", "Intro");
    machine->EditGraph().AddTransition("Boot", "OnSkip", "Title");
    AddListedMenu("Intro", *menus);
    AddListedMenu("Title", *menus);
    Frame();
    EXPECT_EQ(CurrentName(), "Intro");
}

TEST_F(MenuManagerTest, EnteringTheShownScreensStateStartsItAgain) {
    Frame();
    // No transition takes this event, so the machine stays in "Boot", but the manager still enters
    // the active state's screen. The second start comes from here, the first from start-up.
    manager->ChangeFSMState("NoSuchEvent");
    EXPECT_EQ(machine->ActiveStateName(), "Boot");
    EXPECT_EQ(Starts("Boot"), 2);
}

TEST_F(MenuManagerTest, ScreenMissingFromTheSceneListReachesTheSender) {
    Go("Ghost");
    Frame();
    // "Ghost" has no dictionary entry, which is thrown to the caller. The machine moves before the
    // screen is looked up, so it stands in "Ghost" while "Boot" is still the current screen.
    EXPECT_THROW(manager->ChangeFSMState("Go"), std::invalid_argument);
    EXPECT_EQ(machine->ActiveStateName(), "Ghost");
    EXPECT_EQ(CurrentName(), "Boot");
}

TEST_F(MenuManagerTest, MissingLinkerOrScreenIsLoggedAndEnablesNothing) {
    // The scene is already in the world, so what fails is the search for its linker and not a
    // load.
    world.CreateScene("Bare", false);
    manager->dictionary.push_back({"Stray", "Menus"});  // the linker does not list it
    manager->dictionary.push_back({"Lonely", "Bare"});  // the scene has no linker
    struct Case {
        const char* state;
        const char* logged;
    };
    const Case cases[] = {{"Stray", "Menu 'Stray' not found in linker 'Menus'"},
                          {"Lonely", "MenuSceneLinker not found for name 'Bare'"}};
    // The machine is not sent back to "Boot" between cases, so the second event also has to work
    // from the state the first one led to.
    for (Case c : cases)
        machine->EditGraph().AddTransition("", std::string("To") + c.state, c.state);
    Frame();
    for (Case c : cases) {
        SCOPED_TRACE(c.state);
        LogCapture log;
        // Unlike a name missing from the dictionary, a listed screen that cannot be found is
        // logged and does not throw.
        EXPECT_NO_THROW(manager->ChangeFSMState(std::string("To") + c.state));
        EXPECT_TRUE(log.Has({c.logged}));
        EXPECT_EQ(CurrentName(), "Boot");
    }
}

TEST_F(MenuManagerTest, ScreenOfAnUnloadedSceneIsEnabledOnceItsSceneHasLoaded) {
    // The file can name RecordingMenu because the fixture's constructor registers the class. The
    // linker refers to the screen by its id.
    WriteFile(folder / "scenes" / "LateMenus.xml",
              "<scene><object name=\"LateMenus\"><MenuSceneLinker menus=\"#late\"/>"
              "<object name=\"Late\" id=\"late\"><CanvasGroup/><RecordingMenu/></object></object></scene>");
    manager->dictionary.push_back({"Late", "LateMenus"});
    Go("Late");
    Frame();
    manager->ChangeFSMState("Go");
    EXPECT_EQ(machine->ActiveStateName(), "Late");
    // The machine has changed state at once, but the old screen stays current until the scene has
    // loaded.
    EXPECT_EQ(CurrentName(), "Boot");
    // The limit of ten frames makes a load that never finishes fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 10 && CurrentName() != "Late"; ++i)
        Frame();
    EXPECT_EQ(CurrentName(), "Late");
    EXPECT_EQ(Starts("Late"), 1);
    // No transition takes "Again", so the active state "Late" is entered once more. The second
    // start is there without another frame.
    manager->ChangeFSMState("Again");  // the scene counts as loaded now: at once, and not loaded twice
    EXPECT_EQ(Starts("Late"), 2);
}

// A screen whose start step sends the next event: the later screen ends up current,
// after both started in order.
TEST_F(MenuManagerTest, EventSentFromAScreensStartIsHandledInOrder) {
    RecordingMenu& relay = AddListedMenu("Relay", *menus);
    AddListedMenu("Target", *menus);
    relay.sendOnStart = "Next";
    Go("Relay");
    machine->EditGraph().AddTransition("Relay", "Next", "Target");
    Frame();
    // Drops the "start Boot" line of start-up, so that the journal holds just the two starts under
    // test.
    RecordingMenu::journal.clear();
    // "Next" is sent from inside this call, while "Relay" is still in its start step. When the
    // outer call returns, it must not put "Relay" back as the current screen.
    manager->ChangeFSMState("Go");
    EXPECT_EQ(machine->ActiveStateName(), "Target");
    EXPECT_EQ(CurrentName(), "Target");
    EXPECT_EQ(RecordingMenu::journal, (std::vector<std::string>{"start Relay", "start Target"}));
}

TEST_F(MenuManagerTest, GetMenuFindsTheFirstListedScreenOfAClass) {
    AddListedMenu("Dummy", *menus);
    Frame();
    // Both screens are of this class; "Boot" wins because the fixture's constructor listed it
    // before "Dummy".
    EXPECT_EQ(manager->GetMenu<RecordingMenu>(), menus->FindChild("Boot")->GetComponent<RecordingMenu>());
    EXPECT_EQ(manager->GetMenu<RecordingMenu>("Menus"), manager->GetMenu<RecordingMenu>());
    EXPECT_EQ(manager->GetMenu<RecordingMenu>("Elsewhere"), nullptr);
}

TEST_F(MenuManagerTest, OverlayActionsRunInOrderPastAFailure) {
    std::vector<int> ran;
    manager->OnOverlayShow([&] { ran.push_back(1); });
    manager->OnOverlayShow([] { throw std::runtime_error("broken action"); });
    manager->OnOverlayShow([&] { ran.push_back(3); });
    LogCapture log;
    manager->OnOverlayShowExecute();
    // Running the actions also empties the list, so the second call adds nothing; otherwise `ran`
    // would hold 1, 3, 1, 3.
    manager->OnOverlayShowExecute();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Has({"broken action"}));
}

TEST_F(MenuManagerTest, GameManagerIsTheOneInTheSlot) {
    EXPECT_EQ(TMUIManager::Instance(), manager);
    manager->exitState = true;
    // The screen's No button has to reach the same manager that Instance() returns, which shows in
    // its exitState being cleared.
    menus->FindChild("Boot")->GetComponent<RecordingMenu>()->OnNoButton();
    EXPECT_FALSE(manager->exitState);
}

}  // namespace
}  // namespace nk::testing
