#include "game/ui/MenuFixture.h"

#include "framework/language/LangComponents.h"
#include "framework/language/LangManager.h"
#include "framework/language/LangMenu.h"

namespace nk::testing {
namespace {

class LangMenuTest : public MenuFixture {
protected:
    LangMenuTest() : langMenu(AddListedMenu<LangMenu>("LangMenu", *menus)) {
        machine->EditGraph().AddTransition("Boot", "OnLangBtn", "LangMenu");
        machine->EditGraph().AddTransition("LangMenu", "OnComplete", "Boot");
        Frame();
        RecordingMenu::journal.clear();
    }
    ~LangMenuTest() override { ChangeLangButton::blockedButtons = false; }

    LangMenu& langMenu;
};

TEST_F(LangMenuTest, ButtonsTakeAPressAgainOnceTheMenuHasShown) {
    ChangeLangButton::blockedButtons = true;
    manager->ChangeFSMState("OnLangBtn");
    EXPECT_TRUE(langMenu.GetObject().IsActive());
    EXPECT_FLOAT_EQ(langMenu.GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_FALSE(ChangeLangButton::blockedButtons);
}

// Two changes in a row (start-up raises the event twice) close the menu once.
TEST_F(LangMenuTest, LanguageChangeClosesTheMenuOnceAndLeadsOn) {
    AddListedMenu("Beyond", *menus);
    machine->EditGraph().AddTransition("Boot", "OnComplete", "Beyond");
    manager->ChangeFSMState("OnLangBtn");
    Run(0.5);
    ChangeLangButton::blockedButtons = true;  // as a language button leaves them
    LangManager::OnChangeLanguageEv.Raise();
    Frame();
    LangManager::OnChangeLanguageEv.Raise();
    Frame();
    EXPECT_TRUE(BaseMenu::_changingState);  // hiding
    EXPECT_EQ(machine->ActiveStateName(), "LangMenu");
    Run(0.5);
    EXPECT_EQ(machine->ActiveStateName(), "Boot");
    EXPECT_EQ(RecordingMenu::journal, std::vector<std::string>{"start Boot"});
    Run(1);
    EXPECT_FALSE(langMenu.GetObject().IsActive());
    EXPECT_TRUE(ChangeLangButton::blockedButtons);  // only the menu's next show frees them
}

// A language change while the menu is not open must not send the machine anything.
TEST_F(LangMenuTest, ClosedMenuIgnoresALanguageChange) {
    LogCapture log;
    LangManager::OnChangeLanguageEv.Raise();
    Run(1);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(machine->ActiveStateName(), "Boot");
    EXPECT_TRUE(RecordingMenu::journal.empty());
}

}  // namespace
}  // namespace nk::testing
