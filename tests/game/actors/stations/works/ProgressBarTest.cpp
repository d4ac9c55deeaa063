/*
 * Tests stations whose work fills a bar: the look shown as it fills, pausing and resuming, what
 * the workers do at the end, and the wrecked states. Rack builds the station on the dish graph.
 * Work is begun either by firing at the rack directly, which needs no worker, or by a click, which
 * puts a request in a worker's chain and lets that worker carry it out. Tests that loop over cases
 * destroy their objects after each pass, because the next pass creates new ones under the same
 * names.
 */
#include "game/actors/stations/works/WorksFixture.h"

#include "actors/stations/TargetObject.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/counters/Counters.h"

namespace nk::testing {
namespace {

class ProgressBarTest : public WorksWorld {
protected:
    /// A dish rack with a bar, `stages` stage looks and, with `linked`, a clean stack that
    /// a TargetObject shows at the end.
    Usable& Rack(int stages, bool linked) {
        Usable& rack = GraphStation("DishRack", "dish");
        Object& bar = world.CreateObject("ProgressBar", &rack.GetObject());
        bar.AddComponent<FillCounter>();
        bar.SetActive(false);
        Object& looks = world.CreateObject("Sprites", &rack.GetObject());
        // The looks are named from "1" upwards, and these names are what Shown reports.
        for (int i = 1; i <= stages; ++i)
            world.CreateObject(std::to_string(i), &looks).AddComponent<SpriteRenderer>();
        if (linked) {
            Object& stack = world.CreateObject("CleanStack", &rack.GetObject());
            stack.SetActive(false);
            rack.GetObject().AddComponent<TargetObject>()->target = &stack;
        }
        Frame();
        return rack;
    }

    // Names of all active looks are joined, so two looks visible at once would read "12" and fail
    // a comparison with a single stage. A dash means that none is active.
    static std::string Shown(Usable& rack) {
        std::string shown;
        Object* looks = rack.GetObject().FindChild("Sprites");
        for (size_t i = 0; i < looks->ChildCount(); ++i) {
            if (looks->Child(i)->IsActiveSelf())
                shown += looks->Child(i)->Name();
        }
        return shown.empty() ? "-" : shown;
    }

    // Returns null when the rack is in a state of another kind, so it also serves as the check
    // that work is under way.
    static StateProgressBarWorking* Working(Usable& rack) {
        return dynamic_cast<StateProgressBarWorking*>(rack.GetCurrentState());
    }

