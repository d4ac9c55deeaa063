/*
 * Exercises the level controller from its plain static rules up to its running state. The rules
 * are called without a world, while the fixtures put a live controller in one and record its
 * events in vectors, so a test can compare the exact order in which things happened. The timeline
 * fixture builds on the score fixture because the star thresholds set there decide whether an
 * outro follows gameplay. The order tests draw at random, so they repeat each draw and check
 * either that nothing forbidden comes up or how often an item does.
 */
#include "game/level/LevelFixture.h"

#include "engine/base/Random.h"
#include "engine/motion/StateMachine.h"
#include "game/core/SheetFixture.h"
#include "ui/menus/ScreenLinks.h"
#include "ui/menus/TMUIManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace nk {
namespace {

using testing::MakeTable;

TEST(LevelRules, ChallengesTraySizesAndTheHudsTopMark) {
    struct Challenge {
        int chapter, level;
        bool bonusContent, challenge;
    };
    // Neither number decides alone: level 11 is a challenge in chapter 2 but not in chapter 7,
    // where level 13 is one. Chapter 3 level 12 with bonus content is not one either.
    for (Challenge c :
         {Challenge{7, 11, false, false}, Challenge{3, 12, true, false}, Challenge{7, 13, false, true},
          Challenge{2, 11, false, true}, Challenge{2, 10, false, false}}) {
        SCOPED_TRACE(std::to_string(c.chapter) + "_" + std::to_string(c.level));
        EXPECT_EQ(TMLevel::IsChallengeLevel(c.chapter, c.level, c.bonusContent), c.challenge);
    }
    // Sizes 3 and 6 are kept; the others tried here, including 0, become 5.
    for (auto [size, kept] : std::vector<std::pair<int, int>>{{2, 5}, {3, 3}, {6, 6}, {7, 5}, {0, 5}})
        EXPECT_EQ(TMLevel::NormalTraySize(size), kept) << size;
    // The margin above the score grows from 50 to 100 just past 1200, so these two neighbouring
    // values pin down which side 1200 itself belongs to.
    EXPECT_FLOAT_EQ(TMLevel::HudTopMark(1200), 1250);
    EXPECT_FLOAT_EQ(TMLevel::HudTopMark(1201), 1301);
}

TEST(LevelRules, StarThresholdsFollowTheDifficultyAndFallBackToNormal) {
    LevelInfoData info;
    info.score0e = "1", info.score1e = "2", info.score2e = "3";
    info.score0 = "10", info.score1 = "20", info.score2 = "30";
    // The last hard threshold is not a number. It has to read as 0 and must not borrow the normal
    // 30, since the fallback picks a whole difficulty and not single cells.
    info.score0h = "100", info.score1h = "200", info.score2h = "x";
    using T = std::array<float, 3>;
    // Difficulties 3 and -1 lie outside the three known ones and take the normal thresholds.
    for (auto [difficulty, expected] : std::vector<std::pair<int, T>>{{0, T{1, 2, 3}},
                                                                      {1, T{10, 20, 30}},
                                                                      {2, T{100, 200, 0}},
                                                                      {3, T{10, 20, 30}},
                                                                      {-1, T{10, 20, 30}}})
        EXPECT_EQ(TMLevel::StarThresholds(info, difficulty), expected) << difficulty;
}

TEST(LevelRules, CollectiblesComeEvery25To59SecondsBeforeTheDayEnds) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Random random(seed);
        std::deque<float> times = TMLevel::CollectibleTimes(120, random);
        ASSERT_FALSE(times.empty());
        // Starting from 0 holds the first collectible to the same 25 to 59 second gap, counted
        // from the start of the day.
        float previous = 0;
        for (float time : times) {
            EXPECT_GE(time - previous, 25) << seed;
            EXPECT_LE(time - previous, 59) << seed;
            EXPECT_LT(time, 120) << seed;
            previous = time;
        }
        // The last time must be 61 or later. From an earlier one even the longest gap of 59 would
        // still land before 120, so another collectible would have fitted.
        EXPECT_GE(previous, 120 - 59) << "the schedule stops early for seed " << seed;
    }
    // A day of 20 seconds is shorter than the smallest gap of 25, so nothing can be scheduled.
    Random random(3);
    EXPECT_TRUE(TMLevel::CollectibleTimes(20, random).empty());
}

