/*
 * Runs table brawls from start to finish and checks the table's state, its meter, the brawl's
 * clock and the heroine's queued requests. The tests share one path: a brawl action fires at a
 * table, the table's machine enters tableBrawl, and calming actions push the action's timer back
 * until the table moves on. Holding stops the clock and drains it steadily, while tapping takes
 * off separate steps. The remaining tests cover cases with no brawl to calm or no group to start
 * one, and the choice of table for a troublemaker who comes alone.
 */
#include "TavernFixture.h"

#include "actors/stations/progress/ProgressStates.h"

namespace nk::testing {
namespace {

// With both factors at 1 the result equals the wait until it reaches 1, so 0.25 s gives 0.25 and 3
// s gives no more than 1. The last check shows that both factors scale it: 0.25 * 2 * 3 = 1.5.
TEST(TavernBrawlRules, ATapTakesOffTimeInProportionToTheWaitUpToTheFullStep) {
    const std::vector<std::pair<double, float>> cases = {{0.25, 0.25f}, {0.5, 0.5f}, {3, 1}, {0, 0}};
    for (const auto& [since, amount] : cases)
        EXPECT_FLOAT_EQ(StateTableBrawl::BurstAmount(since, 1, 1), amount) << "after " << since << " s";
    EXPECT_FLOAT_EQ(StateTableBrawl::BurstAmount(0.25, 2, 3), 1.5f);
}

class TavernBrawlTest : public TavernWorld {};

TEST_F(TavernBrawlTest, ABrawlStartsWithAThirdOfItsTimeGoneAndSendsTheFirstInLineAway) {
    Table table = AddTable("Table1");
    Character& waiting = AddCustomer("Waiting");
    // Placing the customer on the node first leaves no distance to walk, so it is in line before
    // the brawl begins.
    waiting.GetObject().SetWorldPosition(table.behind->GetObject().WorldPosition());
    waiting.MoveToNode(table.behind);
    StartBrawl("Rowdy", table);

    StateTableBrawl* brawl = table.Brawl();
    ASSERT_NE(brawl, nullptr);
    EXPECT_EQ(table.State(), "tableBrawl");
    // The brawl lasts 30 s and starts with 10 s gone; the rest of the 10.2 is time that passed in
    // frames since then, hence the tolerance.
    EXPECT_NEAR(brawl->Brawl()->Timelapse(), 10.2f, 0.11f);
    // The meter shows the share of time left: 1 - 10.2 / 30 = 0.66.
    EXPECT_NEAR(table.meter->GetValue(), 0.66f, 0.01f);
    EXPECT_TRUE(table.meter->GetObject().IsActive());
    EXPECT_FALSE(table.head->GetObject().IsActive());  // nobody new sits down
    EXPECT_EQ(waiting.Destination(), "Exit");
}

// The hold ends the brawl in both rounds; the upgrade decides which event the machine gets,
// OnService towards tableFixed or OnDestroy towards tableWrecked.
TEST_F(TavernBrawlTest, HoldingWinsOnceTheClockIsPushedPastItsStartAndTheTableMovesOnByItsUpgrade) {
    for (bool upgraded : {false, true}) {
        Table table = AddTable(upgraded ? "Fine" : "Plain", upgraded);
        StartBrawl(upgraded ? "A" : "B", table);
        Object& heroine = Heroine();
        // A finished hold goes at the frame's end, so it is held by a handle.
        Ref<ActionCalmDown> hold(&Fired<ActionCalmDown>(heroine, Data("actionCalm", "1"), table.usable));
        // The first Brawl() gives the table's state, the second the action whose timer is the
        // brawl's clock.
        Action* clock = table.Brawl()->Brawl();
        EXPECT_TRUE(clock->IsTimerStopped());
        Run(5);
        EXPECT_EQ(table.State(), "tableBrawl");  // 10.2 s to push back, not the meter's fill
        // About 5.2 s are still on the clock after 5 s of holding, so the meter reads near 1 - 5.2
        // / 30 = 0.83.
        EXPECT_GT(table.meter->GetValue(), 0.8f);
        // Together with the first run this makes 10.5 s of holding, just more than the 10.2 s on
        // the clock.
        Run(5.5);
        EXPECT_EQ(table.State(), upgraded ? "tableFixed" : "tableWrecked");
        EXPECT_TRUE(table.head->GetObject().IsActive());
        EXPECT_FALSE(table.meter->GetObject().IsActive());
        EXPECT_TRUE(hold && !hold->IsFinished());  // she stays until asked for more
        // Two entries in the chain stand for a further request, which ends the hold on the next
        // frame.
        Queue(*heroine.GetComponent<Controllable>(), 2);
        Frame();
        EXPECT_TRUE(!hold || hold->IsFinished());
        // The next round makes its own heroine, so this one has to be gone by then.
        world.DestroyNow(heroine);
    }
}

// Ending a hold early must leave the brawl as it was before: the table is no longer being silenced
// and the timer counts up again.
TEST_F(TavernBrawlTest, LettingGoRestartsTheClock) {
    Table table = AddTable("Table1");
    StartBrawl("Rowdy", table);
    Object& heroine = Heroine();
    Fired<ActionCalmDown>(heroine, Data("actionCalm", "1"), table.usable);
    Run(1);
    Queue(*heroine.GetComponent<Controllable>(), 2);
    Frame();
    Action* clock = table.Brawl()->Brawl();
    EXPECT_FALSE(clock->IsTimerStopped());
    EXPECT_FALSE(table.Brawl()->IsSilencing());
    const float before = clock->Timelapse();
    Run(1);
    EXPECT_GT(clock->Timelapse(), before);
}

TEST_F(TavernBrawlTest, TapsPushTheClockBackByTheirWaitDropLaterRequestsAndWinBelowZero) {
    Table table = AddTable("Table1");
    StartBrawl("Rowdy", table);
    Object& heroine = Heroine();
    Controllable& chain = *heroine.GetComponent<Controllable>();
    Action* clock = table.Brawl()->Brawl();
    clock->SetTimerStopped(true);  // only the taps move it here

    const float start = clock->Timelapse();
    // Four requests are more than a tap keeps, so the check on the chain's size sees the later
    // ones dropped.
    Queue(chain, 4);
    Fired<ActionCalmDownBurst>(heroine, Data("actionTap", "0.1"), table.usable);
    EXPECT_FLOAT_EQ(clock->Timelapse(), start - 1);  // the first tap takes the full step
    EXPECT_EQ(chain.ActionChain().size(), ActionCalmDownBurst::kKeptRequests);
    // The wait between the two taps sets the second step: 0.25 s takes off 0.25, which makes 1.25
    // with the first.
    Run(0.25);
    Fired<ActionCalmDownBurst>(heroine, Data("actionTap", "0.1"), table.usable);
    EXPECT_NEAR(clock->Timelapse(), start - 1.25f, 0.01f);

    // After a wait of 1 s the tap takes a full step of 1 from 0.5, which carries the clock below
    // zero and ends the brawl. The table has no upgrade, so it ends up wrecked, and the brawl
    // place is freed.
    clock->SetTimelapse(0.5f);
    Run(1);
    Fired<ActionCalmDownBurst>(heroine, Data("actionTap", "0.1"), table.usable);
    EXPECT_EQ(table.State(), "tableWrecked");
    EXPECT_EQ(table.brawlNode->GetCharacter(), nullptr);
}

// Both actions are given 5 s, so being finished straight after firing cannot come from their own
// timers.
TEST_F(TavernBrawlTest, CalmingATableThatDoesNotBrawlEndsAtOnce) {
    Table table = AddTable("Table1");
    Object& heroine = Heroine();
    for (bool tap : {false, true}) {
        Action& calm =
            tap ? static_cast<Action&>(Fired<ActionCalmDownBurst>(heroine, Data("a", "5"), table.usable))
                : Fired<ActionCalmDown>(heroine, Data("b", "5"), table.usable);
        EXPECT_TRUE(calm.IsFinished()) << (tap ? "tap" : "hold");
    }
}

TEST_F(TavernBrawlTest, ABrawlActionWithoutAGroupLeavesTheTableAlone) {
    Table table = AddTable("Table1");
    // Unlike StartBrawl(), this adds no CharacterLeader, so the brawl action finds no group to
    // start a brawl with.
    Character& loner = Seat("Loner", *table.usable);
    Fired<ActionBrawl>(loner.GetObject(), Data("actionBrawl", "30"));
    Frame();
    EXPECT_EQ(table.State(), "tableIdle");
    EXPECT_EQ(manager->BrawlCount(), 0);
}

// Near and Wrecked are closer but ruled out, the first by zero brawl hearts, the second by its
// destroyed table. Of the two left, Middle at x = 4 beats Far at x = 9.
TEST_F(TavernBrawlTest, ATroublemakerJoinsTheNearestOrderThatCanBrawlAtAnIntactTable) {
    // The row ids are the names of the customers seated below, which is how each customer gets its
    // hearts.
    SetBrawlHearts({{"Near", "0"}, {"Far", "2"}, {"Wrecked", "2"}, {"Middle", "2"}});
    // The trailing underscore keeps the type apart from the fixture's Seat(), which the loop
    // calls.
    struct Seat_ {
        const char* name;
        float x;
        bool wrecked;
    };
    const std::vector<Seat_> seats = {
        {"Near", 1, false}, {"Wrecked", 2, true}, {"Middle", 4, false}, {"Far", 9, false}};
    std::vector<Table> tables;
    for (const Seat_& s : seats) {
        Table table = AddTable(std::string("T") + s.name);
        table.usable->GetObject().SetWorldPosition(Vec3(s.x, 0, 0));
        // The component is disabled but still rules the table out, so its presence is what counts.
        if (s.wrecked)
            table.usable->GetObject().AddComponent<StateDestroyed>()->SetEnabled(false);
        Character& customer = Seat(s.name, *table.usable);
        Fired<ActionRequireItemBrawl>(customer.GetObject(), Data("actionOrder", "30", "cola", "x"));
        // The copy holds the same pointers, so the vector keeps access to each table in the order
        // of `seats`.
        tables.push_back(table);
    }
    Character& troublemaker = AddCustomer("Trouble");
    auto& move = Fired<ActionBrawl>(troublemaker.GetObject(), Data("actionTrouble", "30"));
    ActionRequireItemBrawl* found = move.SeekBrawl();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetObject().Name(), "Middle");
    move.StartBrawl();
    // Joining the brawl gives up the troublemaker's own action; index 2 below is Middle's table.
    EXPECT_TRUE(move.IsDoomed());
    EXPECT_EQ(troublemaker.GetTargetNode(), tables[2].brawlNode);
}

}  // namespace
}  // namespace nk::testing
