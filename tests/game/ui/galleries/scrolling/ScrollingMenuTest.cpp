#include "game/core/SheetFixture.h"
#include "game/ui/galleries/scrolling/ScrollingFixture.h"

#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "ui/galleries/scrolling/CreditsMenu.h"
#include "ui/galleries/scrolling/LocalPlacement.h"
#include "ui/galleries/scrolling/RegisterScrollingMenus.h"

#include <string>

namespace nk::testing {
namespace {

/// The credits roll: a column as tall as the screen whose only child, the roll, is 1200
/// units tall and moves up at 600 units a second, so it has passed after 2 s. Beside
/// it the customers' column: 1000 units in a 400-unit mask, with bounds. "Map" and
/// "Pause" stand for where the two ways back lead.
class ScrollingColumnTest : public ScrollingFixture {
protected:
    static constexpr const char* kScene = R"(<scene>
  <object name="Canvas"><RectTransform/><Canvas mode="overlay"/>
    <object name="CreditsMenu" id="credits">
      <RectTransform anchorMin="0 0" anchorMax="1 1" size="0 0"/>
      <CanvasGroup/>
      <CreditsMenu content="#column" autoScroll="true" autoScrollSpeed="600" backBtn="#back"
                   _mouseInputBlocker="#blocker" _creditsText="#roll/Body"/>
      <object name="Blocker" id="blocker" active="false"><RectTransform anchorMin="0 0" anchorMax="1 1" size="0 0"/></object>
      <object name="Column" id="column">
        <RectTransform anchorMin="0 0" anchorMax="1 1" pivot="0.5 1" size="0 0"/>
        <RectMask/>
        <ScrollArea content="#roll" horizontal="false" movementType="unrestricted" decelerationRate="1"/>
        <object name="Roll" id="roll">
          <RectTransform anchorMin="0.5 1" anchorMax="0.5 1" pivot="0.5 1" position="0 -300" size="600 1200"/>
          <object name="Body"><RectTransform size="600 1200"/><Text text="Nelka #credits_made #credits_made"/></object>
        </object>
      </object>
      <object name="Back" id="back" active="false"><RectTransform size="100 50"/>
        <Button><onClick><item target="#credits" handler="BackButtonHandler"/></onClick></Button></object>
    </object>
    <object name="CustomersMenu" id="customers">
      <RectTransform anchorMin="0 0" anchorMax="1 1" size="0 0"/>
      <CanvasGroup/>
      <CustomersMenu content="#list" hasBounds="true" blockInput="false"/>
      <object name="Viewport">
        <RectTransform size="600 400"/>
        <RectMask/>
        <ScrollArea content="#list" horizontal="false" movementType="unrestricted"/>
        <object name="List" id="list"><RectTransform pivot="0.5 1" size="300 1000"/></object>
      </object>
    </object>
  </object>
  <object name="Credits"><MenuSceneLinker menus="#credits #customers"/></object>
</scene>)";

    ScrollingColumnTest() {
        RegisterFrameworkCore();
        RegisterScrollingMenus();
        WriteTexts();
        PlayerProfile::Instance()->CreateProfile("Ann");
        PlayerProfile::Instance()->SelectProfile("Ann");
        LangManager::Instance();
        AchievementManager* achievements = AchievementManager::Instance();
        achievements->Initialize();
        achievements->UpdateProfileAchievementData(PlayerProfile::Data());
        Load("Credits", kScene);
        AddListedMenu("Map", *menus);
        AddListedMenu("Pause", *menus);
        for (const char* screen : {"CreditsMenu", "CustomersMenu"}) {
            manager->dictionary.push_back({screen, "Credits"});
            MachineGraph& graph = machine->EditGraph();
            graph.AddTransition("Boot", std::string("Open") + screen, screen);
            graph.AddTransition(screen, "OnComplete", "Map");
            graph.AddTransition(screen, "OnBackToGame", "Pause");
        }
        credits = world.FindFirst<CreditsMenu>();
        _finished = CreditsMenu::Finished.Subscribe(nullptr, [this] { ++finishedCount; });
        Frame();
    }
    ~ScrollingColumnTest() override {
        CreditsMenu::Finished.Unsubscribe(_finished);
        ScrollingMenu::fromLevel = false;
    }

    void WriteTexts() {
        auto write = [&](const std::string& relative, const Workbook& book) {
            auto bytes = WriteWorkbook(book);
            WriteFile(folder / relative, std::string(bytes.begin(), bytes.end()));
        };
        write("Sheets/Lang_en-US.nkc",
              Workbook{{MakeTable("Credits", {{"#id", "#text"}, {"credits_made", " Made with care "}})}});
        write("Sheets/AchievementsSheet.nkc",
              Workbook{{MakeTable("Achievements", {{"#id", "#title", "#description", "#valueCE"},
                                                   {"achi_watch_credits", "", "", "1"}}),
                        MakeTable("Trophies", {{"#id", "#title", "#description", "#costCE"}})}});
    }