class LevelScoreTest : public testing::LevelFixture {
protected:
    // Only the normal columns are filled, because the fixture's profile plays at difficulty 1. A
    // test for another difficulty has to set its own columns.
    LevelScoreTest() {
        LevelInfoData info;
        info.score0 = "1000", info.score1 = "2000", info.score2 = "3000";
        level->SetLevelInfo(info);
        level->OnStarAcquired.Subscribe(level, [this](int star) { stars.push_back(star); });
    }
    std::vector<int> stars;
};

TEST_F(LevelScoreTest, PassingSeveralThresholdsAtOnceRaisesOneStarAndFallingRemovesNone) {
    level->SetScore(900);
    EXPECT_TRUE(stars.empty());
    // Going from 900 to 3100 crosses all three thresholds, yet one event comes, carrying the star
    // count reached and not one event per star.
    level->SetScore(3100);
    EXPECT_EQ(stars, std::vector<int>{3});
    EXPECT_EQ(level->StarsAcquired(), 3);
    // 1500 is below the second threshold. Stars already won stay, and no further event is raised.
    level->SetScore(1500);
    EXPECT_EQ(level->StarsAcquired(), 3);
    EXPECT_EQ(stars.size(), 1u);
}

TEST_F(LevelScoreTest, TheStarsReadTheProfilesDifficulty) {
    LevelInfoData info;
    info.score0 = "1000", info.score1 = "2000", info.score2 = "3000";
    info.score0e = "100", info.score1e = "200", info.score2e = "300";
    level->SetLevelInfo(info);
    // The difficulty changes after the level info was set, so this also shows that the thresholds
    // are picked when the score changes. 150 passes the easy 100 but not 200, which gives one
    // star; the normal columns would give none.
    profile->difficulty = 0;
    level->SetScore(150);
    EXPECT_EQ(stars, std::vector<int>{1});
}

TEST_F(LevelScoreTest, NoPointsCountWhileTheTutorialRuns) {
    // Any component held here makes the controller believe a tutorial runs, so the level itself
    // will do. The reference is static and outlives a test, which is why the fixture's constructor
    // also clears it.
    TMLevel::tutorialInstance = Ref<Component>(level);
    level->SetScore(2500);
    EXPECT_EQ(level->Score(), 0);
    TMLevel::tutorialInstance.Reset();
    level->SetScore(2500);
    EXPECT_EQ(level->Score(), 2500);
    EXPECT_EQ(stars, std::vector<int>{2});
}

TEST_F(LevelScoreTest, TakingTheCollectibleEndsTheScheduleAndPays100) {
    int collected = 0;
    TMLevel::OnCollectible.Subscribe(level, [&] { ++collected; });
    level->CollectibleCollect();
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(level->Score(), 100);
    EXPECT_TRUE(level->isMouseCollected);
    EXPECT_TRUE(level->CollectibleSchedule().empty());
}

class LevelTimelinesTest : public LevelScoreTest {
protected:
    // The workbook has to be written before a test calls SetTimeline, since the controller reads
    // its tables from it. Both tables hold the same single row and differ in name, which is what
    // tells gameplay from outro.
    LevelTimelinesTest() {
        Table entries{"", {"#id", "#start", "#action"}, {{"TL_00", "0:01", "actionNothing"}}};
        Table gameplay = entries, outro = entries;
        gameplay.name = "Gameplay";
        outro.name = "Outro";
        WriteLevelBook(Workbook{{gameplay, outro}});
        // Timeline starts and the end of gameplay go into the same vector, so one comparison
        // covers both what happened and in which order.
        TMLevel::OnTimelineStart.Subscribe(level, [this](Component*, const EventTable& table) {
            started.push_back(table.Text("timelineType"));
        });
        TMLevel::OnGameplayEnd.Subscribe(level, [this] { started.push_back("<end>"); });
    }
    std::vector<std::string> started;
};

