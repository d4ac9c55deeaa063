/*
 * Runs the bonus level map inside a small menu state machine and checks which levels open, which
 * story line is shown, where the exits lead and when the scene is unloaded. The fixture writes
 * scenes, animations and texts into a data folder, ties machine states to scenes and selects a
 * profile. Tests then send events or press buttons and run frames until a timed effect is due. One
 * table of levels feeds both the scene's buttons and the balance rows, so ids and rules agree.
 * Several menu classes keep static state, which tests set and read directly and the fixture's
 * destructor resets.
 */
#include "game/ui/MenuFixture.h"

#include "game/profile/ProfileTestSupport.h"

#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/MotionAssets.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/storage/TableFile.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "level/core/CEManager.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/galleries/bonus/NelkaCEMenu.h"
#include "ui/galleries/bonus/RegisterBonusContent.h"
#include "ui/maps/LevelButton.h"
#include "ui/maps/RegisterMaps.h"

#include <string>
#include <vector>

namespace nk::testing {
namespace {

/// A bonus button of the test map: its id, its rule and whether it opens by default.
struct BonusLevel {
    // The id names the scene object, the balance row and, with "b" in front, the XML id that
    // references point to.
    const char* id;
    const char* rule;
    bool defaultState = false;
};

// The order matters for the description: 7_7 opens by its default state and 7_1 by its rule, and
// as 7_1 comes later its text is the one left standing. Entries without a third value are closed
// by default.
const BonusLevel kBonusLevels[] = {
    {"7_7", "7_9", true},    {"7_1", "1_10"},         {"7_2", "7_1"}, {"7_3", "Locked", true},
    {"7_4", "LOCKED", true}, {"7_6", "lOcKeD", true}, {"7_12", ""},   {"7_13", ""},
};

// Builds one button object per level with a child "Lock". For "7_1" the object gets the id "b7_1",
// its LevelButton refers to "#b7_1", and the lock is reached as "#b7_1/Lock".
std::string BonusButtons() {
    std::string xml;
    for (const BonusLevel& level : kBonusLevels) {
        std::string id = level.id;
        xml += "      <object name=\"" + id + "\" id=\"b" + id +
               "\"><RectTransform/><Button/>"
               "<LevelButton _button=\"#b" +
               id + "\" Locked_anim=\"#b" + id + "/Lock\" _defaultState=\"" +
               (level.defaultState ? "true" : "false") +
               "\"/><object name=\"Lock\"><RectTransform/></object></object>\n";
    }
    return xml;
}

// Gives the references in table order, separated by single spaces: "#b7_7 #b7_1 ...". The
// separator goes in front of every entry but the first, so the list has no stray space at either
// end.
std::string ButtonList() {
    std::string list;
    for (const BonusLevel& level : kBonusLevels)
        list += std::string(list.empty() ? "" : " ") + "#b" + level.id;
    return list;
}

/// The bonus map in its scene "CEUI" beside a menu scene "GUI" with a plain level map
/// holding the canteen's last day "1_10" and a level information window, and a room
/// "AchievementRoom", all loaded from the data folder by the scene manager as the game
/// loads them; a profile "Ann" and English texts for the descriptions.
class BonusMapTest : public InputMenuFixture {
protected:
    BonusMapTest() {
        RegisterMaps();
        RegisterBonusContent();
        MotionAssets::UseFolder(assets);
        WriteScenes();
        WriteTexts();
        LangManager::Instance();

        // OnCEBtn leads to CEMenu from four states, so the same event serves for the first opening
        // and for every way back. LevelInfo has no other way out.
        MachineGraph& graph = machine->EditGraph();
        graph.AddTransition("Boot", "OnCEBtn", "CEMenu");
        graph.AddTransition("CEMenu", "OnLevelBtn", "LevelInfo");
        graph.AddTransition("CEMenu", "OnComplete", "LevelMenu");
        graph.AddTransition("CEMenu", "OnAchiBtn", "AchievementMenu");
        graph.AddTransition("LevelInfo", "OnCEBtn", "CEMenu");
        graph.AddTransition("LevelMenu", "OnCEBtn", "CEMenu");
        graph.AddTransition("AchievementMenu", "OnCEBtn", "CEMenu");
        // Pairs each state with the scene that holds its menu. LevelMenu and LevelInfo share
        // "GUI"; the scene names must match the file names used in WriteScenes.
        manager->dictionary.push_back({"CEMenu", "CEUI"});
        manager->dictionary.push_back({"LevelMenu", "GUI"});
        manager->dictionary.push_back({"LevelInfo", "GUI"});
        manager->dictionary.push_back({"AchievementMenu", "AchievementRoom"});

        balance = world.CreateObject("BalanceSheet").AddComponent<BalanceSheet>();
        // The canteen day needs a row too, because the rule of 7_1 refers to it; its own rule is
        // empty.
        Row("1_10", "");
        for (const BonusLevel& level : kBonusLevels)
            Row(level.id, level.rule);

        InstallGameFactory();
        PlayerProfile::Instance()->CreateProfile("Ann");
        PlayerProfile::Instance()->SelectProfile("Ann");
        // Kept as a shared pointer so that a test can still change the profile after the fixture
        // is built and before the map opens.
        profile = TMPlayerData::Current();
        (*profile)[1][10].stars = 2;
        // With its stars set, 1_10 counts as done. The animated flag says that its finish has
        // already been shown, so 7_1 opens at once; a test that wants the delayed opening sets the
        // flag back to false.
        profile->lastLevel = "1_10";
        profile->wasLastLevelAnimated = true;
        // The text is static and would otherwise carry over from the test before.
        NelkaCEMenu::_lastLevelUnlockedText.clear();
        Frame();
    }
    // Everything reset here is static and outlives the fixture's world. Without it, a flag such as
    // fromLevel would change how the map opens in the next test.
    ~BonusMapTest() override {
        CEManager::inCEContent = false;
        CEMenu::fromLevel = false;
        CEMenu::SetInstance(nullptr);
        LevelButtonLinks::isLevelButtonBlocked = false;
        TMInitManager::currentLevel.clear();
        TMInitManager::choosenTimeline = TimelineType::Intro;
        MotionAssets::ClearCache();
    }

