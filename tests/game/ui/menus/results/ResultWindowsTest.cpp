/*
 * Drives the level info and level complete windows through the menu state machine, against a real
 * profile and balance sheet. The fixture builds both windows and the transitions around them; a
 * test sends an event from Boot, lets game time run while a window shows or hides, and then checks
 * the active state, the profile and the static flags. Level() supplies the level controller whose
 * score LevelComplete reads. The machine must be back in Boot before a window is opened again, so
 * the table tests reset it for each row.
 */
#include "game/ui/MenuFixture.h"

#include "game/profile/ProfileTestSupport.h"

#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "level/core/CEManager.h"
#include "level/core/TMLevel.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/menus/ScreenLinks.h"
#include "ui/menus/results/LevelComplete.h"
#include "ui/menus/results/LevelInfo.h"
#include "ui/menus/results/RegisterResults.h"

namespace nk::testing {
namespace {

// The sheet keeps its thresholds as text, so they are passed as strings.
LevelInfoData Thresholds(std::string id, const char* first, const char* second, const char* third) {
    LevelInfoData info;
    info.id = std::move(id);
    info.score0 = first;
    info.score1 = second;
    info.score2 = third;
    return info;
}

/// Both result windows in the menu scene, a balance sheet with a few levels, a level
/// controller that never starts, and the profile "Ann" at normal difficulty. The states
/// "Overlay", "LevelMenu" stand for where the windows lead.
class ResultWindowsTest : public MenuFixture {
protected:
    ResultWindowsTest()
        : info(AddListedMenu<LevelInfo>("LevelInfo", *menus)),
          complete(AddListedMenu<LevelComplete>("LevelComplete", *menus)) {
        RegisterResults();
        // Bare menus are enough as targets. The suffix in Overlay_Play, Overlay_Shop and
        // Overlay_Map tells a test which way a window led.
        for (const char* state : {"Overlay", "LevelMenu"})
            AddListedMenu(state, *menus);
        MachineGraph& graph = machine->EditGraph();
        // Boot is the one state from which either window opens. Sending OnLevelBtn or OnLevelEnd
        // from another state finds no transition in this graph.
        graph.AddTransition("Boot", "OnLevelBtn", "LevelInfo");
        graph.AddTransition("Boot", "OnComplete", "Boot");
        graph.AddTransition("Boot", "OnLevelEnd", "LevelComplete");
        graph.AddTransition("LevelInfo", "OnPlayBtn", "Overlay_Play");
        graph.AddTransition("LevelInfo", "OnShopBtn", "Overlay_Shop");
        graph.AddTransition("LevelInfo", "OnComplete", "LevelMenu");
        graph.AddTransition("LevelComplete", "OnComplete", "Overlay_Map");
        // The two try-again events lead to different states, so the state reached shows which
        // event the window sent.
        graph.AddTransition("LevelComplete", "OnTryAgain", "Overlay_Shop");
        graph.AddTransition("LevelComplete", "OnTryAgainNoShop", "Overlay_Play");
        balance = world.CreateObject("BalanceSheet").AddComponent<BalanceSheet>();
        // "1_11" is the challenge of the set; the others are regular levels that share its
        // thresholds.
        for (const char* id : {"1_2", "1_3", "2_1", "1_11"})
            balance->levelInfoData[id] = Thresholds(id, "1000", "2000", "3000");
        // Lower thresholds of its own, so the info bar test can show that the bar follows the
        // level and not a fixed scale.
        balance->levelInfoData["1_4"] = Thresholds("1_4", "400", "800", "1200");
        InstallGameFactory();
        PlayerProfile::Instance()->CreateProfile("Ann");
        // Selected before Current() is read, so that the pointer kept by the fixture is Ann's data
        // and edits made by a test are what the windows see.
        PlayerProfile::Instance()->SelectProfile("Ann");
        profile = TMPlayerData::Current();
        profile->difficulty = 1;
        Frame();
    }
    // These are static members and outlive the fixture. Without the reset, a shop mode or a
    // current level set by one test would be the starting point of the next.
    ~ResultWindowsTest() override {
        TMInitManager::ActivatePlayMode();
        TMInitManager::isShopInMenuMode = true;
        TMInitManager::currentLevel.clear();
        CEManager::inCEContent = false;
        TMStatics::debug = false;
    }

