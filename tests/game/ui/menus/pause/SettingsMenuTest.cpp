/*
 * Checks the settings window: its layout when opened from a level or from elsewhere, the question
 * that guards the expert difficulty, and the choice of window size. The first two run through the
 * menu state machine with stub menus as destinations. The last calls a static method directly on a
 * null window, with the stored size in the player profile as its second input and output.
 */
#include "game/ui/MenuFixture.h"

#include "engine/app/NullPlatform.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "profile/PlayerProfile.h"
#include "ui/menus/dialogs/KVToggle.h"
#include "ui/menus/pause/RegisterPause.h"
#include "ui/menus/pause/SettingsMenu.h"

#include <fstream>

namespace nk::testing {
namespace {

/// A settings window with its difficulty group of three toggles, a language selector
/// and a profile on easy; "config.ini" asks for the language selector.
class SettingsMenuTest : public MenuFixture {
protected:
    SettingsMenuTest() : settings(AddListedMenu<SettingsMenu>("SettingsMenu", *menus)) {
        RegisterPause();
        std::ofstream(folder / "config.ini") << "langselect:1\n";
        for (const char* state : {"Question", "Paused", "Map"})
            AddListedMenu(state, *menus);
        MachineGraph& graph = machine->EditGraph();
        graph.AddTransition("Boot", "OnSettings", "SettingsMenu");
        graph.AddTransition("SettingsMenu", "OnHardSelect", "Question");
        graph.AddTransition("SettingsMenu", "OnBackToGame", "Paused");
        graph.AddTransition("SettingsMenu", "OnComplete", "Map");
        graph.AddTransition("Question", "OnBackToSettingsMenu", "SettingsMenu");

        // The parts a scene would normally supply are built by hand and bound to the window's
        // references before the first Frame().
        Object& root = settings.GetObject();
        settings._window = Ref<RectTransform>(root.AddComponent<RectTransform>());
        Object& box = world.CreateObject("Difficulty", &root);
        settings._difficultyContainer = Ref<Object>(box);
        settings._langSelector = Ref<Object>(world.CreateObject("Languages", &root));
        KVToggleGroup* group = box.AddComponent<KVToggleGroup>();
        settings._difficultyToggles = Ref<KVToggleGroup>(group);
        PlayerProfile::Instance()->CreateProfile("Ann");
        PlayerProfile::Instance()->SelectProfile("Ann");
        PlayerProfile::Data()->difficulty = 0;
        Frame();
        RecordingMenu::journal.clear();
    }
    // The flag is static, so it is lowered here to keep the short layout out of later tests.
    ~SettingsMenuTest() override { SettingsMenu::fromLevel = false; }

    void Open(bool fromLevel) {
        // Has to precede the event, because the layout is chosen as the window opens.
        SettingsMenu::fromLevel = fromLevel;
        manager->ChangeFSMState("OnSettings");
        Run(0.5);
    }

