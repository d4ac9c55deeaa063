/*
 * Checks what picking at a station does to the tray, the stock and the station's state. A test
 * builds a heroine and a station, adds the action through Queue, and calls Fire and OnComplete
 * itself, so no walking or chain is involved. Fire decides on a refusal, shown by the "no_no"
 * pose, and OnComplete moves the goods. Both are called even after a refusal, to show that nothing
 * is taken then.
 */
#include "game/actors/stations/StationFixture.h"

#include "actors/stations/PickActions.h"
#include "actors/stations/TargetObject.h"
#include "actors/stations/UpgradeBonus.h"

namespace nk::testing {
namespace {

class PickActionsTest : public StationWorld {
protected:
    // Despite the name, nothing enters the heroine's Controllable chain: the action is just added
    // to her as a component. Its base duration is two seconds, which the duration test starts
    // from.
    template <typename T>
    T& Queue(Object& heroine, Usable& station) {
        auto* action = heroine.AddComponent<T>();
        action->targetUsable = &station;
        action->aData.id = "controllablePick";
        action->aData.duration = "2";
        return *action;
    }

    /// A stocker on the station whose item is the station's product.
    Stocker& AddStock(Object& object, int count, int max, int increment = 1) {
        auto* stocker = object.AddComponent<Stocker>();
        // An object without a Usable, or whose Usable has no slot, gets a stocker with an empty
        // item list.
        if (Usable* usable = object.GetComponent<Usable>(); usable && usable->GetUsableSlotItem())
            stocker->stockerItems.emplace_back(usable->GetUsableSlotItem());
        stocker->maxItemsAmount = max;
        stocker->incrementVal = increment;
        // The count is set last, once the items and the maximum are in place.
        stocker->stockerCount(count);
        return *stocker;
    }