TEST_F(LevelTimelinesTest, EveryGameplayCountsThePlayAndRunsTheLevelClock) {
    level->SetTimeline(TimelineType::Gameplay);
    EXPECT_EQ(started, std::vector<std::string>{"Gameplay"});
    EXPECT_TRUE(level->IsClockRunning());
    EXPECT_EQ(profile->playCount, 1);
    // The play is counted under chapter 1, level 2, which follows from the fixture's current level
    // "1_2".
    EXPECT_EQ((*profile)[1][2].levelCount, 1);
    // Edit is a timeline type without a timeline to play, so switching to it leaves none on.
    level->SetTimeline(TimelineType::Edit);
    EXPECT_FALSE(level->IsTimelineOn());
}

TEST_F(LevelTimelinesTest, AfterGameplayOnlyAScoreAboveTheFirstStarPlaysTheOutro) {
    struct Case {
        int score;
        bool challenge;
        std::vector<std::string> expected;
    };
    // The first star is at 1000 and the score has to be above it: 1000 ends the level, 1001 leads
    // to the outro. A challenge ends without an outro even at 1001.
    for (const Case& c : {Case{1000, false, {"Gameplay", "<end>"}}, Case{1001, false, {"Gameplay", "Outro"}},
                          Case{1001, true, {"Gameplay", "<end>"}}}) {
        SCOPED_TRACE(c.score);
        // The same controller serves all the cases, so what the previous one recorded must go
        // first.
        started.clear();
        level->isChallenge = c.challenge;
        level->SetTimeline(TimelineType::Gameplay);
        level->SetScore(c.score);
        level->SetNextTimeline();
        EXPECT_EQ(started, c.expected);
        EXPECT_FALSE(level->IsClockRunning());
    }
}

/// A menu manager that only writes down the screens it is asked to show.
class LevelEndMenus : public TMUIManager {
public:
    std::vector<std::string> shown;
    void EnableMenu(const std::string& name) override { shown.push_back(name); }
};

TEST_F(LevelTimelinesTest, TheOutroOfTheStorysLastDaysRollsTheCredits) {
    Object& menusObject = world.CreateObject("TMUIManager");
    auto* machine = menusObject.AddComponent<StateMachine>();
    // Both transitions leave the same state on different triggers, and the end states carry the
    // names of their screens. The screen the menus are asked for therefore shows which trigger the
    // controller set.
    MachineGraph& graph = machine->EditGraph();
    graph.AddState("StateInGame");
    graph.AddState("Overlay_Credits");
    graph.AddState("LevelComplete");
    graph.AddTransition("StateInGame", "OnLastLevelEnd", "Overlay_Credits");
    graph.AddTransition("StateInGame", "OnComplete", "LevelComplete");
    auto* menus = menusObject.AddComponent<LevelEndMenus>();
    menus->fsm = Ref<StateMachine>(machine);
    struct Case {
        const char* level;
        const char* shown;
    };
    // Neither chapter 6 alone nor level 10 alone brings the credits, as 6_9 and 1_10 show; it
    // takes the right pair.
    for (const Case& c : {Case{"6_10", "Overlay_Credits"}, Case{"7_12", "Overlay_Credits"},
                          Case{"6_9", "LevelComplete"}, Case{"1_10", "LevelComplete"}}) {
        SCOPED_TRACE(c.level);
        // The previous case left the machine in an end state, from which neither trigger leads on.
        machine->Reset();
        menus->shown.clear();
        menus->currentLMState = "LM";
        // Left set by a how-to-play opened from this level's pause.
        ScrollingMenuLinks::fromLevel = true;
        level->SetLevelName(c.level);
        level->SetTimeline(TimelineType::Outro);
        level->SetNextTimeline();
        EXPECT_EQ(menus->shown, std::vector<std::string>{c.shown});
        const bool credits = std::string(c.shown) == "Overlay_Credits";
        // The credits lead back to the title, not to a pause.
        EXPECT_EQ(ScrollingMenuLinks::fromLevel, !credits);
        EXPECT_EQ(menus->currentLMState, credits ? "MM" : "LM");
    }
    // The flag is static and the last case leaves it set, so it is cleared here to keep it from
    // leaking into later tests.
    ScrollingMenuLinks::fromLevel = false;
}