    // Rows are keyed by id, so a second call with the same id replaces the first rule.
    void Row(const std::string& id, const std::string& rule) {
        LevelInfoData info;
        info.id = id;
        info.unlockedBy = rule;
        balance->levelInfoData[id] = info;
    }

    void WriteScenes() {
        WriteFile(folder / "scenes/GUI.xml", R"(<scene>
  <object name="GUI"><MenuSceneLinker menus="#map #info"/></object>
  <object name="Canvas">
    <Canvas/>
    <object name="LevelMenu" id="map">
      <RectTransform/><CanvasGroup/>
      <LevelMenu levelButtons="#b1_10"/>
      <object name="1_10" id="b1_10"><RectTransform/><Button/><LevelButton _button="#b1_10"/></object>
    </object>
    <object name="LevelInfo" id="info"><RectTransform/><CanvasGroup/><RecordingMenu/></object>
  </object>
</scene>)");
        // The raw string is interrupted twice to splice in the reference list and the button
        // objects. Both come from the same table, so each "#b..." reference finds its object.
        WriteFile(folder / "scenes/CEUI.xml", R"(<scene>
  <object name="CEUI"><MenuSceneLinker menus="#ce"/></object>
  <object name="Canvas">
    <Canvas/>
    <object name="CEMenu" id="ce">
      <RectTransform/><CanvasGroup/>
      <Animator graph="animations/cetest/window.graph.xml"/>
      <NelkaCEMenu windowAnimationController="#ce" _levelButtons=")" +
                                                  ButtonList() + R"(" LevelUnlockTextField="#text"
                   menuButton="#menu" seButton="#se" achiButton="#achi" _particles="#fx"/>
)" + BonusButtons() + R"(
      <object name="Text" id="text"><RectTransform/><Text text="Welcome"/></object>
      <object name="menuButton" id="menu"><RectTransform/><Button/></object>
      <object name="seButton" id="se"><RectTransform/><Button/></object>
      <object name="AchiBtn" id="achi"><RectTransform/><Button/></object>
      <object name="Sparks" id="fx"><ParticleSystem playOnAwake="false"/></object>
    </object>
  </object>
</scene>)");
        // An empty scene is enough here, as no state above is tied to it.
        WriteFile(folder / "scenes/PersistentUI.xml", "<scene/>");
        WriteFile(folder / "scenes/AchievementRoom.xml", R"(<scene>
  <object name="AchievementRoom"><MenuSceneLinker menus="#room"/></object>
  <object name="AchievementMenu" id="room"><RectTransform/><CanvasGroup/><RecordingMenu/></object>
</scene>)");
        std::string states;
        // The state names are the ones that the tests compare with WindowState(). Each clip lasts
        // 0.3 seconds and does not loop, so the 1.5 seconds of Send() run well past an entrance.
        for (const char* state : {"WindowHidden", "WindowIn", "WindowOut", "WindowShown"}) {
            WriteFile(folder / ("animations/cetest/" + std::string(state) + ".clip.xml"),
                      "<clip length=\"0.3\"/>");
            states += std::string("<state name=\"") + state + "\" clip=\"animations/cetest/" + state +
                      ".clip.xml\" loop=\"false\"/>";
        }
        WriteFile(
            folder / "animations/cetest/window.graph.xml",
            "<animator><layer name=\"Base\" default=\"WindowHidden\">" + states + "</layer></animator>");
    }