    // Returns the node and not the home itself, because the node is what a helper's target is
    // compared with. The home is inactive until nodeNPC is set, so its Usable does not start
    // without it.
    Object& Home() {
        Object& home = world.CreateObject("HelperHome");
        home.SetTag("HelperHome");
        home.SetActive(false);
        Object& node = world.CreateObject("HelperNode", &home);
        node.SetLocalPosition(Vec3(3, 0, 0));
        auto* usable = home.AddComponent<Usable>();
        usable->nodeNPC = node.AddComponent<NodeUsable>();
        home.SetActive(true);
        Frame();
        return node;
    }
};

// The times fit a bar of about 3 s. Unlinked, looks change every 1 s, so 1.5 s shows "2". Linked,
// they change every 0.75 s, so 2.0 s shows "3" and 2.5 s already shows "4". After the end no look
// remains in either case.
TEST_F(ProgressBarTest, StageLooksFollowTheBarAndTheEndShowsWhatIsLinked) {
    struct Case {
        bool linked;
        std::vector<std::pair<double, std::string>> shown;  // time of work, visible stage
    } cases[] = {
        {false, {{0.5, "1"}, {1.5, "2"}, {2.5, "3"}, {3.2, "-"}}},
        {true, {{0.5, "1"}, {1.2, "2"}, {2.0, "3"}, {2.5, "4"}, {3.2, "-"}}},
    };
    for (const Case& c : cases) {
        Usable& rack = Rack(4, c.linked);
        rack.OnActionFire(nullptr);  // work begins
        Frame(0.01);
        ASSERT_TRUE(Working(rack));
        // With a linked stack the four looks share the bar in quarters. Without one the divisor is
        // one less than the number of looks, 1/(4 - 1).
        EXPECT_FLOAT_EQ(Working(rack)->interval, c.linked ? 0.25f : 1.f / 3);
        double at = 0;
        for (const auto& [time, stage] : c.shown) {
            // Listed times count from the start of work, so only the difference is run: 0.5, then
            // 1.0, 1.0 and 0.7 in the first case.
            Run(time - at, 0.02);
            at = time;
            EXPECT_EQ(Shown(rack), stage) << c.linked << " at " << time;
        }
        EXPECT_EQ(rack.ActiveStateName(), "dishDone");
        EXPECT_FALSE(rack.GetObject().FindChild("ProgressBar")->IsActiveSelf());
        EXPECT_FALSE(ColliderOn(rack));
        if (c.linked) {
            EXPECT_TRUE(rack.GetObject().FindChild("CleanStack")->IsActiveSelf());
        }
        world.DestroyNow(rack.GetObject());
    }
}

TEST_F(ProgressBarTest, LeavingPausesTheBarAndAClickLaterResumesIt) {
    Object& heroine = Worker();
    Usable& rack = Rack(2, false);
    Usable& till = PlainStation("Till", "Shelf", "coins");
    Spot(till);
    Click(rack);
    Run(0.3, 0.02);  // a step to the rack, then work
    ASSERT_TRUE(Working(rack));
    Click(rack);  // clicks while the bar fills ask for nothing
    EXPECT_EQ(ChainIds(heroine).size(), 1u);
    Run(1.0, 0.02);

    // A request for another station is what draws her away from the rack and pauses the bar.
    Queue(heroine, till, "controllableHold");
    Frame(0.02);
    // Pausing does not leave the working state; only its work flag drops. The same state object
    // can therefore be read again after she returns.
    StateProgressBarWorking* working = Working(rack);
    ASSERT_TRUE(working);
    EXPECT_FALSE(working->work);
    float paused = working->workDone;
    // About 1.3 s have run, part of it spent on the way to the rack, so only a lower bound is
    // checked.
    EXPECT_GT(paused, 0.2f);
    EXPECT_FALSE(heroine.GetComponent<ActionMakeProgress>());
    Run(1.0, 0.02);
    EXPECT_FLOAT_EQ(working->workDone, paused);

    // A HoldAction does not end by itself. It is completed here so that her chain is empty before
    // the next click, and the new request is then the only one in it.
    heroine.GetComponent<HoldAction>()->OnComplete();  // done at the till
    Frame(0.02);
    Click(rack);
    EXPECT_EQ(ChainIds(heroine), std::vector<std::string>{"controllableMakeProgress"});
    Run(0.4, 0.02);
    EXPECT_TRUE(working->work);
    EXPECT_GT(working->workDone, paused);
    Run(3.0, 0.02);
    EXPECT_EQ(rack.ActiveStateName(), "dishDone");
    EXPECT_TRUE(heroine.GetComponent<Controllable>()->IsEmpty());
}

TEST_F(ProgressBarTest, TheEndMovesOnlyTheWorkerAndAHelperGoesHomeOnlyWithNothingToDo) {
    struct Case {
        bool anotherJob;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        Object& home = Home();
        Object& heroine = Worker();
        Object& otto = Worker("Otto");
        Usable& rack = Rack(2, false);
        Usable& till = PlainStation("Till", "Shelf", "coins");
        Spot(till);
        // Two requests keep her busy throughout, and their number shows later whether the helper's
        // job has touched her chain.
        Queue(heroine, till, "controllableHold");
        Queue(heroine, till, "controllableHold");
        Ref<HoldAction> herWork(heroine.GetComponent<HoldAction>());

        Click(rack);  // the helper comes first
        EXPECT_TRUE(heroine.GetComponent<Controllable>()->ActionChain().size() == 2);
        ASSERT_EQ(ChainIds(otto), std::vector<std::string>{"controllableMakeProgress"});
        Run(0.5, 0.02);
        ASSERT_TRUE(Working(rack));
        // A job queued half a second into the work draws Otto off, as in the pausing test, so the
        // rack's end is expected only in the case without it.
        if (c.anotherJob)
            Queue(otto, till, "controllableHold");
        Run(3.5, 0.02);
        if (!c.anotherJob) {
            EXPECT_EQ(rack.ActiveStateName(), "dishDone");
        }

        // Her running request is untouched by the helper's job.
        EXPECT_TRUE(herWork);
        EXPECT_EQ(heroine.GetComponent<Controllable>()->ActionChain().size(), 2u);
        EXPECT_FALSE(otto.GetComponent<ActionMakeProgress>());
        Node* going = otto.GetComponent<Character>()->GetTargetNode();
        Node* homeNode = home.GetComponent<NodeUsable>();
        // One comparison covers both cases: he must head for the home node when nothing is left to
        // do, and must not when the till is waiting. His chain then still holds that one
        // unfinished request.
        EXPECT_EQ(going == homeNode, !c.anotherJob) << c.anotherJob;
        EXPECT_EQ(ChainIds(otto).size(), c.anotherJob ? 1u : 0u);
        // The home is looked up by name because the local variable refers to its child node.
        for (Object* object :
             {world.FindByName("HelperHome"), &heroine, &otto, &rack.GetObject(), &till.GetObject()})
            world.DestroyNow(*object);
        Frame();
    }
}

// A wreck whose row names a repair calls for it until the repair begins; one without is
// broken for good and asks for nothing.
TEST_F(ProgressBarTest, AWreckShowsOnlyItsDamageAndCallsOnlyForARepairItHas) {
    for (bool repairable : {true, false}) {
        SCOPED_TRACE(repairable ? "repairable" : "broken for good");
        Usable& rack = Rack(2, false);
        Object& line = world.CreateObject("Line", &rack.GetObject());
        rack.nodeNPC = line.AddComponent<NodeUsable>();
        auto* body = rack.GetObject().AddComponent<SpriteRenderer>();
        Object& wreck = world.CreateObject("Destroyed", &rack.GetObject());
        auto* damage = wreck.AddComponent<SpriteRenderer>();
        // Body, line and damage each start out opposite to what the wreck should make of them, so
        // the checks below cannot pass without a change.
        damage->SetEnabled(false);
        wreck.SetActive(false);
        Object& bubble = world.CreateObject("Bubble_Rack");
        rack.imageBubble = bubble.AddComponent<ImageBubble>();
        Frame();
        // The bubble has to be hidden beforehand, or its being visible after the wreck would prove
        // nothing.
        ASSERT_FALSE(bubble.IsActiveSelf());

        rack.SendFSMEvent(repairable ? "wreck" : "break");
        Frame();
        EXPECT_FALSE(line.IsActiveSelf());
        EXPECT_FALSE(body->IsEnabled());
        EXPECT_TRUE(wreck.IsActiveSelf());
        EXPECT_TRUE(damage->IsEnabled());
        auto* record = rack.GetObject().GetComponent<DestroyedObjects>();
        ASSERT_TRUE(record);
        // The rack's two stage looks have renderers as well, yet exactly one renderer and one
        // object are recorded.
        EXPECT_EQ(record->enabledSRs.size(), 1u);
        EXPECT_EQ(record->disabledGOs.size(), 1u);
        EXPECT_EQ(rack.forceBubble, repairable);
        EXPECT_EQ(bubble.IsActiveSelf(), repairable) << "the exclamation";
        EXPECT_EQ(ColliderOn(rack), repairable) << "takes clicks";

        if (repairable) {
            // Firing begins the repair with no worker involved. No frame is run in between, so the
            // call itself must clear the forced bubble and change the state.
            rack.OnActionFire(nullptr);
            EXPECT_FALSE(rack.forceBubble);
            EXPECT_EQ(rack.ActiveStateName(), "dishWork");
        }
        world.DestroyNow(rack.GetObject());
        world.DestroyNow(bubble);
    }
}

}  // namespace
}  // namespace nk::testing
