/*
 * Checks how waiting customers pay at the register and how characters leave. Payer seats a
 * customer with a pay action and a fixed patience, and Work fires the heroine's register action,
 * which collects from the waiting payers together and then sends them off one by one. The results
 * are read from the level's score, the service events and the table kept in `completion`. The
 * timings count in the fixture's frames of 0.05 s.
 */
#include "ServiceFixture.h"

#include "engine/scene/World.h"
#include "level/objectives/held/HeldObjectives.h"

namespace nk::testing {
namespace {

class PaymentTest : public ServiceWorld {
protected:
    // A tip of 4 and a price of 10 for each of the three; the expected scores below are built on
    // these numbers.
    PaymentTest() { SetCharacters({{"Gus", "4", "10"}, {"Vera", "4", "10"}, {"Dot", "4", "10"}}); }

    /// A customer waiting to pay at the station `stationName` with the given patience.
    Ref<Action> Payer(const std::string& name, const std::string& stationName, int patience,
                      const std::string& id = "actionPay", std::vector<std::string> ordered = {}) {
        Character& customer = Seat(name, AddStation(stationName));
        customer.GetObject().AddComponent<Inventory>()->items = std::move(ordered);
        auto& pay = Fired<ActionSimple>(customer.GetObject(), Data(id, "60", "", "x"));
        Frame();  // the patience starts, at the difficulty's starting level
        // Has to follow the frame above, as the starting level would otherwise replace this value.
        // It does not drain afterwards, so the points can be worked out exactly.
        customer.GetComponent<Satisfaction>()->SetSatisfactionLevel(patience);
        return Ref<Action>(&pay);
    }

    /// The heroine works the register; the table its completion passes is kept.
    ActionCashRegister& Work() {
        Usable& till = AddStation("Till", "Register");
        auto& work = Fired<ActionCashRegister>(Heroine(), Data("controllableCash", "0.01"), &till);
        // The table is copied, since the test reads it after the register action has been removed.
        Action::OnActionCompleteEv.Subscribe(
            &work, [this](Component*, const EventTable& table) { completion = table; });
        return work;
    }