    // Texts are keyed by "gui_levelText" plus the level id. Just three levels get one, each with
    // different wording, so a test can tell from the text which level set it.
    void WriteTexts() {
        Table table{"Bonus", {"#id", "#text"}, {}};
        table.rows = {{"gui_levelText1_10", "The tavern opens"},
                      {"gui_levelText7_1", "The wrap party"},
                      {"gui_levelText7_7", "A night by the fire"}};
        Workbook book;
        book.tables.push_back(std::move(table));
        auto bytes = WriteWorkbook(book);
        WriteFile(folder / "Sheets/Lang_en-US.nkc", std::string(bytes.begin(), bytes.end()));
    }

    /// Sends `event` and lets the scenes load and the window settle.
    void Send(const std::string& event, double seconds = 1.5) {
        // The event only starts the change; the frames that follow carry out the loading and the
        // animation.
        manager->ChangeFSMState(event);
        Run(seconds);
    }
    void Open() { Send("OnCEBtn"); }

    // Looked up anew on each call, because some tests unload the scene and load it again. The
    // result is null while there is no map, which OpenUntilBuilt relies on.
    NelkaCEMenu* Map() { return manager->GetMenu<NelkaCEMenu>("CEUI"); }
    // The id must belong to an object in a loaded scene that carries a LevelButton.
    LevelButton& Button(const std::string& id) {
        Object* object = world.FindByName(id);
        EXPECT_NE(object, nullptr) << id;
        return *object->GetComponent<LevelButton>();
    }
    // Asks the widget, whereas IsUnlocked() asks the level logic; the tests compare both so that
    // the two cannot drift apart.
    bool Pressable(const std::string& id) { return Button(id).button()->IsInteractable(); }
    std::string Description() { return Map()->LevelUnlockTextField->GetText(); }
    /// Runs frames until the bonus map has started and set up its buttons.
    void OpenUntilBuilt() {
        // Stops at the first frame with player data instead of running a fixed time as Open()
        // does. That lets a test see the window's first state, or a fade or delay near its start.
        // The limit of 120 frames ends the wait if the map never comes up.
        manager->ChangeFSMState("OnCEBtn");
        for (int i = 0; i < 120 && !(Map() && Map()->PlayerData()); ++i)
            Frame();
        // These assertions return from this helper only, and without a value, so the function has
        // to be void.
        ASSERT_NE(Map(), nullptr);
        ASSERT_NE(Map()->PlayerData(), nullptr);
    }
    std::string WindowState() { return std::string(Map()->windowAnimationController->CurrentStateName()); }
    const std::string& State() { return machine->ActiveStateName(); }
    bool Loaded(const char* scene) { return BaseSceneManager::Instance()->IsSceneLoaded(scene); }

