/*
 * Tests handing carried items to a customer who ordered them. Setup seats a customer with an order
 * at a counter and loads the heroine's inventory; Deliver fires one delivery, runs past its end
 * and gathers what it did into a Result. Since a finished order is destroyed, the fixture watches
 * it through a Ref and reads the delivery's own data inside its completion event. Setup must come
 * before Deliver, and calling Deliver again continues the same order.
 */
#include "ServiceFixture.h"

namespace nk::testing {
namespace {

class DeliveryTest : public ServiceWorld {
protected:
    /// A customer ordering `order` at a counter and the heroine carrying `carried`.
    void Setup(const std::string& order, const std::vector<std::string>& carried,
               const std::string& name = "Counter") {
        counter = &AddStation(name, "CounterQueue");
        // The counter's name is part of the customer's, so repeated setups in one world give
        // distinct customers.
        Character& gus = Seat("Gus" + name, *counter);
        customerOrder = &Fired<ActionRequireItem>(gus.GetObject(), Data("actionOrder", "30", order, "x"));
        orderRef = customerOrder;
        nelka = &Heroine(carried);
    }

    /// One delivery, run until it is done. The action's fields and tables are read while
    /// the frame that completed it still runs.
    struct Result {
        std::string emot;
        std::vector<std::string> owed;
        bool served = false;
        EventTable completion;
        int delivered = 0;
    };
    Result Deliver() {
        Result result;
        auto& delivery = Fired<ActionDeliverItem>(*nelka, Data("controllableDeliverItem", "0.2"), counter);
        // Read right after firing, because a refusal already shows in the emotion at the start.
        result.emot = delivery.aData.emot;
        auto id =
            Action::OnActionCompleteEv.Subscribe(&delivery, [&](Component* sender, const EventTable& table) {
                // The event is shared by all actions, so other senders are ignored. The lambda
                // writes to locals by reference, which is why it is unsubscribed before returning.
                if (sender == &delivery) {
                    result.completion = table;
                    result.delivered = delivery.deliveredItemsCount;
                    // The order may already be gone when its last unit is handed over; owed then
                    // stays empty.
                    if (ActionRequireItem* order = orderRef.Get())
                        result.owed = order->RecentRequireItemList();
                }
            });
        Run(0.5);
        Action::OnActionCompleteEv.Unsubscribe(id);
        // The Ref is empty once the order has been completed and destroyed.
        result.served = !orderRef;
        return result;
    }

    Usable* counter = nullptr;
    ActionRequireItem* customerOrder = nullptr;
    Ref<ActionRequireItem> orderRef;
    Object* nelka = nullptr;
};

TEST_F(DeliveryTest, HandsOverWhatIsOwedAndScoresTheOrderThatCompletes) {
    struct Case {
        std::string order;
        std::vector<std::string> carried;
        std::vector<std::string> owedAfter;
        std::vector<std::string> carriedAfter;
        bool served;
        bool full;
        int score;  // full order 11 for several units at once, quick 7 for any completion
    };
    // One cola meets only one of two owed colas and scores nothing. Completing "cola pie" in one
    // go gives 11 + 7 = 18 and leaves the unneeded tea in hand. A single cola counts as full but
    // earns only the 7, as the bonus needs several units.
    const std::vector<Case> cases = {
        {"cola pie", {"cola"}, {"pie"}, {}, false, false, 0},
        {"cola pie", {"pie", "cola", "tea"}, {}, {"tea"}, true, true, 18},
        {"cola", {"cola"}, {}, {}, true, true, 7},
        {"cola cola pie", {"cola"}, {"cola", "pie"}, {}, false, false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // The level is shared by the cases, so the score starts from zero each time.
        level->SetScore(0);
        Setup(c.order, c.carried, "Counter" + std::to_string(n++));
        Result result = Deliver();
        EXPECT_EQ(result.served, c.served);
        if (!c.served) {
            EXPECT_EQ(result.owed, c.owedAfter);
        }
        EXPECT_EQ(nelka->GetComponent<Inventory>()->items, c.carriedAfter);
        EXPECT_EQ(result.completion.Bool("_isFull"), c.full);
        EXPECT_EQ(level->Score(), c.score);
    }
}

TEST_F(DeliveryTest, ALateLastUnitCompletesTheOrderWithoutTheFullOrderBonus) {
    Setup("cola pie", {"cola"});
    Deliver();
    nelka->GetComponent<Inventory>()->items = {"pie"};
    // The second delivery completes the order with one unit, so it is quick but not full: 0 for
    // the first part and 7 now.
    Result last = Deliver();
    EXPECT_TRUE(last.served);
    EXPECT_FALSE(last.completion.Bool("_isFull"));
    EXPECT_TRUE(last.completion.Bool("_isQuick"));
    EXPECT_EQ(level->Score(), 7);
}

TEST_F(DeliveryTest, CarryingNothingOwedIsRefusedAndReportsNoFlags) {
    Setup("cola", {"tea"});
    Result result = Deliver();
    EXPECT_EQ(result.emot, "no_no");
    EXPECT_FALSE(result.served);
    // A refused delivery still completes, but its table lacks the flag altogether, which differs
    // from a partial delivery, where it is false.
    EXPECT_FALSE(result.completion.Has("_isFull"));
    EXPECT_EQ(nelka->GetComponent<Inventory>()->items, (std::vector<std::string>{"tea"}));
}

}  // namespace
}  // namespace nk::testing
