/*
 * Drives a side objective with the events a level would send it, then reads back its counter,
 * marks, score and panel. The fixture's probe stands in as the sender of actions, and a counter
 * subscribed in the constructor records how often an objective ends. A test makes its objective
 * first, starts gameplay next and fires values after that, because values sent before the setup
 * has run do not count.
 */
#include "ObjectiveFixture.h"

#include "actors/actions/Action.h"
#include "engine/widgets/ScrollArea.h"

namespace nk::testing {
namespace {

/// A sender whose class name the objective compares with its `action`.
class ActionObjectiveProbe : public Action {};

class SideObjectiveTest : public ObjectiveFixture {
protected:
    SideObjectiveTest() {
        // The objectives below name this same string as their action, so the registered name and
        // the first entry of their parameter lists must stay equal.
        Registry::Add<ActionObjectiveProbe, Action>("ActionObjectiveProbe");
        probe = world.CreateObject("Customer").AddComponent<ActionObjectiveProbe>();
        SideObjective::OnSideObjectiveEnd.Subscribe(level, [this] { ++ends; });
    }

    // Raises the event directly with the probe as sender, so no action has to run. The key
    // "usable" is the parameter name the objectives are told to look at.
    void Fire(const std::string& value) {
        EventTable args;
        args.Set("usable", value);
        Action::OnActionFireEv.Raise(probe, args);
    }

    ActionObjectiveProbe* probe = nullptr;
    int ends = 0;
};

TEST_F(SideObjectiveTest, CountsOnlyFromTheFrameAfterGameplayStartsAndPaysItsRewardOnce) {
    // The wanted values are one space-separated string. A match with one of them adds to the
    // count, in whatever order they come, until the goal of 3 is reached.
    MakeObjective("SideObjectieFire", {"ActionObjectiveProbe", "usable", "Urn Grill Oven", 3});
    level->currentTimelineType = TimelineType::Gameplay;
    EventTable start;
    start.Set("timelineType", std::string("Gameplay"));
    TMLevel::OnTimelineStart.Raise(level, start);
    Fire("Urn");  // the start frame itself: the display is not set up yet
    EXPECT_EQ(Counter(), 0);
    Frame();
    Frame();
    ASSERT_TRUE(Active());
    EXPECT_EQ(Find("Obj_03")->IsActiveSelf(), true);

    Fire("Grill");  // the second of three wanted values
    Fire("Table");  // not wanted
    EXPECT_EQ(Counter(), 1);
    EXPECT_FLOAT_EQ(MeterFill(3), 1.0f / 3);
    Fire("Urn");
    Fire("Oven");
    EXPECT_TRUE(Completed());
    EXPECT_TRUE(ShowsCompleted());
    EXPECT_EQ(level->Score(), 100);
    // A finished objective must ignore a late failure, a second completion and the level's end:
    // one end, one reward of 100 and no failed mark.
    objective->Fail();
    objective->OnComplete();
    EndLevel();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(level->Score(), 100);
    EXPECT_FALSE(ShowsFailed());
}

TEST_F(SideObjectiveTest, AtTheLevelsEndAHeldFlagCompletesAndAClearOneOnlyShowsTheFailedMark) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held);
        // The level and both marks outlive a pass, so without these resets the second pass would
        // start with the first one's score of 100 and its completed mark.
        ends = 0;
        level->SetScore(0);
        failedMark->SetActive(false);
        completedMark->SetActive(false);
        SideObjective& made = MakeObjective("SideObjectieFire", {"ActionObjectiveProbe", "usable", "Urn", 5});
        StartGameplay();
        // No value is fired, so the count stays at 0 of 5 and the flag alone decides the outcome.
        made.sideObjectiveInfo.sideObjectiveCompleted = held;
        EndLevel();
        EXPECT_EQ(ShowsCompleted(), held);
        EXPECT_EQ(ShowsFailed(), !held);
        EXPECT_EQ(ends, held ? 1 : 0);
        EXPECT_EQ(level->Score(), held ? 100 : 0);
        world.Destroy(made);
        Frame();
    }
}

TEST_F(SideObjectiveTest, FailingEndsAChallengeAtOnceAndARegularLevelPlaysOn) {
    for (bool challenge : {false, true}) {
        SCOPED_TRACE(challenge);
        int gameplayEnds = 0;
        TMLevel::OnGameplayEnd.Subscribe(probe, [&] { ++gameplayEnds; });
        level->isChallenge = challenge;
        SideObjective& made = MakeObjective("SideObjectieFire", {"ActionObjectiveProbe", "", "", 2});
        StartGameplay();
        made.Fail();
        EXPECT_FALSE(made.isActive);
        EXPECT_TRUE(ShowsFailed());
        EXPECT_EQ(gameplayEnds, challenge ? 1 : 0);
        // The handler refers to a counter local to this pass while the probe lives on, so it must
        // be removed before the counter goes out of scope.
        TMLevel::OnGameplayEnd.UnsubscribeAll(probe);
        world.Destroy(made);
        Frame();
    }
}

TEST_F(SideObjectiveTest, ATimedWindowLetsOldEventsExpire) {
    struct Case {
        std::vector<double> at;  // seconds after the start of play
        bool completes;
    };
    // Three events are wanted within 20 seconds. At 19 the event from 0 is still inside the
    // window; at 25 it has expired and only those from 15 and 25 remain.
    for (const Case& c : {Case{{0, 10, 19}, true}, Case{{0, 15, 25}, false}}) {
        SideObjective& made =
            MakeObjective("SideObjectieFire", {"ActionObjectiveProbe", "usable", "Urn", 3, 20});
        StartGameplay();
        double now = 0;
        for (double at : c.at) {
            // The case lists absolute times, while Run takes a duration: 0, 10, 19 runs 0, 10 and
            // 9 seconds.
            Run(at - now);
            now = at;
            Fire("Urn");
        }
        EXPECT_EQ(Completed(), c.completes);
        world.Destroy(made);
        Frame();
    }
}

TEST_F(SideObjectiveTest, ThePanelSlidesBackAfterFourSecondsUnlessTheTapHidItAlready) {
    MakeObjective("SideObjectieFire", {"ActionObjectiveProbe", "usable", "Urn", 3});
    StartGameplay();
    EXPECT_FALSE(objective->IsPanelHidden());
    Run(4.2);
    EXPECT_TRUE(objective->IsPanelHidden());

    // A tap on the info button opens it; a tap on the panel closes it; the later automatic
    // hide must not open it again.
    Find("SmallInfo")->GetComponent<PointerTrigger>()->OnPointerDown({});
    EXPECT_FALSE(objective->IsPanelHidden());
    Run(5);
    EXPECT_TRUE(objective->IsPanelHidden());
}

TEST_F(SideObjectiveTest, APanelClosedBeforeItsAutomaticHideStaysClosed) {
    MakeObjective("SideObjectieFire", {"ActionObjectiveProbe", "usable", "Urn", 3});
    StartGameplay();
    Run(1);
    Find("TaskPanel")->GetComponent<PointerTrigger>()->OnPointerDown({});
    EXPECT_TRUE(objective->IsPanelHidden());
    // One second has already passed, so the checks fall at 2 to 9 seconds, on both sides of the
    // automatic hide. A toggle instead of a hide would reopen the panel here.
    for (int second = 0; second < 8; ++second) {
        Run(1);
        EXPECT_TRUE(objective->IsPanelHidden()) << "at " << second + 2 << " s";
    }
}

}  // namespace
}  // namespace nk::testing
