/*
 * Runs the scripted tutorial against small workbooks and stations that the tests build themselves.
 * Messages are requested one at a time and played by number, each after its delay. When an order
 * or payment action fires, the tutorial takes on a resolver that opens one station after another
 * as the player queues work there, and asks for further messages on the way. The last tests check
 * what the tutorial leaves behind when it ends or is replaced. Static references and events are
 * shared between tests, so they have to be reset.
 */
#include "game/level/tutorial/TutorialFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk::testing {
namespace {

class ScriptedTutorialTest : public TutorialWorld {
protected:
    /// Requests one message, lets it show, and names who spoke it ("-" for nobody).
    std::string NextSpeaker(Tutorial& tutorial, const std::vector<std::string>& actors) {
        // The two frames give a step without delay time to run and its speech time to start. The
        // speech is then destroyed, or the next request would find it again and name the wrong
        // speaker.
        tutorial.PlayNextMessage();
        Frame();
        Frame();
        for (const std::string& actor : actors) {
            if (!SpeechOn(actor).empty()) {
                world.DestroyNow(*world.FindByName(actor)->GetComponent<Action>());
                return actor;
            }
        }
        return "-";
    }
};

TEST_F(ScriptedTutorialTest, MessagesPlayByNumberAndAGapStopsThem) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;  // id, actor, text, delay
        std::vector<std::string> spoken;             // one entry per request
        int nextAfter;
        bool gapError;
    };
    // The counter moves only when a numbered row is found. In the first case three rows bring it
    // to 3 and the fourth request leaves it there; in the last, number 0 is missing, so it stays
    // at 0 although rows 1 and 2 exist.
    const std::vector<Case> cases = {
        {"row order does not matter",
         {{"2", "Cleo", "c", "0"}, {"0", "Abe", "a", "0"}, {"1", "Bo", "b", "0"}},
         {"Abe", "Bo", "Cleo", "-"},
         3,
         false},
        {"an empty actor uses its number silently",
         {{"0", "Abe", "a", "0"}, {"1", "", "b", "0"}, {"2", "Cleo", "c", "0"}},
         {"Abe", "-", "Cleo"},
         3,
         false},
        {"a table without 0 plays nothing",
         {{"1", "Abe", "a", "0"}, {"2", "Bo", "b", "0"}},
         {"-", "-"},
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log runs through all cases, so an error left from one of them would count for the
        // next.
        log.lines.clear();
        for (const char* actor : {"Abe", "Bo", "Cleo"})
            if (!world.FindByName(actor))
                world.CreateObject(actor);
        // The index comes from the address of `c`, so `c` must stay a reference into `cases`. The
        // books are then "case0", "case1" and "case2", and no case reads a table cached for
        // another.
        WriteMessages(c.rows, "case" + std::to_string(&c - cases.data()));
        Tutorial& tutorial = Start();
        std::vector<std::string> spoken;
        for (size_t i = 0; i < c.spoken.size(); ++i)
            spoken.push_back(NextSpeaker(tutorial, {"Abe", "Bo", "Cleo"}));
        EXPECT_EQ(spoken, c.spoken);
        EXPECT_EQ(tutorial.NextMessage(), c.nextAfter);
        EXPECT_EQ(log.Has({"no message numbered 0"}), c.gapError);
        // The frame carries out the destruction, so the next case starts without this tutorial.
        world.Destroy(tutorial.GetObject());
        Frame();
    }
}

TEST_F(ScriptedTutorialTest, StepsWaitTheirDelayOneRequestAFrameAndNeverPastTheEnd) {
    world.CreateObject("Abe");
    WriteMessages({{"0", "Abe", "hello", "1"}});
    Tutorial& tutorial = Start();

    // Two steps end up waiting, one from each frame. After 0.5 of the delay of 1 nothing is said.
    // By 1.5 both are due: the first plays message 0, and the second finds the table at its end,
    // leaving the counter at 1 and the log free of errors.
    tutorial.PlayNextMessage();
    tutorial.PlayNextMessage();  // the same frame: ignored
    Frame();
    tutorial.PlayNextMessage();  // a second step now waits beside the first
    Run(0.5);
    EXPECT_EQ(SpeechOn("Abe"), "");
    Run(1);
    EXPECT_EQ(SpeechOn("Abe"), "hello");
    EXPECT_EQ(tutorial.NextMessage(), 1);
    EXPECT_FALSE(log.Has({"Tutorial"}));
}

