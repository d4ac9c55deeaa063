/*
 * Tests how units get from a crate to the stock it feeds, by the crate's own timed cycle and by an
 * action that refills in beats. CrateAndShelf links the two stations through targetStocker. Tests
 * then push the crate with events, clicks or fired actions and read the shelf's count. Units can
 * arrive after the crate has already changed state, so state and count are checked at separate
 * moments.
 */
#include "game/actors/stations/works/WorksFixture.h"

#include "actors/stations/restock/RestockActions.h"

#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"

namespace nk::testing {
namespace {

class RestockTest : public WorksWorld {
protected:
    /// A crate feeding a shelf whose stock is `count` of `max`, `increment` per step.
    struct Pair {
        // Both pointers refer to objects owned by the world and are of no use once a test has
        // destroyed those objects.
        Usable* crate;
        Stocker* shelf;
    };
    Pair CrateAndShelf(int count, int max, int increment = 1, const std::string& graph = "crate") {
        Usable& shelf = PlainStation("Shelf", "Shelf", "bread");
        Stocker& stock = AddStock(shelf.GetObject(), count, max, increment);
        Usable& crate = GraphStation("Crate", graph);
        // The crate gets a stock of its own, 1 of 1, to carry the link to the shelf. The shelf's
        // stock has to exist first, as its address is stored here.
        AddStock(crate.GetObject(), 1, 1).targetStocker = &stock;
        return {&crate, &stock};
    }
};

TEST_F(RestockTest, OneRestockStepSendsWhatStillFitsAndMovesOnAtOnce) {
    // With 8 of 10 and an increment of 3 only two units fit, so the count goes to 9 and then 10.
    // From 2 all three fit and it ends at 5. A full shelf stays at 10.
    struct Case {
        int count, increment, afterFirst, afterAll;
    } cases[] = {{8, 3, 9, 10}, {10, 3, 10, 10}, {2, 3, 3, 5}, {4, 1, 5, 5}};
    for (const Case& c : cases) {
        auto [crate, shelf] = CrateAndShelf(c.count, 10, c.increment);
        // Sending both events by hand skips the wait for the counting time.
        crate->SendFSMEvent("OnService");  // counting
        crate->SendFSMEvent("OnTimeout");  // the restock step
        Frame(0.01);                       // its start hook sends the icons and moves on
        EXPECT_EQ(crate->ActiveStateName(), "crateWait") << c.count;
        // One more short frame brings just the first unit; the rest need the longer run below.
        Frame(0.01);
        EXPECT_EQ(shelf->stockerCount(), c.afterFirst) << c.count;
        Run(0.5);
        EXPECT_EQ(shelf->stockerCount(), c.afterAll) << c.count;
        world.DestroyNow(crate->GetObject());
        world.DestroyNow(shelf->GetObject());
    }
}

TEST_F(RestockTest, AClickAsksForShortWorkOnceAndEveryLaterClickForNothing) {
    Object& heroine = Worker();
    auto [crate, shelf] = CrateAndShelf(0, 4);
    Click(*crate);
    Click(*crate);
    const auto& chain = heroine.GetComponent<Controllable>()->ActionChain();
    // Both entries come from one click: the work, then controllableEmpty. The second click added
    // nothing. The assertion also guards the indexing that follows.
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].actionData.id, "controllableStartTimer");
    EXPECT_EQ(chain[0].actionData.duration, "0.7");
    EXPECT_EQ(chain[0].actionData.emot, "work");
    EXPECT_EQ(chain[1].actionData.id, "controllableEmpty");
    // Once the request has left the chain, a click asks for work again.
    heroine.GetComponent<Controllable>()->EditActionChain().clear();
    Click(*crate);
    EXPECT_EQ(ChainIds(heroine), std::vector<std::string>{"controllableStartTimer"});
}

TEST_F(RestockTest, TheCycleHidesTheProductWhileCountingAndRefillsTheTarget) {
    WriteFile(folder / "animations/crate.clip.xml",
              "<clip length=\"1\" loop=\"false\"><track property=\"rotation\">"
              "<key time=\"0\" value=\"0\"/><key time=\"1\" value=\"10\"/></track></clip>");
    WriteFile(folder / "animations/crate.graph.xml",
              "<animator><layer name=\"Base\" default=\"rest\"><state name=\"rest\"/>"
              "<state name=\"rattle\" clip=\"animations/crate.clip.xml\"/></layer></animator>");
    struct Case {
        bool animated;
        float speed;  // the clip's length over the state's 2 s
    } cases[] = {{true, 0.5f}, {false, 1.f}};
    for (const Case& c : cases) {
        // The increment of 3 exactly fills the shelf from 1 to 4, so a single restock step is
        // enough to see the result.
        auto [crate, shelf] = CrateAndShelf(1, 4, 3);
        SlotItem& product = AddSlot(crate->GetObject(), "bread");
        auto* animator = crate->GetObject().AddComponent<Animator>();
        animator->SetGraphPath("animations/crate.graph.xml");
        // In the other case the component exists but the crate does not know of it, so its speed
        // must stay at 1.
        if (c.animated)
            crate->animator = animator;
        crate->animations.push_back({"StateRestockerCounting", "rattle"});
        // Cleared on each pass, so that the check below sees only what this crate logs.
        log.lines.clear();

        crate->OnActionFire(nullptr);  // the heroine's work fires at the waiting crate
        EXPECT_EQ(crate->ActiveStateName(), "crateCount");
        Frame(0.01);
        EXPECT_FALSE(product.spriteRenderer->IsEnabled());
        EXPECT_FLOAT_EQ(animator->Speed(), c.speed);
        // The playing state is compared only when the crate has its animator. Without one, the
        // listed animation must leave a line in the log instead.
        EXPECT_EQ(c.animated ? std::string(animator->CurrentStateName()) : "rattle", "rattle");
        EXPECT_EQ(log.lines.empty(), c.animated);
        // At 1.91 s the 2 s of counting are not over, so nothing has been sent. The next 0.9 s
        // cover the timeout, the restock step and the arrival of the units.
        Run(1.9);
        EXPECT_EQ(crate->ActiveStateName(), "crateCount");
        EXPECT_EQ(shelf->stockerCount(), 1);
        Run(0.9);
        // Counted, restocked and waiting again; the firing at the end did not start it over.
        EXPECT_EQ(crate->ActiveStateName(), "crateWait") << c.animated;
        EXPECT_TRUE(product.spriteRenderer->IsEnabled());
        EXPECT_EQ(shelf->stockerCount(), 4);
        world.DestroyNow(crate->GetObject());
        world.DestroyNow(shelf->GetObject());
    }
}

