/*
 * Checks how a customer's patience is set, drained and turned into points. The difficulty table
 * supplies the starting hearts and the drop speed, Init and SetSatisfactionLevel set the level,
 * and Step drains it during gameplay. The tests call Step by hand with chosen durations, so they
 * know exactly on which step a help call, a change of value or a timeout has to come.
 */
#include "game/level/LevelFixture.h"

#include "actors/actions/Action.h"
#include "engine/motion/StateMachine.h"
#include "game/core/SheetFixture.h"
#include "level/patience/Satisfaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk {
namespace {

using testing::MakeTable;

/// A Difficulty table whose Medium row has these hearts and drop speed.
Sheet DifficultyTable(int mediumHearts, float mediumDrop) {
    // Only the Medium row varies, because the tests run at normal difficulty. Easy and Hard hold
    // different numbers, so reading the wrong row would show.
    return Sheet(MakeTable("Difficulty",
                           {{"#id", "#startingHearts", "#satisfactionDrop", "#gracePeriodMod", "#levelTempo"},
                            {"Easy", "5", "0.5", "2", "0.8"},
                            {"Medium", std::to_string(mediumHearts), std::to_string(mediumDrop), "1", "1"},
                            {"Hard", "3", "1.5", "0.5", "1.2"}}),
                 "BalanceSheet");
}

class PatienceTest : public testing::LevelFixture {
protected:
    PatienceTest() {
        difficulty->Fill(DifficultyTable(5, 1));
        // Patience drains only in gameplay, so the type is set directly, without playing a
        // timeline or reading a workbook.
        level->currentTimelineType = TimelineType::Gameplay;
        customer = world.CreateObject("Guest").AddComponent<Satisfaction>();
    }

    /// An action on the customer that waits on patience.
    Action* PatienceAction() {
        Action* action = customer->GetObject().AddComponent<Action>();
        action->aData.usessatisfaction = "yes";
        customer->currentAction = Ref<Action>(action);
        return action;
    }

    Satisfaction* customer = nullptr;
};

TEST_F(PatienceTest, WithoutAProfileTheMediumRowAnswersAndAMissingTableReadsZero) {
    EXPECT_EQ(DifficultyManager::Index(), DifficultyManager::kMedium);
    EXPECT_EQ(difficulty->StartingHearts(), 5);
    EXPECT_FLOAT_EQ(difficulty->SatisfactionDropSpeed(), 1);
    // An empty sheet replaces the filled one, and its missing cells must read as zero.
    difficulty->Fill(Sheet());
    EXPECT_EQ(difficulty->StartingHearts(), 0);
    EXPECT_FLOAT_EQ(difficulty->LevelTempo(), 0);
}

TEST_F(PatienceTest, AWrittenLevelIsScaledByTheStartingLevelOnTheNextDrainingFrame) {
    struct Case {
        int hearts, written, stored, starting, shown;
    };
    // Each heart is worth 20, so 3 hearts start at 60 and 5 at 100; a written level above that
    // raises the start, as 80 does. The next step shows written times starting over 100: 60 * 60 /
    // 100 = 36, and 80 * 80 / 100 = 64. Writing 120 is capped at 100.
    for (Case c : {Case{5, 120, 100, 100, 100}, Case{5, 40, 40, 100, 40}, Case{3, 60, 60, 60, 36},
                   Case{3, 40, 40, 60, 24}, Case{3, 80, 80, 80, 64}}) {
        SCOPED_TRACE(std::to_string(c.hearts) + " hearts, " + std::to_string(c.written));
        // A drop speed of 0, with steps of no length, keeps draining out of the numbers, so only
        // the scaling shows.
        difficulty->Fill(DifficultyTable(c.hearts, 0));
        customer->Init();
        customer->SetSatisfactionLevel(c.written);
        EXPECT_EQ(customer->SatisfactionLevel(), c.stored);
        EXPECT_EQ(customer->StartingLevel(), c.starting);
        customer->Step(0);
        EXPECT_EQ(customer->SatisfactionLevel(), c.shown);
    }
}

TEST_F(PatienceTest, PatienceStandsStillOutsideGameplayAndDuringTheTutorial) {
    customer->Init(10, true);
    struct Case {
        TimelineType timeline;
        bool tutorial;
        bool drains;
    };
    for (Case c : {Case{TimelineType::Intro, false, false}, Case{TimelineType::Outro, false, false},
                   Case{TimelineType::Edit, false, false}, Case{TimelineType::Gameplay, true, false},
                   Case{TimelineType::Gameplay, false, true}}) {
        SCOPED_TRACE(TMLevel::TimelineName(c.timeline));
        level->currentTimelineType = c.timeline;
        TMLevel::tutorialInstance = c.tutorial ? Ref<Component>(level) : Ref<Component>();
        float before = customer->Counter();
        customer->Step(1);
        EXPECT_EQ(customer->Counter() < before, c.drains);
    }
}

TEST_F(PatienceTest, AGracePeriodDelaysTheDrainAndAsksForHelpOnce) {
    PatienceAction();
    customer->Init(10, true);
    customer->SetGracePeriod(1);
    int helpCalls = 0;
    Action::OnActionNeedHelpEv.Subscribe(customer, [&](Component*, const EventTable&) { ++helpCalls; });
    float full = customer->Counter();
    // The steps reach 0.4, 0.8 and 1.2 seconds. The third one passes the grace period of 1 and
    // asks for help, but the counter stays full until the step after it.
    for (int frame = 0; frame < 3; ++frame)
        customer->Step(0.4f);
    EXPECT_EQ(helpCalls, 1);
    EXPECT_FLOAT_EQ(customer->Counter(), full);
    customer->Step(0.4f);
    EXPECT_LT(customer->Counter(), full);
    EXPECT_EQ(helpCalls, 1);
}

TEST_F(PatienceTest, AWaitUnderOneSecondReadsLevelZeroAndTimesOutOnTheFirstDrainingFrame) {
    Action* action = PatienceAction();
    customer->Init(50, true);
    customer->SetSatisfactionLevel(80);
    // The level of 80 written before must not survive: a wait of 0 seconds reads as level 0 on the
    // next step.
    customer->Init(0, false);
    int timeouts = 0;
    Action::OnActionTimeoutEv.Subscribe(customer, [&](Component* sender, const EventTable&) {
        EXPECT_EQ(sender, action);
        ++timeouts;
    });
    std::vector<int> levels;
    customer->OnValueChanged.Subscribe(customer, [&](int value) { levels.push_back(value); });
    customer->Step(0.02f);
    EXPECT_EQ(levels, std::vector<int>{0});
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(customer->currentAction);
}

TEST(PatiencePoints, PayGrowsWithTheLevelLeft) {
    struct Case {
        int rate, level, points;
    };
    // The points fit rate times level over 20, rounded, with the rate itself paid when that gives
    // zero or less. 10 at 61 is 30.5 and pays 31; 4 at 2 is 0.4, rounds to 0 and pays 4.
    for (Case c : {Case{10, 100, 50}, Case{10, 61, 31}, Case{10, 1, 1}, Case{10, 0, 10}, Case{10, -5, 10},
                   Case{0, 100, 0}, Case{4, 2, 4}, Case{30, 40, 60}}) {
        EXPECT_EQ(Satisfaction::PointsFor(c.rate, c.level), c.points) << c.rate << " at " << c.level;
    }
}

}  // namespace
}  // namespace nk
