/*
 * Checks how a stock counts up and down, which reports it sends and what a pick yields. The
 * fixture collects the reports of a static event for the length of one test, and a helper builds
 * stocks with a given count, capacity and step. Each test then compares return values, counts and
 * collected reports.
 */
#include "game/actors/stations/StationFixture.h"

namespace nk::testing {
namespace {

class StockerTest : public StationWorld {
protected:
    struct Report {
        int id, current, max;
    };

    StockerTest() {
        // The handler captures this fixture, so it must not outlive it; the destructor's clear
        // ends the subscription.
        Stocker::OnStockerEv.Subscribe(nullptr, [this](Stocker*, int id, int current, int max) {
            reports.push_back({id, current, max});
        });
    }
    ~StockerTest() override { Stocker::OnStockerEv.Clear(); }

    // Setting the count here sends no report: the refused takes in the table expect zero reports
    // although the stock is built after the list was cleared.
    Stocker& Stock(int count, int max, int increment = 1) {
        Object& object = world.CreateObject("Stock");
        auto* stocker = object.AddComponent<Stocker>();
        stocker->maxItemsAmount = max;
        stocker->incrementVal = increment;
        stocker->stockerCount(count);
        return *stocker;
    }

    std::vector<Report> reports;
};

TEST_F(StockerTest, CountsMoveWithinCapacityAndReportEveryChange) {
    enum class Op { Step, One, TakeOne, TakeThree };
    struct Case {
        int count, max, increment;
        Op op;
        bool result;
        int after;
        size_t events;
    } cases[] = {
        {4, 6, 3, Op::Step, true, 6, 1},  // a step is cut at the capacity
        {4, 6, 3, Op::One, true, 5, 1},
        {6, 6, 1, Op::One, true, 6, 1},       // a full stock stays full and still reports
        {8, 6, 1, Op::One, true, 6, 1},       // above capacity is brought down
        {0, 6, 1, Op::TakeOne, false, 0, 0},  // nothing to take: no change, no report
        {2, 6, 1, Op::TakeThree, false, 2, 0},
        {3, 6, 1, Op::TakeThree, true, 0, 1},
    };
    for (const Case& c : cases) {
        reports.clear();
        Stocker& stock = Stock(c.count, c.max, c.increment);
        // IncrementVal(false) adds the stock's own step, 4 + 3 = 7 cut to 6, while
        // IncrementVal(true) adds one whatever the step, 4 + 1 = 5. A take is all or nothing:
        // three out of two is refused and the two stay.
        bool result = c.op == Op::Step      ? stock.IncrementVal(false)
                      : c.op == Op::One     ? stock.IncrementVal(true)
                      : c.op == Op::TakeOne ? stock.DecrementVal(1)
                                            : stock.DecrementVal(3);
        EXPECT_EQ(result, c.result) << c.count << "/" << c.max;
        EXPECT_EQ(stock.stockerCount(), c.after) << c.count << "/" << c.max;
        ASSERT_EQ(reports.size(), c.events) << c.count << "/" << c.max;
        if (c.events == 1) {
            EXPECT_EQ(reports[0].current, c.after);
        }
    }
}

TEST_F(StockerTest, PickYieldsTheStationItemAndARestockerNeverRunsDry) {
    Stocker& stock = Stock(2, 5);
    Object& place = world.CreateObject("Place", &stock.GetObject());
    stock.stockerItems.emplace_back(place.AddComponent<SlotItem>());
    stock.stockerItems[0]->itemId = "donut";

    EXPECT_EQ(stock.TryPickItem(), "donut");
    EXPECT_EQ(stock.stockerCount(), 1);
    EXPECT_EQ(reports.size(), 2u);  // the take, then the pick's own report

    // An item on the stock's own object wins over the list, which still holds the donut.
    stock.GetObject().AddComponent<SlotItem>()->itemId = "bagel";
    EXPECT_EQ(stock.TryPickItem(), "bagel");
    EXPECT_EQ(stock.TryPickItem(), "");
    EXPECT_EQ(stock.stockerCount(), 0);

    Stocker& shelf = Stock(0, 4);
    Stocker& source = Stock(0, 0);
    // With a target set, takes succeed at count 0 and capacity 0, and the count stays 0.
    source.targetStocker = &shelf;
    source.stockerItems = stock.stockerItems;
    reports.clear();
    EXPECT_TRUE(source.DecrementVal(1));
    EXPECT_EQ(source.TryPickItem(), "donut");
    EXPECT_EQ(source.stockerCount(), 0);
    ASSERT_EQ(reports.size(), 1u);  // the restocker reports its target's counts
    EXPECT_EQ(reports[0].id, shelf.GetObject().InstanceId());
    EXPECT_EQ(reports[0].max, 4);
}

TEST_F(StockerTest, SelfRestockGivesOneStepPerPeriodEvenAfterALongFrame) {
    Stocker& stock = Stock(0, 10, 2);
    stock.duration = 2;
    // Eight frames of 0.25 s add up to 2 without rounding, so the test hits the limit itself.
    Run(2.0, 0.25);  // exactly 2 s gathered: not yet more than the period
    EXPECT_EQ(stock.stockerCount(), 0);
    Frame(0.1);
    EXPECT_EQ(stock.stockerCount(), 2);

    stock.duration = 0.1f;
    // Catching up would give 2 + 3 * 2 = 8, still under the capacity of 10, so the expected 4
    // shows that a single step was given.
    Frame(0.3);  // three periods in one frame: the excess is dropped
    EXPECT_EQ(stock.stockerCount(), 4);
}

}  // namespace
}  // namespace nk::testing