    void Open(const char* screen) {
        manager->ChangeFSMState(std::string("Open") + screen);
        Frame();
    }
    float RollY() const {
        return LocalPositionOf(*world.FindByName("Roll")->GetComponent<RectTransform>()).y;
    }
    int CreditsProgress() const {
        for (const auto& record : PlayerProfile::Data()->Achievements) {
            if (record.id == CreditsMenu::kAchievement)
                return record.progress;
        }
        return -1;
    }
    bool BackShown() const { return credits->backBtn->GetObject().IsActiveSelf(); }

    CreditsMenu* credits = nullptr;
    int finishedCount = 0;

private:
    SubscriptionId _finished = 0;
};

// The roll starts at the column's top, whatever the scene placed it at, and ends once
// its own local height is past its height: once, with the achievement, and it then stays.
TEST_F(ScrollingColumnTest, AutoScrollEndsExactlyOnceWhenTheRollHasPassed) {
    Open("CreditsMenu");
    EXPECT_FLOAT_EQ(credits->ColumnHeight(), 1200);
    EXPECT_TRUE(BackShown());
    Run(1.5);
    EXPECT_NEAR(RollY(), 900, 20);
    EXPECT_EQ(finishedCount, 0);
    EXPECT_EQ(CreditsProgress(), 0);
    EXPECT_EQ(machine->ActiveStateName(), "CreditsMenu");
    Run(1);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(CreditsProgress(), 1);
    EXPECT_EQ(machine->ActiveStateName(), "Map");
    EXPECT_FALSE(credits->IsScrolling());
    EXPECT_FALSE(BackShown());
    float stoppedAt = RollY();
    EXPECT_GT(stoppedAt, 1200);
    Run(2);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_FLOAT_EQ(RollY(), stoppedAt);
}

// Leaving early counts nothing; from a level's pause the way back is the pause, and the
// blocker stays up for it.
TEST_F(ScrollingColumnTest, LeavingBeforeTheEndCountsNothing) {
    struct Case {
        bool fromLevel;
        const char* state;
        bool blockerAfter;
    };
    for (Case c : {Case{false, "Map", false}, Case{true, "Pause", true}}) {
        SCOPED_TRACE(c.state);
        machine->Reset();
        ScrollingMenu::fromLevel = c.fromLevel;
        Open("CreditsMenu");
        EXPECT_TRUE(credits->_mouseInputBlocker->IsActiveSelf());
        Run(0.5);
        credits->OnExitButton();
        EXPECT_EQ(machine->ActiveStateName(), c.state);
        EXPECT_EQ(credits->_mouseInputBlocker->IsActiveSelf(), c.blockerAfter);
        Run(3);
        EXPECT_EQ(finishedCount, 0);
        EXPECT_EQ(CreditsProgress(), 0);
    }
}

// A back request while a screen is changing stops the roll and stays; the back button
// still leaves afterwards.
TEST_F(ScrollingColumnTest, BackWhileChangingStopsAndStays) {
    Open("CreditsMenu");
    Run(0.5);
    BaseMenu::_changingState = true;
    credits->BackButtonHandler();
    float stoppedAt = RollY();
    Run(1);
    EXPECT_FLOAT_EQ(RollY(), stoppedAt);
    EXPECT_EQ(machine->ActiveStateName(), "CreditsMenu");
    EXPECT_TRUE(BackShown());
    BaseMenu::_changingState = false;
    credits->backBtn->Click();
    EXPECT_EQ(machine->ActiveStateName(), "Map");
    Run(3);
    EXPECT_EQ(finishedCount, 0);
}

// The same key twice is translated in both places, trimmed; a missing key shows as such.
TEST_F(ScrollingColumnTest, CreditsKeysAreTranslatedEverywhere) {
    Open("CreditsMenu");
    EXPECT_EQ(credits->_creditsText->GetText(), "Nelka Made with care Made with care");
    struct Case {
        const char* text;
        const char* translated;
    };
    for (Case c :
         {Case{"#credits_made\nSDL2 #credits_made", "Made with care\nSDL2 Made with care"},
          Case{"No keys at all", "No keys at all"}, Case{"#credits_lost here", "!credits_lost here"}})
        EXPECT_EQ(CreditsMenu::TranslateKeys(c.text), c.translated) << c.text;
}

// With bounds the column rests at most 15 units past either end of its 400-unit mask,
// and a fling toward that end stops; in between it moves freely.
TEST_F(ScrollingColumnTest, BoundsHoldTheColumnNearItsMask) {
    Open("CustomersMenu");
    RectTransform& list = *world.FindByName("List")->GetComponent<RectTransform>();
    ScrollArea& area = *world.FindByName("Viewport")->GetComponent<ScrollArea>();
    struct Case {
        float y;
        float fling;
        float restsAt;
    };
    for (Case c : {Case{0, -800, 200 - 15}, Case{5000, 800, 1000 - 200 + 15}, Case{500, 0, 500}}) {
        SCOPED_TRACE(c.y);
        SetLocalPositionOf(list, {0, c.y});
        area.SetVelocity({0, c.fling});
        Run(0.25);
        EXPECT_NEAR(LocalPositionOf(list).y, c.restsAt, 0.01);
        EXPECT_EQ(area.Velocity().y, 0);
    }
}

}  // namespace
}  // namespace nk::testing