    // Expects the machine in Boot. The level is set before the event because the window takes it
    // from there when it opens; half a second then lets the show get under way.
    void OpenInfo(const std::string& level) {
        TMInitManager::currentLevel = level;
        manager->ChangeFSMState("OnLevelBtn");
        Run(0.5);
    }
    /// A level controller for `id` that scored `score`, never started.
    TMLevel& Level(const std::string& id, int score) {
        TMLevel* level = world.CreateObject("TMLevel").AddComponent<TMLevel>();
        // Disabled before the first frame, so the controller serves as a holder of data and does
        // not run a level.
        level->SetEnabled(false);
        level->SetLevelName(id);
        // at() throws for an id that the fixture did not put into the sheet, so a new test level
        // has to be added there first.
        level->SetLevelInfo(balance->levelInfoData.at(id));
        level->profileData = profile;
        // Uses the scene and level numbers, so it has to come after SetLevelName. For "1_11" it
        // yields a challenge.
        level->isChallenge = TMLevel::IsChallengeLevel(level->sceneNo, level->levelNo, false);
        level->SetScore(score);
        // Tests may drop the reference: RecordLevelEnd takes no argument and finds the controller
        // by itself.
        return *level;
    }
    const std::string& State() { return machine->ActiveStateName(); }

    LevelInfo& info;
    LevelComplete& complete;
    BalanceSheet* balance = nullptr;
    std::shared_ptr<TMPlayerData> profile;
};

// Level "1_2" goes straight to play while the shop's hint is unseen; "1_3" and "2_1" go to the
// shop anyway. Once the hint is seen, "1_2" does too.
TEST_F(ResultWindowsTest, PlayStartsTheFirstLevelsDirectlyUntilTheShopsHintIsSeen) {
    struct Case {
        const char* level;
        bool hintSeen;
        const char* state;
    };
    const Case cases[] = {
        {"1_2", false, "Overlay_Play"},
        {"1_3", false, "Overlay_Shop"},
        {"2_1", false, "Overlay_Shop"},
        {"1_2", true, "Overlay_Shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        machine->Reset();
        // The profile is shared by the rows, so a hint from an earlier row has to be removed.
        profile->Hints.clear();
        if (c.hintSeen)
            profile->SetHintSeen("Tutorial_Shop");
        OpenInfo(c.level);
        ASSERT_EQ(State(), "LevelInfo");
        info.PlayButtonEvent();
        // The window hides before it sends its event, so the state is checked after the hide has
        // had time to end.
        Run(1.5);
        EXPECT_EQ(State(), c.state);
        // Converted to std::string so that the text is compared and not two pointers.
        EXPECT_EQ(TMInitManager::isShopModeActivated, std::string(c.state) == "Overlay_Shop");
        EXPECT_TRUE(TMInitManager::isShopInMenuMode);
        EXPECT_FALSE(LevelButtonLinks::isLevelButtonBlocked);
    }
}

// Both runs end in the same state; what tells them apart is the pane flag, which must follow the
// products of chapter 1, the chapter of the opened level.
TEST_F(ResultWindowsTest, ShopOpensOnTheProductPaneOnlyWhenTheChapterUnlockedProducts) {
    for (bool unlocked : {false, true}) {
        machine->Reset();
        (*profile)[1].UnlockedProducts.clear();
        if (unlocked)
            (*profile)[1].UnlockedProducts.push_back("popcorn");
        OpenInfo("1_3");
        info.ShopButtonEvent();
        Run(1.5);
        EXPECT_EQ(State(), "Overlay_Shop");
        EXPECT_EQ(TMInitManager::isShopInMenuMode, unlocked);
    }
}

TEST_F(ResultWindowsTest, ASecondCloseDuringTheHideIsIgnored) {
    OpenInfo("1_3");
    info.CloseButtonEvent();
    info.CloseButtonEvent();  // a second press during the hide
    Run(1.5);
    EXPECT_EQ(State(), "LevelMenu");
    // Closing is not a choice of mode, so nothing may be left here that would start a level or the
    // shop.
    EXPECT_EQ(info.ChosenMode(), LevelInfo::PlayMode::none);
}

TEST_F(ResultWindowsTest, TheInfoBarRunsToTheThirdStarAndALittleBeyondTheBestScore) {
    struct Case {
        const char* level;
        int best;
        std::array<float, 4> ranges;
    };
    const Case cases[] = {
        {"1_3", 2500, {1000, 2000, 3000, 3100}},
        {"1_3", 3500, {1000, 2000, 3000, 3500}},
        {"1_4", 0, {400, 800, 1200, 1250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The best score is stored before the window opens, because the bar is laid out from it at
        // that time. Adding 2 to the pointer skips the "1_", so "1_4" writes to level 4 of chapter
        // 1.
        machine->Reset();
        (*profile)[1][std::stoi(c.level + 2)].score = c.best;
        OpenInfo(c.level);
        EXPECT_EQ(info.ScoreRanges(), c.ranges);
        // Closed and given time to hide, so the next row opens the window afresh.
        info.CloseButtonEvent();
        Run(1.5);
    }
}

// Records without any event or open window: 2500 points are two stars, worth 200. The window
// object still reports the same result, so the outcome is available before it is shown.
TEST_F(ResultWindowsTest, TheEndOfGameplayRecordsThePlayInTheProfile) {
    Level("1_3", 2500);
    LevelComplete::RecordLevelEnd();
    const PlayerProfileNS::Level& record = (*profile)[1][3];
    EXPECT_EQ(record.stars, 2);
    EXPECT_EQ(record.score, 2500);
    EXPECT_EQ(profile->money, 200);
    EXPECT_EQ(profile->lastLevel, "1_3");
    EXPECT_EQ(complete.Result().starsEarned, 2);
    EXPECT_FALSE(complete.IsFailed());
}

// The stored score of 1200 must stay although the play made 2500, and the result reports the old
// star with none earned.
TEST_F(ResultWindowsTest, AFailedChallengeShowsItsRecordWithoutWritingIt) {
    (*profile)[1][11].stars = 1;
    (*profile)[1][11].score = 1200;
    Level("1_11", 2500);  // no side objective: the challenge fails, and nothing is processed
    manager->ChangeFSMState("OnLevelEnd");
    Frame();
    EXPECT_TRUE(complete.IsFailed());
    EXPECT_EQ(complete.Result().starsAlreadyEarned, 1);
    EXPECT_EQ(complete.Result().starsEarned, 0);
    EXPECT_EQ((*profile)[1][11].score, 1200);
    // The open result window stops game time.
    EXPECT_DOUBLE_EQ(world.GetTime().timeScale, 0);
}

TEST_F(ResultWindowsTest, ALevelLostBeforeItsEndShowsFailedAlsoPastTheFirstStar) {
    Level("1_3", 2500);  // two stars' worth, but the level was lost and finished at once
    // A static flag that overrides the score: 2500 points would otherwise pass a regular level.
    LevelComplete::isLevelLost = true;
    manager->ChangeFSMState("OnLevelEnd");
    Frame();
    EXPECT_TRUE(complete.IsFailed());
    EXPECT_EQ(complete.Result().starsEarned, 0);
    EXPECT_EQ((*profile)[1][3].stars, 0);
    // Cleared here because the fixture's destructor does not reset it. It also shows that
    // IsFailed() reads the flag anew at each call.
    LevelComplete::isLevelLost = false;
    EXPECT_FALSE(complete.IsFailed());
}

TEST_F(ResultWindowsTest, TryAgainLeadsThroughTheShopOnceItsHintIsSeenAndActsOnce) {
    struct Case {
        bool hintSeen;
        const char* state;
        bool noShop;
    };
    for (const Case& c : {Case{false, "Overlay_Play", true}, Case{true, "Overlay_Shop", false}}) {
        machine->Reset();
        // The first row leaves this flag true, and the second expects it to be false.
        manager->isTryAgainNoShop = false;
        profile->Hints.clear();
        if (c.hintSeen)
            profile->SetHintSeen("Tutorial_Shop");
        // The controller of the previous row is destroyed at once, so that the lookup cannot find
        // it in place of the new one.
        if (TMLevel* old = TMLevel::InstanceIfAny())
            world.DestroyNow(old->GetObject());
        Level("1_3", 2500);
        // Recorded before the window opens, so the level counts as passed when it is shown.
        LevelComplete::RecordLevelEnd();
        manager->ChangeFSMState("OnLevelEnd");
        Frame();
        complete.TryAgain();
        complete.Continue();  // the second press of the show does nothing
        // Checked without running any frames: the press itself changes the state. Had Continue
        // acted as well, its OnComplete event would lead to the map.
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(manager->isTryAgainNoShop, c.noShop);
        EXPECT_DOUBLE_EQ(world.GetTime().timeScale, 1);
        // Lets what is left of the window's closing finish before the next row resets the machine.
        Run(2.5);
    }
}

}  // namespace
}  // namespace nk::testing
