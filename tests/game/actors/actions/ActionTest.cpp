/*
 * Checks the life of a single action: it fires, ends by timeout or service, and hands over to a
 * follow-up. What comes next is decided by a state machine on a child of the actor or by the
 * actor's queue. An ended action is disabled at once but stays on the object until the frame is
 * over, so several tests look both before and after a frame.
 */
#include "game/actors/actions/ActionsFixture.h"

#include "level/patience/Satisfaction.h"

#include <gtest/gtest.h>

namespace nk::testing {
namespace {

class ActionTest : public ActionsFixture {
protected:
    // Passes the actor directly, so the record's own actor field can stay empty.
    Action* Start(const Row& row, Object& actor) {
        return Manager().CreateAction(Data(row), &actor, nullptr);
    }
};

TEST_F(ActionTest, DurationEndsOnlyActionsThatDoNotRunOnPatience) {
    struct Case {
        const char* name;
        Row row;
        int aliveAfter;  // frames after which the action is still there
        int goneBy;      // frames after which it is gone; 0: never
    };
    // Half a second is 30 frames at sixty a second; the bounds 28 and 33 leave room for rounding.
    // The patience case has a duration of "0" and would go on the first frame if that counted.
    const std::vector<Case> cases = {
        {"no duration times out on its first frame", {"wait", "ProbeAction", ""}, 0, 1},
        {"unreadable duration reads as none", {"wait", "ProbeAction", "soon"}, 0, 1},
        {"half a second", {"wait", "ProbeAction", "0.5"}, 28, 33},
        {"patience, not the duration, ends it", {"wait", "ProbeAction", "0", "yes"}, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& actor = world.CreateObject("Prop");
        // Held as a `Ref` because it turns false once the action is destroyed, where a plain
        // pointer would dangle.
        Ref<Action> action = Start(c.row, actor);
        ASSERT_TRUE(action);
        EXPECT_TRUE(action->IsActionFired());  // an actor that is no character fires at once
        Frames(c.aliveAfter);
        EXPECT_TRUE(action);
        if (c.goneBy > 0) {
            // Runs just the remaining frames, such as 33 - 28 = 5, since the earlier ones have
            // already passed.
            Frames(c.goneBy - c.aliveAfter);
            EXPECT_FALSE(action);
        }
        world.DestroyNow(actor);
    }
}

TEST_F(ActionTest, TimeoutCarriesTheFireTableAndEndsWithOnTimeout) {
    std::vector<std::string> seen;
    Action::OnActionTimeoutEv.Subscribe(&balance->GetObject(), [&](Component*, const EventTable& table) {
        seen.push_back("timeout " + table.Text("event"));
    });
    Action::OnActionCompleteEv.Subscribe(&balance->GetObject(), [&](Component*, const EventTable& table) {
        seen.push_back("complete " + table.Text("event") + " " + table.Text("actor"));
    });
    Object& actor = world.CreateObject("Prop");
    Start({"wait"}, actor);
    Frame();
    // The timeout is raised first and still carries the table from firing, hence "OnFire". The
    // completion that follows has its own event name and the actor's name. An empty duration makes
    // one frame enough.
    EXPECT_EQ(seen, (std::vector<std::string>{"timeout OnFire", "complete OnComplete Prop"}));
}

TEST_F(ActionTest, ServiceOfAPatienceActionGivesTimeBackAndAHeart) {
    Object& actor = world.CreateObject("Customer");
    auto* patience = actor.AddComponent<Satisfaction>();
    Action* action = Start({"actionOrder", "ProbeAction", "25", "yes"}, actor);
    ASSERT_NE(action, nullptr);
    // Creating a patience action makes it the current action of the actor's `Satisfaction`, with
    // no further call.
    EXPECT_EQ(patience->currentAction.Get(), action);
    // Both values start mid-range so the changes show in full: 10 - 2 x 2 = 6 seconds elapsed, and
    // the level goes from 50 to 70, a gain of 20.
    action->SetTimelapse(10);
    patience->SetSatisfactionLevel(50);

    EXPECT_TRUE(action->TryService());
    EXPECT_FLOAT_EQ(action->Timelapse(), 6);  // 2 x floor(25 / 10) seconds back
    EXPECT_EQ(patience->SatisfactionLevel(), 70);
}

TEST_F(ActionTest, ExhaustedPatienceIsLiftedAtInitWithoutAProfile) {
    Object& actor = world.CreateObject("Customer");
    auto* patience = actor.AddComponent<Satisfaction>();
    // The level must be zero before the action exists, because the lift to 40 happens during
    // creation. No frame runs in this test.
    patience->SetSatisfactionLevel(0);
    Start({"actionOrder", "ProbeAction", "5", "yes"}, actor);
    EXPECT_EQ(patience->SatisfactionLevel(), 40);
}

TEST_F(ActionTest, TheStateMachineNamesTheFollowUp) {
    // The row id has a suffix, while the machine's state is plain "actionOrder"; the two still
    // match. The follow-ups run on patience, so the frame below does not time them out.
    SetActions({{"actionOrder_2", "ProbeAction", "0"},
                {"actionPay", "ProbeAction", "", "yes"},
                {"actionLeave", "ProbeAction", "", "yes"}});
    struct Case {
        const char* name;
        bool serve;
        std::string next;
    };
    for (const Case& c :
         std::vector<Case>{{"served", true, "actionPay"}, {"timed out", false, "actionLeave"}}) {
        SCOPED_TRACE(c.name);
        Object& actor = world.CreateObject("Customer");
        AddMachine(actor, "actionOrder",
                   {{"actionOrder", "onService", "actionPay"}, {"actionOrder", "onTimeout", "actionLeave"}});
        Ref<Action> order = Manager().CreateAction(*Manager().Get("actionOrder_2"), &actor, nullptr);
        if (c.serve)
            order->Service();
        else
            order->Timeout();
        // The follow-up is already enabled before any frame runs, and the old action is no longer
        // among the enabled ones. Its removal takes the frame that comes next.
        EXPECT_EQ(EnabledIds(actor), std::vector<std::string>{c.next});
        Frame();
        EXPECT_FALSE(order);
        world.DestroyNow(actor);
    }
}

TEST_F(ActionTest, AnActionWaitsWhileItsStateMachineIsElsewhere) {
    SetActions({{"actionOrder_2", "ProbeAction", "", "yes"},
                {"actionThink", "ProbeAction", "", "yes"},
                {"actionLeaveNow", "ProbeAction", "", "yes"}});
    Object& actor = world.CreateObject("Customer");
    // The machine starts in "actionThink", so asking for the order creates it disabled and starts
    // the think action beside it. The order is then the actor's first action and the think its
    // second, at index 1.
    AddMachine(actor, "actionThink", {{"actionThink", "onService", "actionOrder"}});
    Ref<Action> order = Manager().CreateAction(*Manager().Get("actionOrder_2"), &actor, nullptr);
    EXPECT_FALSE(order->IsEnabled());
    EXPECT_EQ(EnabledIds(actor), std::vector<std::string>{"actionThink"});

    // The think completes; the machine moves to the order's state, which resumes the
    // waiting order instead of making a new one.
    actor.GetComponents<Action>()[1]->Service();
    EXPECT_TRUE(order->IsEnabled());
    EXPECT_TRUE(order->IsActionFired());
    Frame();
    // One action is left: the think has been removed, and no second order was made.
    EXPECT_EQ(actor.GetComponents<Action>().size(), 1u);

    // Leaving is never sent elsewhere.
    Ref<Action> leave = Manager().CreateAction(*Manager().Get("actionLeaveNow"), &actor, nullptr);
    EXPECT_TRUE(leave->IsEnabled());
}

TEST_F(ActionTest, AFollowUpWithoutARowIsReportedAndTheActionStillEnds) {
    SetActions({{"actionOrder", "ProbeAction", "0"}});
    Object& actor = world.CreateObject("Customer");
    // The transition leads to an id that the action table does not hold.
    AddMachine(actor, "actionOrder", {{"actionOrder", "onService", "actionMissing"}});
    Ref<Action> order = Manager().CreateAction(*Manager().Get("actionOrder"), &actor, nullptr);
    order->Service();
    EXPECT_TRUE(log.Has({"actionMissing"}));
    Frame();
    EXPECT_FALSE(order);
    EXPECT_TRUE(actor.GetComponents<Action>().empty());
}

TEST_F(ActionTest, ASecondEndingInTheSameFrameIsIgnored) {
    Object& actor = world.CreateObject("Heroine");
    // Three requests make a double ending visible: service moves on to "second", and if the
    // timeout counted as well, one request would be left instead of two. No frame runs in between,
    // so `first` still exists for the second call.
    auto* chain = actor.AddComponent<Controllable>();
    chain->AddtoChain(nullptr, Data({"first", "ProbeAction", "", "yes"}));
    chain->AddtoChain(nullptr, Data({"second", "ProbeAction", "", "yes"}));
    chain->AddtoChain(nullptr, Data({"third", "ProbeAction", "", "yes"}));
    Action* first = actor.GetComponent<Action>();
    first->Service();
    first->Timeout();
    ASSERT_EQ(chain->ActionChain().size(), 2u);
    EXPECT_EQ(chain->ActionChain().front().actionData.id, "second");
}

}  // namespace
}  // namespace nk::testing