    int Carried(Object& heroine) { return heroine.GetComponent<Inventory>()->Count(); }
};

TEST_F(PickActionsTest, APickTakesTheProductOnlyWhenItFitsAndIsShown) {
    struct Case {
        int carried;
        bool shown;
        int picks;  // the station consumes only a taken product
    } cases[] = {{0, true, 1}, {5, true, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        CountingState::picks = 0;
        Object& heroine = Heroine("Nelka", c.carried);
        Usable& shelf = PlainStation("Shelf", "Shelf", "coffee");
        shelf.GetUsableSlotItem()->spriteRenderer->SetEnabled(c.shown);
        auto& pick = Queue<ActionPickItem>(heroine, shelf);
        pick.Fire();
        // A full tray is refused when the action fires. A hidden product is not refused, but
        // completing the pick still takes nothing.
        EXPECT_EQ(pick.aData.emot == "no_no", c.carried >= 5) << c.carried;
        pick.OnComplete();
        EXPECT_EQ(Carried(heroine), c.carried + c.picks) << c.carried << c.shown;
        EXPECT_EQ(CountingState::picks, c.picks) << c.carried << c.shown;
        world.DestroyNow(heroine);
        world.DestroyNow(shelf.GetObject());
    }
}

TEST_F(PickActionsTest, QuickProductsAndUpgradesShortenThePick) {
    Object& heroine = Heroine();
    Object& root = world.CreateObject("Shelf");
    // The object stays inactive while it is put together, so the station does not start before its
    // upgrade and its slot exist.
    root.SetActive(false);
    Usable& shelf = *root.AddComponent<Usable>();
    auto* upgrade = root.AddComponent<UpgradeBonus>();
    upgrade->_bonus = 0.2f;
    upgrade->_isUpgraded = true;
    AddSlot(root, "coffee").bonuses = "Quick";
    root.SetActive(true);
    Frame();  // the station finds its upgrade when it starts
    auto& pick = Queue<ActionPickItem>(heroine, shelf);
    // The Quick bonus and the 0.2 upgrade together halve the two seconds.
    EXPECT_NEAR(pick.CalculateActionDuration(), 1.0f, 1e-5);
    upgrade->_bonus = 0.8f;  // the factors reach 1: the plain duration applies
    EXPECT_NEAR(pick.CalculateActionDuration(), 2.0f, 1e-5);
}

TEST_F(PickActionsTest, AStockGivesItsUnitOnlyToATrayWithRoom) {
    struct Case {
        int carried, stockAfter, carriedAfter;
    } cases[] = {{0, 2, 1}, {5, 3, 5}};
    for (const Case& c : cases) {
        Object& heroine = Heroine("Nelka", c.carried);
        Usable& shelf = PlainStation("Shelf", "Shelf", "donut");
        Stocker& stock = AddStock(shelf.GetObject(), 3, 6);
        auto& pick = Queue<ActionPickStocker>(heroine, shelf);
        pick.Fire();
        pick.OnComplete();
        EXPECT_EQ(stock.stockerCount(), c.stockAfter) << c.carried;
        EXPECT_EQ(Carried(heroine), c.carriedAfter) << c.carried;
        world.DestroyNow(heroine);
        world.DestroyNow(shelf.GetObject());
    }
}

TEST_F(PickActionsTest, ARestockerCarriesWhatFitsAndWaitsForTheFlights) {
    struct Case {
        int before, offset, after;
        double wait;
    } cases[] = {{3, 0, 7, 2.0}, {3, 1, 7, 1.5}, {9, 0, 10, 0.5}};
    // The restocker brings 4 units but the shelf holds 10, so 3 becomes 7 and 9 becomes 10 with
    // one unit carried. The waits fit half a second per unit that fits, less the offset: 4 units
    // take 2.0 seconds, 3 after an offset of 1 take 1.5, and a single one takes 0.5.
    for (const Case& c : cases) {
        Object& heroine = Heroine();
        Usable& shelf = PlainStation("Shelf", "Shelf", "cake");
        Stocker& target = AddStock(shelf.GetObject(), c.before, 10, 4);
        Usable& crate = PlainStation("Crate", "Shelf", "cake");
        Stocker& source = AddStock(crate.GetObject(), 1, 1);
        source.targetStocker = &target;
        auto& carry = Queue<ActionPickStocker>(heroine, crate);
        carry.offset = c.offset;
        carry.Fire();
        Ref<ActionPickStocker> alive(&carry);
        carry.OnComplete();
        // The two runs bracket the end of the wait: the action must live 0.1 seconds before it and
        // be gone 0.2 seconds after it.
        Run(c.wait - 0.1, 0.05);
        EXPECT_TRUE(alive) << c.before << "+" << c.offset;
        Run(0.3, 0.05);
        EXPECT_FALSE(alive) << c.before << "+" << c.offset;
        EXPECT_EQ(target.stockerCount(), c.after) << c.before;
        // The crate is a source that does not run down: its single unit is still there after the
        // carry.
        EXPECT_EQ(source.stockerCount(), 1);
        world.DestroyNow(heroine);
        world.DestroyNow(shelf.GetObject());
        world.DestroyNow(crate.GetObject());
    }
}

TEST_F(PickActionsTest, ALinkedPickReachesTheStockAlthoughTheStateHidesTheProduct) {
    CountingState::hideOnPick = true;
    Object& heroine = Heroine();
    Usable& shelf = PlainStation("Shelf", "Shelf", "pie");
    Stocker& stock = AddStock(shelf.GetObject(), 0, 5, 2);
    Usable& oven = PlainStation("Oven", "Shelf", "pie");
    // Links the oven to the shelf, so the pick at the oven raises the shelf's stock by its
    // increment of 2, from 0 to 2.
    oven.GetObject().AddComponent<TargetObject>()->target = &shelf.GetObject();
    auto& pick = Queue<ActionPickStocker>(heroine, oven);
    pick.Fire();
    pick.OnComplete();
    EXPECT_EQ(stock.stockerCount(), 2);
    EXPECT_EQ(CountingState::picks, 2);  // the state, then its successor, hear of the pick
}

TEST_F(PickActionsTest, ARefusedPickStockerTakesNothing) {
    Object& heroine = Heroine();
    Usable& shelf = PlainStation("Shelf", "Shelf", "donut");
    Stocker& stock = AddStock(shelf.GetObject(), 0, 6);
    auto& pick = Queue<ActionPickStocker>(heroine, shelf);
    // The stock is empty, so the refusal comes from the station and not from the tray, which has
    // room.
    pick.Fire();
    EXPECT_EQ(pick.aData.emot, "no_no");
    pick.OnComplete();
    EXPECT_EQ(stock.stockerCount(), 0);
    EXPECT_EQ(Carried(heroine), 0);
    EXPECT_EQ(CountingState::picks, 0);
}

}  // namespace
}  // namespace nk::testing