TEST_F(ScriptedTutorialTest, OrderLeadsThroughEachPartThenToTheCustomer) {
    Usable& bun = Offering("BunBox", "bun");
    Usable& sausage = Offering("Grill", "sausage");
    Usable& cola = Offering("Fridge", "cola");
    Usable& counter = AddStation("Counter");
    const std::vector<Usable*> stations{&bun, &sausage, &cola, &counter};
    Character& customer = Seat("Guest", counter);
    WriteMessages({{"0", "", "", "0"}, {"1", "", "", "0"}, {"2", "", "", "0"}, {"3", "", "", "0"}});
    Tutorial& tutorial = Start();
    // Starting the tutorial blocks all four stations; from here on they open one by one.
    EXPECT_TRUE(OpenOf(stations).empty());

    auto* order = customer.GetObject().AddComponent<ActionRequireItem>();
    // The compound is split at the underscore, so the stations open in the order bun, sausage,
    // cola, and then the customer's counter.
    order->recentRequireItemList = {"bun_sausage", "cola"};
    tutorial.OnActionFire(static_cast<Action&>(*order));
    EXPECT_FALSE(level->IsTimelineOn());

    struct Click {
        Usable* at;
        std::vector<std::string> openAfter;
        bool timelineOn;
    };
    // The first entry only lets a frame pass, which shows that time alone does not move the order
    // on. In the second, the Fridge is a station of this order, but its turn has not come. The
    // last click, at the counter, closes everything and starts the timeline again.
    const std::vector<Click> clicks = {
        {nullptr, {"BunBox"}, false}, {&cola, {"BunBox"}, false},  // not the open station: nothing moves
        {&bun, {"Grill"}, false},     {&sausage, {"Fridge"}, false},
        {&cola, {"Counter"}, false},  {&counter, {}, true},
    };
    for (size_t i = 0; i < clicks.size(); ++i) {
        SCOPED_TRACE(i);
        if (clicks[i].at)
            Queue(*clicks[i].at);
        Frame();
        EXPECT_EQ(OpenOf(stations), clicks[i].openAfter);
        EXPECT_EQ(level->IsTimelineOn(), clicks[i].timelineOn);
    }
    // A resolver that has ended must also stop listening, or later clicks would still reach it.
    EXPECT_TRUE(tutorial.CurrentResolver()->HasEnded());
    EXPECT_FALSE(tutorial.CurrentResolver()->IsSubscribed());
    Frame();
    // Creation, the step to the customer and the last click each asked for a message.
    EXPECT_EQ(tutorial.NextMessage(), 3);
}

TEST_F(ScriptedTutorialTest, AnEmptyOrderGoesStraightToTheCustomerAndAdvancesOneMessage) {
    Usable& counter = AddStation("Counter");
    Character& customer = Seat("Guest", counter);
    WriteMessages({{"0", "", "", "0"}, {"1", "", "", "0"}, {"2", "", "", "0"}});
    Tutorial& tutorial = Start();

    // The item list stays empty, so there is no station to visit first.
    auto* order = customer.GetObject().AddComponent<ActionRequireItem>();
    tutorial.OnActionFire(static_cast<Action&>(*order));
    // Checked before a frame runs: the counter opens within OnActionFire() itself.
    EXPECT_FALSE(counter.isBlocked);
    Frame();
    // The resolver's creation and its step to the customer both ask for a message here, but in the
    // same frame, and a second request in one frame is ignored. The counter therefore reaches 1,
    // not 2.
    EXPECT_EQ(tutorial.NextMessage(), 1);
}

TEST_F(ScriptedTutorialTest, PaymentEndsAtTheRegisterOrMovesOnToADirtyTable) {
    struct Case {
        const char* name;
        bool dirty;
        // false: the register carries its payers' queue tag, and the payer waits at it
        bool tagged;
    };
    const Case cases[] = {
        {"clean tables", false, true},
        {"dirty table", true, true},
        {"register tagged for its queue", false, false},
    };
    for (const Case& c : cases) {
        const bool dirty = c.dirty;
        SCOPED_TRACE(c.name);
        // With the tag, the register can be found by it while the payer sits elsewhere, at
        // "PaySpot". Without it, the payer's own place has to lead to the register.
        Usable& cash = AddStation("Register", c.tagged ? Tutorial::kCashRegisterTag : "PayQueue");
        Usable& table = AddStation("Table");
        if (dirty)
            table.GetObject().AddComponent<StateTableRequireCleaning>();
        Usable& seat = AddStation("PaySpot");
        Character& customer = Seat("Payer", c.tagged ? seat : cash);
        // The rows are the same in each case, so it does no harm that the level caches the book
        // under its default name.
        WriteMessages({{"0", "", "", "0"}, {"1", "", "", "0"}, {"2", "", "", "0"}, {"3", "", "", "0"}});
        Tutorial& tutorial = Start();

        auto* pay = customer.GetObject().AddComponent<ActionSimple>();
        pay->aData.id = "actionPay";
        tutorial.OnActionFire(static_cast<Action&>(*pay));
        // Firing the payment opens the register and halts the timeline at once, without a frame in
        // between.
        EXPECT_FALSE(cash.isBlocked);
        EXPECT_FALSE(level->IsTimelineOn());
        Frame();

        Queue(table);  // not the register: ignored
        EXPECT_TRUE(table.isBlocked);
        Queue(cash);
        EXPECT_TRUE(cash.isBlocked);
        // With clean tables the click at the register ends the resolver, so the table stays
        // blocked and the timeline runs. A dirty table is opened instead, and the timeline waits
        // for the click there.
        EXPECT_EQ(!table.isBlocked, dirty);
        EXPECT_EQ(level->IsTimelineOn(), !dirty);
        Frame();
        // One message comes from the resolver's creation and one from the click at the register,
        // whichever way it goes on.
        EXPECT_EQ(tutorial.NextMessage(), 2);
        if (dirty) {
            Queue(table);
            EXPECT_TRUE(table.isBlocked);
            EXPECT_TRUE(level->IsTimelineOn());
        }
        EXPECT_TRUE(tutorial.CurrentResolver()->HasEnded());

        world.Destroy(tutorial.GetObject());
        // The next case adds stations under the same names, so the old ones have to be gone before
        // it looks for a register or a dirty table.
        for (Object* object :
             {&cash.GetObject(), &table.GetObject(), &seat.GetObject(), &customer.GetObject()})
            world.Destroy(*object);
        Frame();
        level->TimelinePlay();
    }
}