class LevelOrdersTest : public testing::LevelFixture {
protected:
    // The group "drinks" names tea, which has no possibilities, so only coffee can come from it,
    // while both categories of "snacks" can be drawn. The entry with an empty category is there to
    // be dropped.
    LevelOrdersTest() {
        balance->groupItems["drinks"] = "tea coffee";
        balance->groupItems["snacks"] = "cake cookie";
        level->SetPossibilities(
            {{"coffee", {"latte", "mocha"}}, {"cake", {"cheesecake"}}, {"cookie", {"oat"}}, {"", {"stray"}}});
    }
    // Draws the same order repeatedly and counts each item, so the size of the result is the
    // number of different items seen. Without a chosen list no item is avoided.
    std::map<std::string, int> Draw(std::string_view order, int times,
                                    const std::vector<std::string>* chosen = nullptr) {
        std::map<std::string, int> counts;
        for (int i = 0; i < times; ++i)
            ++counts[level->RandomGroupItem(order, chosen)];
        return counts;
    }
};

TEST_F(LevelOrdersTest, AGroupDrawsOnlyAvailableCategoriesAndNeverTheSameTwiceInARow) {
    // With coffee as the one available category the rule against repeats has to give way, or the
    // second draw would have nothing to offer.
    for (int i = 0; i < 40; ++i) {
        std::string item = level->RandomGroupItem("drinks");
        EXPECT_TRUE(item == "latte" || item == "mocha") << item;
        EXPECT_EQ(level->lastCategory, "coffee");
    }
    std::string previous;
    // With two categories available, never repeating means strict alternation between cake and
    // cookie.
    for (int i = 0; i < 40; ++i) {
        level->RandomGroupItem("snacks");
        EXPECT_NE(level->lastCategory, previous);
        previous = level->lastCategory;
    }
    EXPECT_FALSE(level->GetPossibilities().count(""));
}

TEST_F(LevelOrdersTest, OrderTextsThatAreNoCategoryPassThrough) {
    struct Case {
        const char* order;
        std::vector<std::string> allowed;
    };
    // A text with a slash is split only when its parts are known categories: "cake/cookie" yields
    // an item of either, while "tea/juice" comes back whole.
    for (const Case& c : {Case{"tea/juice", {"tea/juice"}}, Case{"espresso", {"espresso"}},
                          Case{"cake/cookie", {"cheesecake", "oat"}}, Case{"coffee", {"latte", "mocha"}}}) {
        SCOPED_TRACE(c.order);
        for (int i = 0; i < 20; ++i) {
            std::string item = level->RandomDefinedGroupItem(c.order);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), item), c.allowed.end()) << item;
        }
    }
}

TEST_F(LevelOrdersTest, AlreadyChosenItemsAreAvoidedUnlessNothingElseIsLeft) {
    std::vector<std::string> some{"latte"};
    std::vector<std::string> all{"latte", "mocha"};
    EXPECT_EQ(Draw("coffee", 20, &some), (std::map<std::string, int>{{"mocha", 20}}));
    // Both items are already chosen, so avoiding them would leave nothing and the list is ignored.
    // In 200 draws both should turn up.
    EXPECT_EQ(Draw("coffee", 200, &all).size(), 2u);
}

