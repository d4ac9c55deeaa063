/*
 * Checks how a heroine builds a product part by part until its name equals a key of the Compound
 * table. Most tests run steps at once through Step and then read three things: the unfinished
 * product (a name ending in "_", or "-" for none), the tray and the stocks. Stocks are paid when
 * the product is finished, so several tests look at a stock both before and after that moment. The
 * cancelling test uses a walking heroine and her real chain instead. Loops destroy their heroines
 * and stations, so that one case does not meet the leftovers of another.
 */
#include "game/actors/stations/CompoundFixture.h"

#include "actors/actions/ActionVisualiserHelper.h"
#include "actors/stations/PickActions.h"
#include "level/products/ItemActionVisualisationManager.h"

#include <map>

namespace nk::testing {
namespace {

class ActionCompoundTest : public CompoundWorld {};

TEST_F(ActionCompoundTest, PartsFollowTheCompoundKeys) {
    struct Case {
        const char* keys;
        std::vector<std::string> parts;  // station items clicked in turn
        std::string assembling;          // "-" for nothing
        std::vector<std::string> carried;
        bool lastRefused;
    } cases[] = {
        {"bun_meat bun_meat_sauce", {"bun", "meat"}, "-", {"bun_meat"}, false},  // equality wins
        {"bun_meat_sauce", {"bun", "meat"}, "bun_meat_", {}, false},
        {"bun_meat_sauce", {"bun", "meat", "sauce"}, "-", {"bun_meat_sauce"}, false},
        {"bun_meat cake_cream", {"bun", "cake"}, "cake_", {}, false},  // starts over
        {"bun_meat", {"bun", "tea"}, "bun_", {}, false},               // fits nothing: unchanged
        {"bun_meat", {"tea"}, "-", {}, true},                          // begins nothing: refused
    };
    // In the third row bun gives "bun_", meat gives "bun_meat_", and sauce makes the name equal to
    // the key, so the product moves to the tray. In the first row "bun_meat" is finished at once
    // although a longer key begins the same way.
    for (const Case& c : cases) {
        Keys(c.keys);
        Object& heroine = Heroine();
        std::map<std::string, Usable*> stations;
        bool refused = false;
        for (const std::string& part : c.parts) {
            if (!stations.count(part))
                stations[part] = &Part(part);
            // Overwritten for each part, so it ends up describing the last one. The "no_no" pose
            // marks a refusal, and it is read from the step before another frame runs.
            refused = Step(heroine, *stations[part]).aData.emot == "no_no";
            Frame();
        }
        EXPECT_EQ(Assembling(heroine), c.assembling) << c.keys;
        EXPECT_EQ(Carried(heroine), c.carried) << c.keys;
        EXPECT_EQ(refused, c.lastRefused) << c.keys;
        world.DestroyNow(heroine);
        for (auto& [item, station] : stations)
            world.DestroyNow(station->GetObject());
    }
}

TEST_F(ActionCompoundTest, StocksPayOnlyForThePartsInTheProduct) {
    struct Case {
        const char* keys;
        std::vector<std::pair<std::string, int>> parts;  // item and its stock (-1: none)
        std::string product;
        std::map<std::string, int> stockAfter;
    } cases[] = {
        // A part that fits nothing is not paid for; the last part from a plain stock is.
        {"bun_meat_sauce",
         {{"bun", 3}, {"olive", 3}, {"meat", 3}, {"sauce", 3}},
         "bun_meat_sauce",
         {{"bun", 2}, {"olive", 3}, {"meat", 2}, {"sauce", 2}}},
        // Starting over forgets what the first attempt took.
        {"bun_meat cake_cream",
         {{"bun", 3}, {"cake", 3}, {"cream", -1}},
         "cake_cream",
         {{"bun", 3}, {"cake", 2}}},
    };
    // In the first row olive is offered while "bun_" is under way and its stock stays at 3, while
    // the three parts used drop to 2. In the second row cake replaces bun, so bun keeps 3 and cake
    // pays one. Cream was made without a Stocker, which Stock needs, so it is not listed in
    // stockAfter.
    for (const Case& c : cases) {
        Keys(c.keys);
        Object& heroine = Heroine();
        std::map<std::string, Usable*> stations;
        for (const auto& [item, stock] : c.parts) {
            stations[item] = &Part(item, stock);
            Step(heroine, *stations[item]);
            Frame();
        }
        EXPECT_EQ(Carried(heroine), std::vector<std::string>{c.product}) << c.keys;
        EXPECT_EQ(Assembling(heroine), "-") << c.keys;
        for (const auto& [item, count] : c.stockAfter)
            EXPECT_EQ(Stock(*stations[item]), count) << c.keys << " " << item;
        world.DestroyNow(heroine);
        for (auto& [item, station] : stations)
            world.DestroyNow(station->GetObject());
    }
}

TEST_F(ActionCompoundTest, TheStepIsRefusedWhenItCannotBeDone) {
    Keys("bun_meat");
    struct Case {
        const char* what;
        std::string item;
        int stock;
        int carried;
        bool assembling;
        bool refused;
    } cases[] = {
        {"empty stock", "bun", 0, 0, false, true},
        {"full tray", "bun", 3, 5, false, true},
        {"begins no product", "tea", -1, 0, false, true},
        {"first part", "bun", 3, 0, false, false},
        {"fits nothing but a product runs", "tea", -1, 0, true, false},
    };
    for (const Case& c : cases) {
        Object& heroine = Heroine("Nelka", c.carried);
        Usable& bunBin = Part("bun", 3);
        if (c.assembling)
            Step(heroine, bunBin);
        // The opening step with bun above may have counted a pick of its own, so the counter is
        // cleared just before the step under test.
        CountingState::picks = 0;
        // The shared bin serves the "full tray" and "first part" rows. The empty stock and both
        // tea rows need a station of their own, which is why the cleanup compares the two
        // addresses before destroying the second.
        Usable& station = c.item == "bun" && c.stock == 3 && !c.assembling ? bunBin : Part(c.item, c.stock);
        // Step also runs OnComplete when firing was refused, so the pick count shows that
        // completing a refused step takes nothing.
        auto& step = Step(heroine, station);
        EXPECT_EQ(step.aData.emot == "no_no", c.refused) << c.what;
        // The station hears of a pick only when its item went into a product.
        EXPECT_EQ(CountingState::picks, c.refused || c.item == "tea" ? 0 : 1) << c.what;
        Frame();
        world.DestroyNow(heroine);
        world.DestroyNow(bunBin.GetObject());
        if (&station != &bunBin)
            world.DestroyNow(station.GetObject());
    }
}

TEST_F(ActionCompoundTest, OnlyTheLastCompoundRestockerByNameRefusesAFullTarget) {
    Keys("bun_meat");
    Usable& shelf = Part("bun_meat", 2);
    // Part allows five units, so the limit is lowered afterwards to the two in stock, which makes
    // the shelf full.
    shelf.GetComponent<Stocker>()->maxItemsAmount = 2;
    std::map<std::string, bool> refused;
    // B is created before A, so being last by name and being created last point to different
    // restockers. Both share the same full shelf, yet B alone is expected to refuse.
    for (const char* name : {"B", "A"}) {
        Usable& grill = Part("meat");
        grill.GetObject().SetName(name);
        auto* restocker = grill.GetObject().AddComponent<Stocker>();
        restocker->compoundRestocker = true;
        restocker->targetStocker = shelf.GetComponent<Stocker>();
    }
    for (Stocker* restocker : world.FindAll<Stocker>()) {
        // FindAll also returns the shelf's own stocker, which is a target and not a restocker.
        if (!restocker->compoundRestocker)
            continue;
        Object& heroine = Heroine();
        Usable& grill = *restocker->GetComponent<Usable>();
        refused[grill.GetObject().Name()] = Step(heroine, grill).aData.emot == "no_no";
        world.DestroyNow(heroine);
    }
    EXPECT_EQ(refused, (std::map<std::string, bool>{{"A", false}, {"B", true}}));
}

TEST_F(ActionCompoundTest, AFullTrayNeverFinishesIntoTheTray) {
    Keys("bread_jam bread_ham_mustard");
    level->traySize = 3;
    Object& heroine = Heroine("Nelka", 2);
    Usable& bin = Part("bread", 3);
    Usable& jar = Part("jam");
    Usable& platter = Part("ham", 3);
    Step(heroine, bin);
    Frame();
    heroine.GetComponent<Inventory>()->items.push_back("tea");  // the tray fills meanwhile

    // Jam would finish "bread_jam", but the tray already holds its three items, so the step is
    // refused and the bread stays unpaid at 3.
    EXPECT_EQ(Step(heroine, jar).aData.emot, "no_no");
    Frame();
    EXPECT_EQ(Assembling(heroine), "bread_");  // the product waits in the bubble
    EXPECT_EQ(Carried(heroine).size(), 3u);
    EXPECT_EQ(Stock(bin), 3);

    Step(heroine, platter);  // a part that only extends still goes in
    Frame();
    EXPECT_EQ(Assembling(heroine), "bread_ham_");
    EXPECT_EQ(Stock(platter), 3);

    heroine.GetComponent<Inventory>()->DropFromTray("tea");
    // Bread does not extend "bread_ham_", so it begins a new product. It has now been taken twice,
    // yet the bin ends at 2 because the finished product pays for one bread.
    Step(heroine, bin);  // starting over with room again
    Frame();
    Step(heroine, jar);
    Frame();
    EXPECT_EQ(Carried(heroine).back(), "bread_jam");
    EXPECT_EQ(Assembling(heroine), "-");
    EXPECT_EQ(Stock(bin), 2);
    EXPECT_EQ(Stock(platter), 3);  // the abandoned start paid nothing
}

TEST_F(ActionCompoundTest, ACancelledPartLeavesTheProductAndTheStationsWhole) {
    Keys("bread_jam");
    Object& heroine = WalkingHeroine();
    Usable& bin = Part("bread", 3);
    Usable& jar = Part("jam");
    Usable& urn = Part("coffee", 3, "");
    Controllable& chain = *heroine.GetComponent<Controllable>();

    Click(heroine, bin);
    Click(heroine, jar);
    // No frame has run since the clicks, so both steps are still queued, bread at the head and jam
    // behind it.
    ASSERT_EQ(chain.ActionChain().size(), 2u);
    // A copy, because the tap below removes the very chain entry this id is read from.
    std::string preview = chain.ActionChain().back().actionId;
    EXPECT_EQ(ActionVisualiserHelper::IconOf(preview), "bread_jam");
    chain.OnSlotClick(preview);  // the tray tap: the waiting jam goes, the running bread stays
    ASSERT_EQ(chain.ActionChain().size(), 1u);
    Settle(heroine);
    EXPECT_EQ(Assembling(heroine), "bread_");
    // The bread is in the product but not yet paid for; the bin drops to 2 when the jam completes
    // it.
    EXPECT_EQ(Stock(bin), 3);
    auto& tray = *ItemActionVisualisationManager::Instance();
    tray.playerInventory = heroine.GetComponent<Inventory>();
    tray.playerControllable = &chain;
    tray.Refresh();
    EXPECT_EQ(tray.ids, std::vector<std::string>{"bread_"});  // previewed, greyed

    Click(heroine, jar);  // the jar still works
    Settle(heroine);
    EXPECT_EQ(Carried(heroine), std::vector<std::string>{"bread_jam"});
    EXPECT_EQ(Stock(bin), 2);

    Click(heroine, bin);
    Settle(heroine);
    Click(heroine, urn, "controllablePickItem");  // another errand gives the product up
    Settle(heroine);
    EXPECT_EQ(Assembling(heroine), "-");
    EXPECT_EQ(Stock(bin), 2);  // nothing was taken for it
}

TEST_F(ActionCompoundTest, PickOrCompoundPicksPartsItAlreadyHoldsPlainly) {
    Keys("bun_meat");
    struct Case {
        bool assembling;
        std::string item;
        std::string queued;
    } cases[] = {{false, "meat", "controllablePickItem"},
                 {true, "meat", "controllablePickCompound"},
                 {true, "bun", "controllablePickItem"}};
    // Meat is picked plainly while nothing is being built, and as a part once "bun_" is under way.
    // A second bun would add nothing to that product, so it is picked plainly again.
    for (const Case& c : cases) {
        Object& heroine = Heroine();
        Usable& bun = Part("bun");
        if (c.assembling)
            Step(heroine, bun);
        Usable& station = c.item == "bun" ? bun : Part(c.item);
        auto* decide = heroine.AddComponent<ActionPickOrCompound>();
        decide->targetUsable = &station;
        ActionData data;
        data.id = "controllablePickItemOrCompound";
        decide->Init(data);
        const auto& queue = heroine.GetComponent<Controllable>()->ActionChain();
        // Reading back() on an empty queue is undefined, so the test stops here if the decision
        // queued nothing.
        ASSERT_FALSE(queue.empty());
        EXPECT_EQ(queue.back().actionData.id, c.queued) << c.assembling << c.item;
        world.DestroyNow(heroine);
        world.DestroyNow(bun.GetObject());
        if (&station != &bun)
            world.DestroyNow(station.GetObject());
    }
}

}  // namespace
}  // namespace nk::testing