TEST_F(ScriptedTutorialTest, EndingUnblocksExactlyTheStationsItFoundAndLetsGoOfItsResolvers) {
    Usable& bun = Offering("BunBox", "bun");
    Usable& counter = AddStation("Counter");
    Usable& hidden = AddStation("Hidden");
    // Switched off before the start, so the tutorial does not find this station and must not touch
    // its block later.
    hidden.GetObject().SetActive(false);
    Character& customer = Seat("Guest", counter);
    // Begins as neither Gameplay nor Intro, so the change at the start and the one at the end are
    // both visible.
    level->currentTimelineType = TimelineType::Outro;
    int finished = 0;
    // The listener refers to a local variable and the event is static, so the Clear() at the end
    // of the test must stay.
    Tutorial::OnTutorialFinish.Subscribe(nullptr, [&finished] { ++finished; });
    // Taken before the tutorial exists, as the baseline to which the count must return once its
    // resolvers are released.
    const size_t chainListeners = Controllable::OnActionChainAddEv.ListenerCount();

    Tutorial& tutorial = Start();
    EXPECT_EQ(level->currentTimelineType, TimelineType::Gameplay);
    EXPECT_TRUE(TMLevel::IsTutorialRunning());
    hidden.isBlocked = true;  // blocked by someone else: stays so
    Usable& later = AddStation("Later");
    later.isBlocked = true;

    auto* order = customer.GetObject().AddComponent<ActionRequireItem>();
    // One open item keeps the resolver in the middle of its work, still subscribed, when the
    // tutorial is destroyed.
    order->recentRequireItemList = {"bun"};
    tutorial.OnActionFire(static_cast<Action&>(*order));
    EXPECT_GT(Controllable::OnActionChainAddEv.ListenerCount(), chainListeners);

    world.Destroy(tutorial.GetObject());
    Frame();
    EXPECT_FALSE(bun.isBlocked);
    EXPECT_FALSE(counter.isBlocked);
    EXPECT_TRUE(hidden.isBlocked);
    EXPECT_TRUE(later.isBlocked);
    EXPECT_EQ(level->currentTimelineType, TimelineType::Intro);
    EXPECT_FALSE(TMLevel::IsTutorialRunning());
    EXPECT_EQ(finished, 1);

    // The order's resolver had not ended; it must not block the station it held.
    EXPECT_EQ(Controllable::OnActionChainAddEv.ListenerCount(), chainListeners);
    // A click at the station the order was waiting for would move a live resolver on and block
    // that station again.
    Queue(bun);
    EXPECT_FALSE(bun.isBlocked);
    EXPECT_FALSE(counter.isBlocked);
    Tutorial::OnTutorialFinish.Clear();
}

TEST_F(ScriptedTutorialTest, ANewerTutorialReplacesTheOlderOne) {
    Usable& bun = Offering("BunBox", "bun");
    Tutorial* older = Tutorial::Init();
    Frame();
    Tutorial* newer = Tutorial::Init();
    Frame();
    // The second frame leaves time for the older tutorial to be destroyed and for its end to run.
    // After that `older` is good only for comparing addresses.
    Frame();
    EXPECT_EQ(Tutorial::Instance.Get(), newer);
    EXPECT_EQ(world.FindAll<Tutorial>().size(), 1u);
    EXPECT_NE(older, newer);
    // The older one's end left the newer one's blocking in place.
    EXPECT_TRUE(bun.isBlocked);
    // The end of the older tutorial must not clear the shared reference, which by now belongs to
    // the newer one.
    EXPECT_TRUE(TMLevel::IsTutorialRunning());
}

}  // namespace
}  // namespace nk::testing
