/*
 * Checks how customer orders are built and worked off. The plain tests call static helpers for
 * coins, patience and order texts; the others seat customers in the fixture's world and fire
 * actions by hand. Firing picks the items and settles the duration, then deliveries or work at a
 * named station shrink what is owed until the order can be served.
 */
#include "ServiceFixture.h"

namespace nk::testing {
namespace {

// The count is patience / 20 rounded up: 80 gives 4, 81 gives 5, and 0 gives no coin.
TEST(ServiceRules, CoinsFollowStartedHearts) {
    const std::vector<std::pair<int, int>> cases = {{100, 5}, {81, 5}, {80, 4}, {41, 3},
                                                    {40, 2},  {1, 1},  {0, 0}};
    for (const auto& [patience, coins] : cases)
        EXPECT_EQ(ActionSimple::CoinCount(patience), coins) << "patience " << patience;
    // An empty id falls back to the tokens image; the ending is the coin count, 2 for patience 40.
    EXPECT_EQ(ActionSimple::PayImage("", 40), "tokens2");
    EXPECT_EQ(ActionSimple::PayImage("chips", 100), "chips5");
}

TEST(ServiceRules, PatienceFactorHasAFloorAndZeroMeansNone) {
    const std::vector<std::pair<float, float>> cases = {
        {0.f, 0.f}, {0.8f, 1.25f}, {0.2f, 2.5f}, {-0.1f, 2.5f}};
    for (const auto& [difference, factor] : cases)
        EXPECT_FLOAT_EQ(ActionRequireItem::PatienceFactor(difference), factor) << "difference " << difference;
}

TEST(ServiceRules, OrderTextsSplitAtAnyWhiteSpace) {
    EXPECT_EQ(ActionRequireItem::SplitOrder("  cola \t pie  pie "),
              (std::vector<std::string>{"cola", "pie", "pie"}));
    // Empty text yields one empty entry, so the size of the list does not reveal an order without
    // items.
    EXPECT_EQ(ActionRequireItem::SplitOrder(""), (std::vector<std::string>{""}));
    EXPECT_EQ(ActionDeliverItem::UnlockedId("", "pie cream"), "pie_cream");
    EXPECT_EQ(ActionDeliverItem::UnlockedId("cake", "pie cream"), "cake");
}

class OrderTest : public ServiceWorld {};

TEST_F(OrderTest, AnOrderAvoidsRepeatsWhileItsGroupOffersOthersAndJoinsTheCustomersItems) {
    // Two drinks for three picks: the first two can differ, the third has to repeat one. The group
    // must be set before the order fires, since firing makes the picks.
    level->SetPossibilities({{"drinks", {"cola", "tea"}}});
    Usable& counter = AddStation("Counter");
    Character& gus = Seat("Gus", counter);
    auto& order =
        Fired<ActionRequireItem>(gus.GetObject(), Data("actionOrder", "30", "drinks drinks drinks", "x"));

    std::vector<std::string> chosen = order.OriginalRequireItemList();
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_NE(chosen[0], chosen[1]);  // the second pick avoided the first
    for (const std::string& item : chosen)
        EXPECT_TRUE(item == "cola" || item == "tea") << item;
    EXPECT_EQ(order.RecentRequireItemList(), chosen);
    EXPECT_EQ(gus.GetComponent<Inventory>(), nullptr);  // no inventory of its own: nothing to add to

    Character& vera = Seat("Vera", AddStation("Bar"));
    vera.GetObject().AddComponent<Inventory>()->items = {"pie"};
    // "cola" names no group here, so it is ordered as it stands and appended after the pie.
    auto& second = Fired<ActionRequireItem>(vera.GetObject(), Data("actionOrder", "30", "cola", "x"));
    EXPECT_EQ(vera.GetComponent<Inventory>()->items, (std::vector<std::string>{"pie", "cola"}));
    EXPECT_EQ(second.DeliverRequireItem("tea"), 1);  // not owed: unchanged
    // The result is the number of items still owed; at 0 the order can be served.
    EXPECT_EQ(second.DeliverRequireItem("cola"), 0);
    EXPECT_TRUE(second.CanService());
}

TEST_F(OrderTest, PatienceUpgradesLengthenTheOrder) {
    struct Case {
        float stationBonus;  // < 0: the station has no upgrade
        bool globalUpgrade;
        float duration;
    };
    // The base of 20 s is multiplied by the patience factor. Both global rows fit a global share
    // of -0.1: alone it lands on the floor, 20 * 2.5 = 50; with the station's 0.8 it leaves 0.7,
    // so 20 / 0.7, about 28.6.
    const std::vector<Case> cases = {
        {-1, false, 20}, {0.8f, false, 25}, {-1, true, 50}, {0.8f, true, 20 / 0.7f}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Table" + std::to_string(n++);
        Usable& table = AddStation(name, "queue", [&](Object& root) {
            if (c.stationBonus >= 0) {
                auto* upgrade = root.AddComponent<UpgradeBonus>();
                upgrade->_bonus = c.stationBonus;
                upgrade->_isUpgraded = true;
            }
        });
        Object* global = nullptr;
        if (c.globalUpgrade) {
            global = &world.CreateObject("Global");
            auto* upgrade = global->AddComponent<UpgradeBonusPatience>();
            upgrade->isGlobal = true;
            upgrade->_isUpgraded = true;
        }
        Character& customer = Seat("Guest" + name, table);
        auto& order = Fired<ActionRequireItem>(customer.GetObject(), Data("actionOrder", "20", "cola", "x"));
        EXPECT_NEAR(order.Duration(), c.duration, 1e-3) << name;
        // A global upgrade reaches customers at other tables, so one left alive would also count
        // in the next case.
        if (global)
            world.DestroyNow(*global);
    }
}

TEST_F(OrderTest, WorkAtAStationAdvancesEveryWorkOrderNamingIt) {
    Usable& oven = AddStation("Oven", "oven");
    // Held by Ref because a served order is removed, and the test has to see that happen.
    Ref<ActionOrderAction> twice(&Fired<ActionOrderAction>(Seat("Gus", AddStation("Seat1")).GetObject(),
                                                           Data("actionWork", "60", "Oven Oven", "x")));
    Ref<ActionOrderAction> mixed(&Fired<ActionOrderAction>(Seat("Dot", AddStation("Seat2")).GetObject(),
                                                           Data("actionWork", "60", "Oven Sink", "x")));
    Object& nelka = Heroine();
    auto work = [&] {
        Fired<ActionMakeAction>(nelka, Data("controllableWork", "0.1"), &oven);
        Run(0.3);
    };

    work();
    ASSERT_TRUE(twice && mixed);
    // One piece of work strikes one "Oven" from both orders, not both entries of the same order.
    EXPECT_EQ(twice->RequiredActions(), (std::vector<std::string>{"Oven"}));
    EXPECT_EQ(mixed->RequiredActions(), (std::vector<std::string>{"Sink"}));
    work();
    EXPECT_FALSE(twice) << "served and removed";
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->RequiredActions(), (std::vector<std::string>{"Sink"}));
}

}  // namespace
}  // namespace nk::testing