TEST_F(LevelOrdersTest, CombiFavoursItsFirstMixedCompoundOrOffersNothing) {
    struct Case {
        std::vector<std::string> candidates;
        std::string favoured;
    };
    // In the first list a_b_x alone has two different leading parts, and it should take half of
    // the draws. The second list has no such compound, and there an empty order comes up in a
    // third of them.
    for (const Case& c :
         {Case{{"a_a_x", "b_b_x", "a_b_x", "c_c_x"}, "a_b_x"}, Case{{"a_a", "b_b", "c_c", "d_d"}, ""}}) {
        SCOPED_TRACE(c.favoured);
        level->SetPossibilities({{"combi", c.candidates}});
        std::map<std::string, int> counts = Draw("combi", 3000);
        // The expected share is 0.5, or 0.5 - 1/6 = 1/3 for the empty order. Over 3000 draws the
        // standard deviation is about 0.009, so a tolerance of 0.04 leaves more than four of them
        // for chance.
        EXPECT_NEAR(counts[c.favoured] / 3000.0, 0.5 - (c.favoured.empty() ? 1.0 / 6 : 0), 0.04);
    }
    level->SetPossibilities({{"combi", {}}});
    EXPECT_EQ(level->RandomDefinedGroupItem("combi"), "");
    EXPECT_TRUE(log.Has({"val combi"}));
}

TEST_F(LevelOrdersTest, TipsMatchByPrefixAndPossibilitiesGrowOnlyInKnownCategories) {
    // The asked name has to be the beginning of a tip entry: "coffee" matches "coffee_large".
    level->SetTipBonus({"coffee_large"});
    EXPECT_TRUE(level->GetTip("coffee"));
    EXPECT_FALSE(level->GetTip("tea"));
    level->InsertPossibilityOfCategory("coffee", "flat");
    // The second insert of the same item must not make it twice as likely, so the list keeps one
    // "flat".
    level->InsertPossibilityOfCategory("coffee", "flat");
    level->InsertPossibilityOfCategory("juice", "apple");
    EXPECT_EQ(level->GetPossibilities().at("coffee"), (std::vector<std::string>{"latte", "mocha", "flat"}));
    EXPECT_FALSE(level->GetPossibilities().count("juice"));
}

TEST_F(LevelOrdersTest, ActorsStartAtTheirNodePlusTheOffsetOrBelowThePlayField) {
    Object& stage = world.CreateObject("Stage");
    stage.SetLocalPosition(Vec2(3, 4));
    struct Case {
        const char* type;
        const char* target;
        const char* offset;
        Vec2 expected;
    };
    // Offsets count 50 units to one world unit: "100 -50" moves the stage's (3, 4) by (2, -1) to
    // (5, 3). Space, colon and underscore all separate the two numbers. Without a node to start
    // from the actor begins at (0, -13.8), and ActionSimple does so even when its target exists,
    // so "0_100" gives -13.8 + 2 = -11.8.
    for (Case c :
         {Case{"ActionStory", "Stage", "100 -50", {5, 3}}, Case{"ActionGhostWalk", "Stage", "50:50", {4, 5}},
          Case{"ActionStory", "Nowhere", "", {0, -13.8f}},
          Case{"ActionSimple", "Stage", "0_100", {0, -11.8f}}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.offset);
        Object& actor = world.CreateObject("Actor");
        ActionData data;
        data.type = c.type;
        data.target = c.target;
        data.offset = c.offset;
        level->InitActorPosition(actor, data);
        EXPECT_NEAR(actor.WorldPosition().x, c.expected.x, 1e-5);
        EXPECT_NEAR(actor.WorldPosition().y, c.expected.y, 1e-5);
    }
}

TEST_F(LevelOrdersTest, AnActorTextNamingNoCharacterGivesThatObjectUnmoved) {
    // The character table knows only Guest, so the names below are not characters and are looked
    // up as objects in the world. A name found in neither gives null, which callers have to
    // expect.
    balance->characterSheet =
        Sheet(MakeTable("Character", {{"#id", "#type"}, {"Guest", "generic"}}), "BalanceSheet");
    Object& door = world.CreateObject("Door");
    door.SetLocalPosition(Vec2(7, 1));
    ActionData data;
    data.actor = "Door";
    EXPECT_EQ(level->CreateActorIfNull(data), &door);
    EXPECT_EQ(door.WorldPosition().x, 7);
    data.actor = "Nobody";
    EXPECT_EQ(level->CreateActorIfNull(data), nullptr);
}

}  // namespace
}  // namespace nk
