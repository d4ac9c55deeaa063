/*
 * Checks how a side objective's text and flags steer customers who order quest items, wait on a
 * timer or deliver a package. The first test calls the clause parser directly; the others start
 * actions on customers in a small world, let frames pass and then read the action, the score or
 * the heroine's chain. Where a test loops over cases in one world, shared state such as the score
 * or the objective's flags is set anew in the round. Actions that may end themselves are watched
 * through Ref, which turns false once its object is gone.
 */
#include "ObjectiveActionsFixture.h"

#include <set>

namespace nk::testing {
namespace {

TEST(ObjectiveClauses, TheFirstClauseWithTheKeywordGivesItsWords) {
    struct Case {
        std::string param;
        std::string keyword;
        bool drop;
        std::vector<std::string> words;
    };
    // With drop set the keyword itself is left out of the result, otherwise it stays as the first
    // word. The third row shows that blanks around commas and between words do not count, and that
    // the second "disable" clause is ignored. A missing clause gives an empty list.
    const std::vector<Case> cases = {
        {"emot happy angry, nodes A none B", "emot", false, {"emot", "happy", "angry"}},
        {"emot happy angry, nodes A none B", "nodes", true, {"A", "none", "B"}},
        {"x,  disable  sofa none lamp ,disable other", "disable", true, {"sofa", "none", "lamp"}},
        {"emot happy", "nodes", true, {}},
        {"", "emot", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectiveSupport::ClauseWords(c.param, c.keyword, c.drop), c.words) << c.param;

    // The word "none" holds a place in the list without giving a value, so index 1 yields nothing
    // while index 2 still reaches "B". Index 3 is past the end and yields nothing as well.
    const std::vector<std::string> listed = {"A", "none", "B"};
    EXPECT_EQ(ObjectiveSupport::Pick(listed, 0), "A");
    EXPECT_EQ(ObjectiveSupport::Pick(listed, 1), std::nullopt);
    EXPECT_EQ(ObjectiveSupport::Pick(listed, 2), "B");
    EXPECT_EQ(ObjectiveSupport::Pick(listed, 3), std::nullopt);
}

class QuestTest : public ObjectiveActionsWorld {};

TEST_F(QuestTest, OrdersOnlyItemsStillHiddenOrCarriedAndLeavesWhenNoneIs) {
    StatePickOnce& candles = QuestItem("candles");
    StatePickOnce& ribbon = QuestItem("ribbon");
    StatePickOnce& card = QuestItem("card");
    Object& nelka = Heroine({"ribbon", "card"});
    ribbon.PickItem();  // carried: its station is gone, the item is on her tray
    card.PickItem();
    nelka.GetComponent<Inventory>()->items = {"ribbon"};  // the card was handed over
    // Guards the setup: the card must be both off its station and off the tray, otherwise its
    // absence from the candidates would prove nothing.
    ASSERT_FALSE(card.GetObject().IsActive());
    EXPECT_EQ(ActionRequireQuestItem::Candidates(world), (std::vector<StatePickOnce*>{&candles, &ribbon}));

    // Collects what twelve guests order. A set drops repeats and order, so the comparison below
    // asks that both candidates turn up at least once and that the card does not.
    std::set<std::string> ordered;
    for (int i = 0; i < 12; ++i) {
        Character& guest = Seat("Guest" + std::to_string(i), AddStation("Table" + std::to_string(i)));
        auto& order =
            Fired<ActionRequireQuestItem>(guest.GetObject(), Data("actionOrderQuest", "30", "", "x"));
        ASSERT_EQ(order.OriginalRequireItemList().size(), 1u);
        EXPECT_EQ(order.RecentRequireItemList(), order.OriginalRequireItemList());
        EXPECT_TRUE(order.IsActionFired());
        ordered.insert(order.OriginalRequireItemList()[0]);
    }
    EXPECT_EQ(ordered, (std::set<std::string>{"candles", "ribbon"}));

    // With every item handed over, the next guest orders nothing and walks out.
    candles.GetObject().SetActive(false);
    nelka.GetComponent<Inventory>()->items.clear();
    Character& late = Seat("Late", AddStation("LateTable"));
    // Held by Ref because this order removes itself within the next two frames; a plain reference
    // would dangle by the time it is tested again.
    Ref<ActionRequireQuestItem> order(
        &Fired<ActionRequireQuestItem>(late.GetObject(), Data("actionOrderQuest", "30", "", "x")));
    EXPECT_TRUE(order->forceLeave);
    EXPECT_FALSE(order->IsActionFired());
    Frame();
    Frame();
    EXPECT_FALSE(order);
    ASSERT_NE(late.GetComponent<ActionDestroy>(), nullptr);
    EXPECT_EQ(late.GetComponent<ActionDestroy>()->aData.target, "Exit");
}

TEST_F(QuestTest, ADeliveredQuestItemScoresTheQuestBonusOnTopOfAnOrdersPoints) {
    QuestItem("candles");
    struct Case {
        bool quest;
        int score;
    };
    for (const Case& c : std::vector<Case>{{false, kQuickBonus}, {true, kQuickBonus + kQuestBonus}}) {
        // The level outlives the round, so without the reset the second case would also count the
        // points of the first.
        level->SetScore(0);
        const std::string name = c.quest ? "QuestCounter" : "Counter";
        Usable& counter = Spot(name);
        Character& guest = Seat("Guest" + name, counter);
        ActionData data = Data("actionOrder", "30", "candles", "x");
        // The cast gives both branches of the conditional the type Action*, so one Ref can watch
        // either kind of order.
        Ref<Action> order(c.quest
                              ? static_cast<Action*>(&Fired<ActionRequireQuestItem>(guest.GetObject(), data))
                              : &Fired<ActionRequireItem>(guest.GetObject(), data));
        Object& nelka = HeroineAt(counter, {"candles"});
        nelka.GetComponent<Controllable>()->AddtoChain(&counter, Row("controllableDeliverItem"));
        Run(1);
        EXPECT_FALSE(order) << "quest " << c.quest;
        EXPECT_EQ(level->Score(), c.score) << "quest " << c.quest;
        world.DestroyNow(nelka);
    }
}

TEST_F(QuestTest, ObjectiveClausesSetTheOrdersTargetByEarlierWaitsAndThePosesOfBoth) {
    objective->sideObjectiveInfo.param = "emot happy sulky, nodes TableA none TableB";
    struct Case {
        int earlierWaits;  // < 0: a fresh customer without a holder
        std::string target;
    };
    // The number of earlier waits is the index into the nodes clause: 0 gives TableA, 1 meets
    // "none" and keeps the order's own OrderQueue, 2 gives TableB, 3 is past the end and keeps
    // OrderQueue again. A customer without a holder counts as 0 and has one after Init.
    const std::vector<Case> cases = {
        {-1, "TableA"}, {0, "TableA"}, {1, "OrderQueue"}, {2, "TableB"}, {3, "OrderQueue"}};
    int n = 0;
    for (const Case& c : cases) {
        Character& guest = AddCustomer("Guest" + std::to_string(n++));
        if (c.earlierWaits >= 0)
            guest.GetObject().AddComponent<SideObjectiveInfoHolder>()->timesServed = c.earlierWaits;
        ActionData data = Data("actionOrderQuest", "30");
        data.target = "OrderQueue";
        data.emot = "order";
        // Init is called without firing the order, so the checks see the data exactly as Init
        // rewrote it. The first pose of the clause, "happy", replaces the "order" pose given here.
        auto* order = guest.GetObject().AddComponent<ActionRequireQuestItem>();
        order->Init(data);
        EXPECT_EQ(order->aData.target, c.target) << "earlier waits " << c.earlierWaits;
        EXPECT_EQ(order->aData.emot, "happy");
        EXPECT_NE(guest.GetComponent<SideObjectiveInfoHolder>(), nullptr);
    }

    // A timed wait takes the clause's second pose only; with one pose it keeps its own.
    for (const auto& [param, emot] : std::vector<std::pair<std::string, std::string>>{
             {"emot happy sulky", "sulky"}, {"emot happy", "wait"}}) {
        objective->sideObjectiveInfo.param = param;
        Character& guest = AddCustomer("Waiter" + std::to_string(n++));
        ActionData data = Data("actionWait", "30");
        data.emot = "wait";
        auto* wait = guest.GetObject().AddComponent<ActionDisableItemTimeout>();
        wait->Init(data);
        EXPECT_EQ(wait->aData.emot, emot) << param;
    }
}

TEST_F(QuestTest, AWaitingQuestCustomerOrWaitFailsAnUnfinishedObjectiveAtTheDaysEnd) {
    QuestItem("candles");
    struct Case {
        bool timedWait;
        bool completed;
        bool failed;
    };
    const std::vector<Case> cases = {
        {false, false, true}, {false, true, false}, {true, false, true}, {true, true, false}};
    int n = 0;
    for (const Case& c : cases) {
        // Both flags are set afresh, so whatever the previous round's day end did to the objective
        // cannot decide this one.
        objective->isActive = true;
        objective->sideObjectiveInfo.sideObjectiveCompleted = c.completed;
        Character& guest = Seat("Guest" + std::to_string(n), AddStation("Table" + std::to_string(n)));
        ++n;
        Ref<Action> action(c.timedWait ? static_cast<Action*>(&Fired<ActionDisableItemTimeout>(
                                             guest.GetObject(), Data("actionWait", "300")))
                                       : &Fired<ActionRequireQuestItem>(
                                             guest.GetObject(), Data("actionOrderQuest", "300", "", "x")));
        Frame();
        TMLevel::OnDayEnd.Raise();
        EXPECT_EQ(Failed(), c.failed) << "timed wait " << c.timedWait << ", completed " << c.completed;
        // A guest left waiting would hear the next round's day end too, and could cause the
        // failure that is expected of the new action.
        world.DestroyNow(guest.GetObject());
        Frame();
    }
    // Gone customers no longer hear the day end.
    objective->isActive = true;
    objective->sideObjectiveInfo.sideObjectiveCompleted = false;
    TMLevel::OnDayEnd.Raise();
    EXPECT_TRUE(objective->isActive);
}

class PackageTest : public ObjectiveActionsWorld {};

TEST_F(PackageTest, TheHeroinesCollectionServesTheCourierAndHerChainRunsOn) {
    enum class Case { Clicked, TimedOut, StationGone };
    // TimedOut and StationGone both let the five seconds lapse; they differ in whether the station
    // still stands when the heroine's pick finishes.
    for (Case c : {Case::Clicked, Case::TimedOut, Case::StationGone}) {
        const std::string tag = std::to_string(int(c));
        Usable& spot = Spot("CourierSpot" + tag, "CourierSpot");
        // The StationGone round destroys the spot halfway, so the cleanup at the end asks this Ref
        // whether there is still something to destroy.
        Ref<Usable> spotRef(&spot);
        Character& courier = Seat("Courier" + tag, spot);
        Ref<ActionDeliverPackage> wait(
            &Fired<ActionDeliverPackage>(courier.GetObject(), Data("actionCourierWait", "5")));
        int served = 0;
        // Counts service events sent by this very wait: the comparison yields 0 or 1, so an event
        // from another sender adds nothing.
        auto id = Action::OnActionServiceEv.Subscribe(
            &courier, [&](Component* sender, const EventTable&) { served += sender == wait.Get(); });
        if (c == Case::Clicked)
            wait->OnPointerUp(PointerEvent{});
        Run(6);
        EXPECT_EQ(bool(wait), c == Case::Clicked) << "a click holds the courier past his time";

        Object& nelka = HeroineAt(spot);
        auto* chain = nelka.GetComponent<Controllable>();
        chain->AddtoChain(&spot, Row("controllablePickPackage"));
        chain->AddtoChain(&spot, Row("controllablePickPackage"));  // a second click on the courier
        Frame();
        // The first pick has put its leave step directly behind itself, ahead of the repeated pick
        // that was already queued.
        EXPECT_EQ(ChainIds(nelka),
                  (std::vector<std::string>{"controllablePickPackage", "controllableLeavePackage",
                                            "controllablePickPackage"}));
        if (c == Case::StationGone)
            world.DestroyNow(spot.GetObject());
        Run(0.6);
        EXPECT_EQ(served, c == Case::Clicked ? 1 : 0);
        EXPECT_FALSE(wait);
        EXPECT_EQ(ChainIds(nelka), (std::vector<std::string>{"controllableLeavePackage"}))
            << "the repeated pick is dropped, the leave follows";
        Run(1);
        EXPECT_TRUE(chain->IsEmpty());
        // The handler refers to served and wait, which are locals of this round, so it has to be
        // unsubscribed before they go out of scope.
        Action::OnActionServiceEv.Unsubscribe(id);
        world.DestroyNow(nelka);
        if (Usable* alive = spotRef.Get())
            world.DestroyNow(alive->GetObject());
        Frame();
    }
}

TEST_F(PackageTest, ACourierArrivingAfterTheObjectiveIsCompletedGoesAway) {
    for (bool completed : {false, true}) {
        objective->sideObjectiveInfo.sideObjectiveCompleted = completed;
        Ref<Object> courier(&AddCustomer(completed ? "Late" : "OnTime").GetObject());
        // No data is given and nothing is fired here: the objective's completed flag alone makes
        // the difference, and one frame is enough for the late courier to disappear.
        courier->AddComponent<ActionDeliverPackage>();
        Frame();
        EXPECT_EQ(bool(courier), !completed);
    }
}

}  // namespace
}  // namespace nk::testing