    SettingsMenu& settings;
};

TEST_F(SettingsMenuTest, FromALevelTheWindowIsShortWithoutDifficultyOrLanguage) {
    struct Case {
        bool fromLevel;
        float height;
        bool choices;
        const char* closesTo;
    };
    // Closing follows the same flag as the layout: from a level Back sends the machine to
    // "Paused", otherwise to "Map".
    const Case cases[] = {{true, 390, false, "Paused"}, {false, 640, true, "Map"}};
    // Both heights are given by the test before opening, so the expected 390 and 640 do not depend
    // on the window's defaults.
    settings._fullHeight = 640;
    settings._smallHeight = 390;
    for (const Case& c : cases) {
        machine->Reset();
        Open(c.fromLevel);
        EXPECT_FLOAT_EQ(settings._window->SizeDelta().y, c.height);
        EXPECT_EQ(settings._difficultyContainer->IsActiveSelf(), c.choices);
        EXPECT_EQ(settings._langSelector->IsActiveSelf(), c.choices);
        settings.BackButtonHandler();
        EXPECT_EQ(machine->ActiveStateName(), c.closesTo);
    }
}

// Expert asks first; No puts the choice on normal whatever it was before, and a
// profile already on expert opens the window without a question.
TEST_F(SettingsMenuTest, ExpertAsksAndNoGivesNormal) {
    Open(false);
    // Changing the group's value is enough to raise the question; no toggle has to be pressed.
    settings._difficultyToggles->SetValue(2);
    EXPECT_EQ(machine->ActiveStateName(), "Question");
    EXPECT_TRUE(settings.IsWaitingOnConfirm());
    // Returns to the settings window before answering, since the question is a separate state.
    manager->ChangeFSMState("OnBackToSettingsMenu");
    settings.OnNoButton();
    // The profile started at 0, so getting 1 shows that No does not restore the earlier choice.
    EXPECT_EQ(settings._difficultyToggles->Value(), 1);
    EXPECT_FALSE(settings.IsWaitingOnConfirm());
    settings.BackButtonHandler();
    EXPECT_EQ(PlayerProfile::Data()->difficulty, 1);

    machine->Reset();
    // Stored before opening, so the window sets its group to 2 by itself. That must not be taken
    // for a new choice of expert, which would ask again.
    PlayerProfile::Data()->difficulty = 2;
    Open(false);
    EXPECT_EQ(machine->ActiveStateName(), "SettingsMenu");
    EXPECT_EQ(settings._difficultyToggles->Value(), 2);
}

// Going windowed keeps a size that fits in three quarters of the largest mode, and
// otherwise cuts it to those three quarters and stores that; from full screen the
// stored size is the one taken.
TEST_F(SettingsMenuTest, WindowedModeKeepsAtMostThreeQuartersOfTheLargestMode) {
    struct Case {
        bool fullscreenNow;
        DisplayMode current;
        PlayerProfile::Resolution stored;
        DisplayMode expected;
    };
    // The largest mode is 1920x1080, so the limit is 1440x810. A size that exceeds it on one side
    // is replaced whole: 1400x900 is too high and 1600x700 too wide, and both become 1440x810.
    // From full screen, a stored 0x0 also gives the limit.
    const Case cases[] = {
        {false, {1280, 800}, {0, 0}, {1280, 800}}, {false, {1900, 1000}, {0, 0}, {1440, 810}},
        {false, {1400, 900}, {0, 0}, {1440, 810}}, {true, {1920, 1080}, {1024, 768}, {1024, 768}},
        {true, {1920, 1080}, {0, 0}, {1440, 810}}, {true, {1920, 1080}, {1600, 700}, {1440, 810}},
    };
    PlayerProfile& store = *PlayerProfile::Instance();
    for (const Case& c : cases) {
        // The largest mode stands in the middle of the list, so taking the first or last entry
        // would give a wrong limit.
        NullWindow window(c.current, {{1280, 720}, {1920, 1080}, {1600, 1080}});
        window.SetMode(c.current, c.fullscreenNow);
        // Written anew for each row, because the adjustment stores its result in the same profile
        // store.
        store.SetResolution(c.stored.width, c.stored.height, false);
        SettingsMenu::ResolutionAdjust(window, false);
        EXPECT_EQ(window.Size(), c.expected) << c.current.width << "x" << c.current.height;
        EXPECT_FALSE(window.IsFullscreen());
        // A size that is kept is stored too: the first row begins with 0x0 stored and ends with
        // 1280x800.
        EXPECT_EQ(store.GetResolution(false),
                  (PlayerProfile::Resolution{c.expected.width, c.expected.height}));
    }

    NullWindow window({1280, 800}, {{1280, 720}, {1920, 1080}});
    // Going to full screen takes the largest listed mode, whatever size the window had.
    SettingsMenu::ResolutionAdjust(window, true);
    EXPECT_EQ(window.Size(), (DisplayMode{1920, 1080}));
    EXPECT_TRUE(window.IsFullscreen());
}

}  // namespace
}  // namespace nk::testing
