/*
 * Checks what a customer orders, how deliveries affect its patience, and what happens when
 * patience drops to its brawl threshold. A heart is worth 20 points of patience, which most of the
 * numbers below rest on. An order lives on the customer and not in the action that asks for it, so
 * a later action carries on with what is left. The last two tests cover the hearts shown on the
 * meter and a customer in line who loses patience before its own order has fired.
 */
#include "TavernFixture.h"

#include "level/patience/SatisfactionMeterTavern.h"

#include "engine/widgets/Image.h"

namespace nk::testing {
namespace {

// A customer above its brawl hearts keeps its level, and the threshold equals the hearts: 70 is
// above 3 * 20. At or below them the level is cut to whole hearts and the threshold is one heart
// lower: 59 holds two whole hearts, so it becomes 40 with threshold 1. At level 0 this gives -1, a
// threshold that lies below an empty meter.
TEST(TavernOrderRules, AnImpatientArrivalIsCutToWholeHeartsWithTheThresholdOneHeartLower) {
    struct Case {
        int hearts, level;
        int threshold, newLevel;
    };
    const std::vector<Case> cases = {
        {3, 60, 2, 60}, {3, 70, 3, 70}, {3, 59, 1, 40}, {0, 100, 0, 100}, {0, 0, -1, 0}};
    for (const Case& c : cases) {
        auto arrival = ActionRequireItemBrawl::OnArrival(c.hearts, c.level);
        EXPECT_EQ(arrival.threshold, c.threshold) << c.hearts << " hearts at " << c.level;
        EXPECT_EQ(arrival.level, c.newLevel) << c.hearts << " hearts at " << c.level;
    }
}

// The refill goes to 14 points above the start of the current heart, unless the level is already
// higher: 45 lies in the heart that starts at 40 and becomes 54, while 58 stays. The function sets
// no upper limit, so 100 gives 114.
TEST(TavernOrderRules, ADeliveryRefillsTheCurrentHeartWithoutLoweringIt) {
    const std::vector<std::pair<int, int>> cases = {{45, 54}, {58, 58}, {40, 54}, {0, 14}, {100, 114}};
    for (const auto& [level, refilled] : cases)
        EXPECT_EQ(ActionRequireItemBrawl::RefilledLevel(level), refilled) << "at " << level;
}

class TavernOrderTest : public TavernWorld {};

TEST_F(TavernOrderTest, TheOrderIsKeptOnTheCustomerSoALaterOrderAsksOnlyForTheRest) {
    Table table = AddTable("Table1");
    Character& gus = Seat("Gus", *table.usable);
    auto& first = Fired<ActionRequireItemBrawl>(gus.GetObject(), Data("actionOrder", "30", "cola pie", "x"));
    EXPECT_EQ(first.OriginalRequireItemList(), (std::vector<std::string>{"cola", "pie"}));
    // The order is not stored in an inventory; AfterABrawl below relies on the two being separate
    // sources.
    EXPECT_EQ(gus.GetComponent<Inventory>(), nullptr);

    auto* patience = gus.GetComponent<Satisfaction>();
    Frame();
    patience->SetSatisfaction(45);
    // The result is the number of items still wanted, so an unwanted item leaves it at 2.
    EXPECT_EQ(first.DeliverRequireItem("tea"), 2);  // not wanted: nothing changes
    EXPECT_EQ(Patience(gus), 45);
    EXPECT_EQ(first.DeliverRequireItem("cola"), 1);
    EXPECT_EQ(Patience(gus), 54);
    EXPECT_FALSE(first.CanService());
    // The action goes but the customer stays, and with it the kept order that still wants the pie.
    world.DestroyNow(first);

    // The new action's own list is ignored, because the customer already has an order with
    // something left in it.
    auto& second =
        Fired<ActionRequireItemBrawl>(gus.GetObject(), Data("actionOrder", "30", "cake cake", "x"));
    EXPECT_EQ(second.RecentRequireItemList(), (std::vector<std::string>{"pie"}));
    EXPECT_EQ(second.DeliverRequireItem("pie"), 0);
    EXPECT_TRUE(second.CanService());
}

// Two brawl hearts put the threshold at 2 * 20 = 40, so 41 must change nothing and 40 must start
// the brawl. The customer with an empty hearts cell shows that the same level does nothing without
// a threshold.
TEST_F(TavernOrderTest, PatienceAtTheThresholdHandsTheOrderOverToTheBrawlAtTheTable) {
    SetBrawlHearts({{"Rowdy", "2"}, {"Calm", ""}});
    for (const char* name : {"Rowdy", "Calm"}) {
        Table table = AddTable(std::string("T") + name);
        Character& customer = Seat(name, *table.usable);
        customer.GetObject().AddComponent<CharacterLeader>();
        // This is the customer's own machine, whose event is spelled onBrawl; the table's machine
        // listens for OnBrawl.
        AddTestMachine(customer.GetObject(), "actionOrder", {{"actionOrder", "onBrawl", "actionBrawl"}});
        // The brawl action is added disabled, so it waits until the order hands over to it.
        auto* brawl = customer.GetObject().AddComponent<ActionBrawl>();
        brawl->aData = Data("actionBrawl", "30");
        // The target is the tag that AddTable() puts on the table's root.
        brawl->aData.target = "TableGroup";
        brawl->SetEnabled(false);
        // An order that gives way to the brawl goes at the frame's end: held by a handle.
        Ref<ActionRequireItemBrawl> order(
            &Fired<ActionRequireItemBrawl>(customer.GetObject(), Data("actionOrder", "30", "cola", "x")));
        Frame();
        auto* patience = customer.GetComponent<Satisfaction>();
        patience->SetSatisfaction(41);
        ASSERT_TRUE(order);
        EXPECT_FALSE(order->IsDoomed()) << name;
        patience->SetSatisfaction(40);
        Frame();
        const bool rowdy = std::string(name) == "Rowdy";
        // The order may already be gone or still be on its way out, and both count as giving way.
        EXPECT_EQ(!order || order->IsDoomed(), rowdy) << name;
        EXPECT_EQ(brawl->IsActionFired(), rowdy) << name;
        EXPECT_EQ(table.State(), rowdy ? "tableBrawl" : "tableIdle") << name;
    }
}

TEST_F(TavernOrderTest, AfterABrawlTheCustomerAsksForWhatItCarriesOrElseWhatItsKeptOrderStillWants) {
    struct Case {
        std::vector<std::string> carried;  // empty: no inventory at all
        bool inventory;
        std::vector<std::string> ordered;
    };
    // A carried item comes before the kept order. With an empty inventory or none, the customer
    // asks for the pie that the kept order still wants.
    const std::vector<Case> cases = {{{"tea"}, true, {"tea"}}, {{}, true, {"pie"}}, {{}, false, {"pie"}}};
    int n = 0;
    for (const Case& c : cases) {
        Table table = AddTable("T" + std::to_string(n));
        // The counter rises here, after the table's name has used it, so T0 goes with C0 and names
        // do not repeat between rounds.
        Character& customer = Seat("C" + std::to_string(n++), *table.usable);
        if (c.inventory)
            customer.GetObject().AddComponent<Inventory>()->items = c.carried;
        TMOrder& kept = customer.GetObject().AddComponent<TMOrder>()->Init({"cola", "pie"});
        // With the cola taken off, the pie is what remains of the kept order.
        kept.TryRemoveItem("cola");

        auto& order =
            Fired<ActionRequireItemAfterBrawl>(customer.GetObject(), Data("actionAfter", "30", "", "x"));
        EXPECT_EQ(order.RecentRequireItemList(), c.ordered);
        EXPECT_FALSE(order.CanService());  // an empty order would be served by any click
        EXPECT_EQ(order.DeliverRequireItem(c.ordered.front()), 0);
        EXPECT_TRUE(order.CanService());
        // Delivering the carried tea leaves the pie in the kept order, while delivering the pie
        // empties it. The expected value is therefore the same as having carried nothing.
        EXPECT_EQ(kept.IsEmpty(), c.carried.empty()) << "the kept order loses what was delivered from it";
    }
}

TEST_F(TavernOrderTest, TheTableMeterMarksTheBrawlHeartsAmongItsShownHearts) {
    Object& object = world.CreateObject("Meter");
    auto* meter = object.AddComponent<SatisfactionMeterTavern>();
    meter->SetEnabled(false);  // only the marking is looked at here
    meter->_defaultImage = std::make_shared<Sprite>(Sprite{"heart"});
    meter->_alternateImage = std::make_shared<Sprite>(Sprite{"angryHeart"});
    std::vector<UiImage*> hearts;
    for (int i = 0; i < 4; ++i) {
        Object& heart = world.CreateObject("Heart" + std::to_string(i), &object);
        hearts.push_back(heart.AddComponent<UiImage>());
    }
    // An inactive heart must be skipped and must not use up one of the marks.
    hearts[1]->GetObject().SetActive(false);  // not a heart of this meter
    auto names = [&] {
        std::string shown;
        for (UiImage* heart : hearts)
            shown += heart->GetSprite() ? heart->GetSprite()->name + " " : std::string("- ");
        return shown;
    };
    // Two marks go to the first two active hearts, the first and third objects; the hidden one
    // keeps no sprite and shows as a dash.
    meter->SetAlternateImages(2);
    EXPECT_EQ(names(), "angryHeart - angryHeart heart ");
    // Zero marks must also turn the marked hearts back to the default image.
    meter->SetAlternateImages(0);
    EXPECT_EQ(names(), "heart - heart heart ");
}

// The customer in line affects the group at the table: the leader loses its CharacterLeader and
// one heart of patience, 80 - 20 = 60. This must happen at the threshold and not again when
// patience falls further.
TEST_F(TavernOrderTest, AnImpatientCustomerInLineBreaksUpTheGroupPayingAheadOnce) {
    Table table = AddTable("Table1");
    auto* seat = world.CreateObject("Seat", &table.head->GetObject()).AddComponent<NodeFollower>();
    seat->parentNode = table.head;
    table.head->followerNodes = {seat};
    Character& leader = Seat("Payer", *table.usable);
    Character& friend_ = AddCustomer("Friend");
    friend_.isFollower = true;
    friend_.leader = &leader;
    seat->Register(friend_);
    // The group is linked both ways, from the leader to its followers and from the friend to its
    // leader.
    leader.GetObject().AddComponent<CharacterLeader>()->followers = {&friend_};
    // The action's id is what shows that this group is paying; no payment is carried out.
    leader.GetObject().AddComponent<ActionSimple>()->aData = Data("actionPay");
    auto* leaderPatience = leader.GetObject().AddComponent<Satisfaction>();

    Character& waiting = AddCustomer("Waiting");
    auto* order = waiting.GetObject().AddComponent<ActionRequireItemBrawl>();
    order->aData = Data("actionOrder", "30", "cola");
    order->SetEnabled(false);  // still walking: it has not fired
    // Called by hand in place of a walk, this tells the order that its customer has reached the
    // place behind the head.
    order->OnNodeReachBackground(table.behind);
    Frame();
    leaderPatience->SetSatisfaction(80);
    auto* patience = waiting.GetComponent<Satisfaction>();
    ASSERT_NE(patience, nullptr);
    patience->SetSatisfaction(61);
    EXPECT_NE(leader.GetComponent<CharacterLeader>(), nullptr);
    patience->SetSatisfaction(60);  // three hearts: the threshold before the order fires
    Frame();
    EXPECT_EQ(leader.GetComponent<CharacterLeader>(), nullptr);
    EXPECT_EQ(Patience(leader), 60);
    // A much lower level would show a second penalty, but the leader stays at 60.
    patience->SetSatisfaction(30);
    EXPECT_EQ(Patience(leader), 60);
}

}  // namespace
}  // namespace nk::testing