    // Stays empty until a register action completes.
    EventTable completion;
};

TEST_F(PaymentTest, EveryWaitingPayerPaysAtOnceAndLeavesInTheOrderOfItsStation) {
    // Seated out of station order on purpose, so that leaving by station name differs from leaving
    // by arrival.
    Payer("Gus", "Seat2", 100);
    Payer("Vera", "Seat0", 40);
    Payer("Dot", "Seat1", 1);
    Ref<Action> longer = Payer("Lionel", "Seat3", 100, "actionPayLater");
    std::vector<std::string> leaving;
    Action::OnActionServiceEv.Subscribe(
        level, [&](Component* sender, const EventTable&) { leaving.push_back(sender->GetObject().Name()); });
    Ref<ActionCashRegister> work(&Work());

    Run(0.15);  // the work ends at 0.1 s: everybody has paid, the first has been sent on
    // The points are price * 5 * patience / 100: 50 for 100, 20 for 40, and for patience 1 the
    // half point counts as 1. Three payers earn the cash combo of 13 twice.
    EXPECT_EQ(level->Score(), 50 + 20 + 1 + 2 * 13);
    EXPECT_EQ(leaving, (std::vector<std::string>{"Vera"}));
    Run(0.2);
    EXPECT_EQ(leaving, (std::vector<std::string>{"Vera", "Dot", "Gus"}));
    EXPECT_TRUE(longer) << "a longer pay id is not collected";
    EXPECT_TRUE(work) << "the register waits for its last payer";
    Run(0.1);
    EXPECT_FALSE(work) << "the register completes after the last payer";
    EXPECT_EQ(completion.Int("customersserved"), 3);
    // The tip is the 71 points without the combo, less 30.
    EXPECT_EQ(completion.Int("tip"), 71 - 30);
}

TEST_F(PaymentTest, TipsAndTheTipUpgradeAddToTheScoreAndDelayTheRegisterSound) {
    struct Case {
        std::vector<std::string> ordered;
        float bonusTip;
        int score;
        float soundDelay;  // one bonus interval (1 s) per pop-up
    };
    level->SetTipBonus({"cola"});
    // Each ordered cola adds the customer's tip of 4, so two add 8, yet they share one extra
    // pop-up and the delay grows by one second only. The upgrade's 35 raises the score but leaves
    // the delay at 1.
    const std::vector<Case> cases = {
        {{"cola", "pie", "cola"}, 0, 50 + 2 * 4, 2},
        {{"pie"}, 0, 50, 1},
        {{"pie"}, 35, 50 + 35, 1},
    };
    for (const Case& c : cases) {
        // The level outlives the cases, so its score must start again from zero.
        level->SetScore(0);
        Object& upgrade = world.CreateObject("TipJar");
        auto* tips = upgrade.AddComponent<UpgradeBonusTips>();
        tips->bonusTip = c.bonusTip;
        tips->_isUpgraded = true;
        Payer("Gus", "Seat0", 100, "actionPay", c.ordered);
        ActionCashRegister& work = Work();
        Run(0.15);
        EXPECT_EQ(level->Score(), c.score);
        // Read while the register still waits for its payer; `work` is a plain reference and must
        // not be used once the action has completed.
        EXPECT_FLOAT_EQ(work.SoundDelay(), c.soundDelay);
        // Lets the payer and the register finish before the next case seats another Gus.
        Run(0.3);
        world.DestroyNow(upgrade);
    }
}

TEST_F(PaymentTest, AnEmptyRegisterStillPaysTheTipUpgrade) {
    auto* tips = world.CreateObject("TipJar").AddComponent<UpgradeBonusTips>();
    tips->bonusTip = 35;
    tips->_isUpgraded = true;
    Work();
    Run(0.2);
    EXPECT_EQ(level->Score(), 35);
    EXPECT_EQ(completion.Int("customersserved"), 0);
    // Again 30 less than the points, 35 - 30, although nobody paid: the 30 does not depend on the
    // number of payers.
    EXPECT_EQ(completion.Int("tip"), 5);
}

TEST_F(PaymentTest, PayersTheSideObjectiveRefusesLeaveWithTheOthersButPayNothing) {
    auto* objective = level->GetObject().AddComponent<SideObjectivePointsByMood>();
    objective->sideObjectiveInfo.action = "ActionCashRegister";
    // The mood needed is 60: Gus with 40 is refused, Vera with exactly 60 is accepted and pays 10
    // * 5 * 60 / 100 = 30.
    objective->sideObjectiveInfo.param = "60";
    level->sideObjective = Ref<Component>(objective);
    Payer("Gus", "Seat0", 40);
    Payer("Vera", "Seat1", 60);
    std::vector<std::string> leaving;
    Action::OnActionServiceEv.Subscribe(
        level, [&](Component* sender, const EventTable&) { leaving.push_back(sender->GetObject().Name()); });
    Work();
    Run(0.5);
    EXPECT_EQ(level->Score(), 30) << "Vera's points only, and no cash combo";
    EXPECT_EQ(leaving, (std::vector<std::string>{"Gus", "Vera"}));
    EXPECT_EQ(completion.Int("customersserved"), 1);
}

TEST_F(PaymentTest, ALeaverStripsItsOtherActionsAndGoesOnArrival) {
    struct Case {
        bool leader;
        bool goneNextFrame;
    };
    for (const Case& c : std::vector<Case>{{false, true}, {true, false}}) {
        Character& customer = AddCustomer(c.leader ? "Brick" : "Marta");
        Object& object = customer.GetObject();
        if (c.leader)
            object.AddComponent<CharacterLeader>();
        // Its 60 s cannot run out during the test, so its disappearance is the work of the leave
        // action.
        Ref<Action> eating(&Fired<ActionSimple>(object, Data("actionEat", "60")));
        Ref<Object> held(&object);
        auto* leave = object.AddComponent<ActionDestroy>();
        leave->Init(Data("ActionLeave", "10"));
        Frame();
        EXPECT_FALSE(eating);
        Frame();
        // An ordinary customer is gone after the second frame; one with a CharacterLeader is still
        // there and goes within the next 5 s, before the 10 s of its leave data are over.
        EXPECT_EQ(!held, c.goneNextFrame);
        Run(5);
        EXPECT_FALSE(held);
    }
}

TEST_F(PaymentTest, TheFirstThinkingOfALevelIsShort) {
    Character& gus = AddCustomer("Gus");
    Character& vera = AddCustomer("Vera");
    // The shortening is used up by whoever thinks first, across customers: Gus gets 1 s instead of
    // 8, Vera the full 8. The order of these two calls therefore matters.
    auto& first = Fired<ActionSimple>(gus.GetObject(), Data("actionThinkAbout_1", "8"));
    auto& second = Fired<ActionSimple>(vera.GetObject(), Data("actionThinkAbout_1", "8"));
    EXPECT_FLOAT_EQ(first.Duration(), 1);
    EXPECT_FLOAT_EQ(second.Duration(), 8);
}

}  // namespace
}  // namespace nk::testing