    BalanceSheet* balance = nullptr;
    std::shared_ptr<TMPlayerData> profile;
};

// The three locked levels all have a default state of true, so nothing but the rule can keep them
// shut. That shows the lock word winning over the default, whatever its case.
TEST_F(BonusMapTest, LockedInAnyCaseStaysLockedEvenByDefault) {
    Open();
    ASSERT_EQ(State(), "CEMenu");
    ASSERT_NE(Map(), nullptr);
    struct Case {
        const char* id;
        bool open;
    };
    const Case cases[] = {
        {"7_3", false},  // "Locked"
        {"7_4", false},  // "LOCKED"
        {"7_6", false},  // "lOcKeD"
        {"7_7", true},   // a rule that names no button: the default state opens it
        {"7_1", true},   // the canteen's last day is done
        {"7_2", false},  // 7_1 is open but not done
        {"7_12", true},  // no rule
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The logic and the widget must agree: a level that is open but cannot be pressed would
        // fail here, and so would the reverse.
        EXPECT_EQ(Button(c.id).IsUnlocked(), c.open);
        EXPECT_EQ(Pressable(c.id), c.open);
    }
    // The last button opened through a rule or its default state tells its story.
    EXPECT_EQ(Description(), "The wrap party");
    // The static copy holds the same line as the text field.
    EXPECT_EQ(NelkaCEMenu::_lastLevelUnlockedText, "The wrap party");
}

TEST_F(BonusMapTest, AFirstFinishOfThePrerequisitePopsTheLevelInThreeSecondsLater) {
    profile->wasLastLevelAnimated = false;  // 1_10 was just finished for the first time
    // Open() would use up 1.5 of the three seconds before the first check, so the test stops as
    // soon as the buttons are set up.
    OpenUntilBuilt();
    ASSERT_EQ(Map()->ButtonsToAnimate().size(), 1u);
    EXPECT_EQ(Map()->ButtonsToAnimate()[0].Get(), &Button("7_1"));
    EXPECT_FALSE(Pressable("7_1"));
    EXPECT_EQ(Description(), "The tavern opens");  // the prerequisite's line
    // The checks stand on either side of the delay, at about 2.9 and 3.1 seconds, which leaves
    // room for the rounding to whole frames.
    Run(2.9);
    EXPECT_FALSE(Pressable("7_1"));
    Run(0.2);
    EXPECT_TRUE(Button("7_1").IsUnlocked());
    EXPECT_TRUE(Pressable("7_1"));
}

// The flag fromLevel decides between the entrance animation and a window that stands at once.
// Opening the map uses the flag up, so it must be set again for each return.
TEST_F(BonusMapTest, ComingBackFromALevelOrARoomShowsTheWindowStandingAtOnce) {
    struct Case {
        const char* name;
        bool fromLevel;
        const char* state;
    };
    for (const Case& c : {Case{"an opening from the map", false, "WindowIn"},
                          Case{"back from a bonus level", true, "WindowShown"}}) {
        SCOPED_TRACE(c.name);
        // Puts the machine back to its start, from where OnCEBtn leads to the map again.
        machine->Reset();
        CEMenu::fromLevel = c.fromLevel;
        OpenUntilBuilt();
        EXPECT_EQ(WindowState(), c.state);
        EXPECT_FALSE(CEMenu::fromLevel);
        Run(1);
    }

    // A room: the map and its scene go once the room stands; the way back stands at once.
    machine->Reset();
    Open();
    // The button sets fromLevel while leaving, in advance of the return; the test does not set it
    // itself here.
    Map()->OnAchiBtn();
    EXPECT_TRUE(CEMenu::fromLevel);
    EXPECT_TRUE(BaseMenu::_changingState);
    Run(0.5);
    EXPECT_EQ(State(), "AchievementMenu");
    EXPECT_FALSE(Loaded("GUI"));
    EXPECT_FALSE(Loaded("CEUI"));
    // Both scenes are gone by now, so the wait runs until a newly loaded map has its data.
    OpenUntilBuilt();
    EXPECT_EQ(WindowState(), "WindowShown");
    EXPECT_TRUE(CEManager::inCEContent);
}

TEST_F(BonusMapTest, EscapeIsIgnoredWhileALevelsInformationIsUp) {
    Open();
    // The press marks the map at once, before the machine has reached LevelInfo. The mark is what
    // makes the map leave Escape alone, and coming back clears it.
    Button("7_1").OnButtonClicked();
    EXPECT_TRUE(Map()->FromLevelInfo());
    Run(0.5);
    EXPECT_EQ(State(), "LevelInfo");
    Press(Key::Escape);
    Run(0.5);
    EXPECT_EQ(State(), "LevelInfo");
    // No event leads from LevelInfo to the level map, so this flag is the telling check: leaving
    // the bonus content would have cleared it.
    EXPECT_TRUE(CEManager::inCEContent);

    // The window closes over the map: the map stays as it stood, and Escape is its own again.
    Send("OnCEBtn");
    EXPECT_EQ(State(), "CEMenu");
    EXPECT_FALSE(Map()->FromLevelInfo());
    EXPECT_FALSE(BaseMenu::_changingState);
    Press(Key::Escape);
    Run(0.5);
    EXPECT_EQ(State(), "LevelMenu");
    EXPECT_FALSE(CEManager::inCEContent);
}

// The number after the underscore decides: 12 is below 13 and gives Intro, while 13 itself already
// gives Gameplay.
TEST_F(BonusMapTest, BonusLevelsBelowThirteenStartWithTheirStory) {
    Open();
    struct Case {
        const char* id;
        TimelineType timeline;
    };
    for (const Case& c : {Case{"7_12", TimelineType::Intro}, Case{"7_13", TimelineType::Gameplay}}) {
        SCOPED_TRACE(c.id);
        Button(c.id).OnButtonClicked();
        EXPECT_EQ(TMInitManager::currentLevel, c.id);
        EXPECT_EQ(TMInitManager::choosenTimeline, c.timeline);
        Run(0.5);
        EXPECT_EQ(State(), "LevelInfo");
        // Returns to the map so that the next case presses its button from CEMenu.
        Send("OnCEBtn");
    }
    // The static function needs no button, so it can be asked about 7_15, which the test map does
    // not have.
    EXPECT_EQ(NelkaCEMenu::TimelineFor("7_1"), TimelineType::Intro);
    EXPECT_EQ(NelkaCEMenu::TimelineFor("7_15"), TimelineType::Gameplay);
}

// Both exits end in the state LevelMenu. They differ in the face left in currentLMState, "MM" or
// "LM", and in how long the bonus scene stays loaded.
TEST_F(BonusMapTest, TheExitsLeadToTheTitleOrTheMapAndTheSceneGoesAfterwards) {
    struct Case {
        const char* name;
        bool title;
        const char* face;
        double unloadAfter;
    };
    for (const Case& c : {Case{"the title", true, "MM", 1.0}, Case{"the map", false, "LM", 0.7}}) {
        SCOPED_TRACE(c.name);
        machine->Reset();
        // Starts from the opposite face, so the check below cannot pass on a value left over from
        // before.
        manager->currentLMState = c.title ? "LM" : "MM";
        Open();
        ASSERT_TRUE(Loaded("CEUI"));
        if (c.title)
            Map()->OnCloseBtn();
        else
            Map()->OnSEButton();
        Frame();
        EXPECT_EQ(State(), "LevelMenu");
        EXPECT_EQ(manager->currentLMState, c.face);
        EXPECT_FALSE(CEManager::inCEContent);
        // Looks just before and just after the unloading: about 0.9 and 1.1 seconds for the title,
        // 0.6 and 0.8 for the map.
        Run(c.unloadAfter - 0.1);
        EXPECT_TRUE(Loaded("CEUI"));
        Run(0.2);
        EXPECT_FALSE(Loaded("CEUI"));
        Run(1);
        // These statics are shared between menus; clearing them keeps one exit's unfinished state
        // out of the next case.
        BaseMenu::AnimatingMenus.clear();
        BaseMenu::_changingState = false;
    }
}

TEST_F(BonusMapTest, ALockedLevelsPressLeavesEscapeAndTheNextShowAlone) {
    Open();
    ASSERT_FALSE(Pressable("7_2"));
    // Calls the handler directly, past the widget's own block, so the refusal has to come from the
    // level logic. If the press set the mark for the level information, Escape would be ignored
    // below.
    Button("7_2").OnButtonClicked();
    Frame();
    EXPECT_EQ(State(), "CEMenu");
    EXPECT_FALSE(Map()->FromLevelInfo());

    // Escape still leaves for the title...
    Press(Key::Escape);
    // Outlasts the second after which an exit to the title unloads the scene, so the next opening
    // loads it afresh.
    Run(1.5);
    EXPECT_EQ(State(), "LevelMenu");
    // ...and the next opening shows the window with its entrance.
    OpenUntilBuilt();
    EXPECT_EQ(WindowState(), "WindowIn");
}

TEST_F(BonusMapTest, TheParticlesFadeInOnOpeningAndOutOnRequest) {
    // Stopping early matters, as the fade takes about a second and the first check needs it near
    // its start.
    OpenUntilBuilt();
    ParticleSystem* particles = Map()->_particles.Get();
    ASSERT_NE(particles, nullptr);
    EXPECT_LT(particles->material->tintColor.a, 0.1f);
    Run(1.1);
    // The fade ends at an alpha of 100/255, about 0.39, not at full opacity. Red stays at 1, so
    // only the alpha is animated.
    EXPECT_NEAR(particles->material->tintColor.a, 100.f / 255, 1e-4);
    EXPECT_EQ(particles->material->tintColor.r, 1);
    Map()->StopParticles();
    Run(1.1);
    EXPECT_NEAR(particles->material->tintColor.a, 0, 1e-4);
}

}  // namespace
}  // namespace nk::testing