class RestockManyTest : public RestockTest {
protected:
    // Shares its name with the timed Run of the base class, which it would otherwise hide. The
    // using declaration below keeps both callable, told apart by their arguments.
    ActionRestockMany& Run(Object& heroine, Usable& crate) {
        auto* action = heroine.AddComponent<ActionRestockMany>();
        action->targetUsable = &crate;
        action->aData.id = "controllableRestockMany";
        action->aData.duration = "1.5";
        action->Fire();
        return *action;
    }
    using RestockTest::Run;
};

TEST_F(RestockManyTest, TheTargetFillsOneUnitPerBeatAfterTheWork) {
    Object& heroine = Worker();
    auto [crate, shelf] = CrateAndShelf(6, 10);
    ActionRestockMany& action = Run(heroine, *crate);
    EXPECT_EQ(shelf->stockerCount(), 7);  // the icon of the start
    action.OnComplete();
    // Waits add up from the end of the work. The first beat comes at once (8), the count is still
    // 8 at 1.45 s, and the beat at 1.5 s makes it 9. By 3.05 s it is 10, where it stays.
    struct Beat {
        double after;
        int count;
    } beats[] = {{0.05, 8}, {1.4, 8}, {0.1, 9}, {1.5, 10}, {3.0, 10}};
    for (const Beat& beat : beats) {
        Run(beat.after);
        EXPECT_EQ(shelf->stockerCount(), beat.count) << beat.after;
    }
}

TEST_F(RestockManyTest, ParticlesReplaceTheIconsAndStopAfterTheLastStep) {
    Object& heroine = Worker();
    auto [crate, shelf] = CrateAndShelf(6, 10, 3);
    // The particle system is a child of the crate and must be there before the action fires.
    auto* particles = world.CreateObject("Dust", &crate->GetObject()).AddComponent<ParticleSystem>();
    ActionRestockMany& action = Run(heroine, *crate);
    // No icon is sent when there are particles, so the count is still 6, where the test above
    // already had one unit more.
    EXPECT_EQ(shelf->stockerCount(), 6);
    EXPECT_TRUE(particles->IsPlaying());
    action.OnComplete();  // four beats of three units, capped at ten
    Run(0.05);
    EXPECT_EQ(shelf->stockerCount(), 9);
    Run(1.5);
    EXPECT_EQ(shelf->stockerCount(), 10);
    // The shelf is full after the second beat, yet the particles go on, since the remaining beats
    // still run.
    EXPECT_TRUE(particles->IsPlaying());
    // Beats fall at 0, 1.5, 3.0 and 4.5 s. This run ends at 4.85 s, just after the last one.
    Run(3.0 + 0.3);
    EXPECT_FALSE(particles->IsPlaying());
}

TEST_F(RestockManyTest, AFullTargetRefusesAndDropsTheOtherRequestsForTheCrate) {
    Object& heroine = Worker();
    auto [crate, shelf] = CrateAndShelf(10, 10);
    Usable& other = PlainStation("Other", "Shelf", "tea");
    Spot(other);
    // Requests for the crate stand on both sides of the one for the other station, so the test
    // shows that they are dropped by target and not by position.
    Queue(heroine, *crate, "controllableHold");
    Queue(heroine, other, "controllableHold");
    Queue(heroine, *crate, "controllableHold");
    ActionRestockMany& action = Run(heroine, *crate);
    // The refusal is already visible once the action has fired, before it completes.
    EXPECT_EQ(action.aData.emot, "no_no");
    action.OnComplete();
    // The head was this run's; what is left is the request for the other station.
    ASSERT_EQ(heroine.GetComponent<Controllable>()->ActionChain().size(), 1u);
    EXPECT_EQ(heroine.GetComponent<Controllable>()->ActionChain()[0].targetUsable.Get(), &other);
    EXPECT_EQ(shelf->stockerCount(), 10);
}

}  // namespace
}  // namespace nk::testing
