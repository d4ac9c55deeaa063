/*
 * Checks the entertainer's three actions at a stage table: waiting for a seat, performing and
 * ordering. The actions find the table and the wanted items through the Entertainer record on his
 * object, which the fixture fills in. That record, the table and the score are shared by the cases
 * of a test, so the loops reset them or destroy the guest between passes. An action may be
 * destroyed once it ends, so a null handle and a finished action both count as ended.
 */
#include "actors/characters/Companions.h"
#include "actors/venues/entertainer/EntertainerActions.h"

#include "game/actors/venues/VenueFixture.h"

namespace nk::testing {
namespace {

constexpr int kShowPoints = 25;

/// A stage table with four seats behind its head and the entertainer's record pointing at it.
class EntertainerTest : public VenueWorld {
protected:
    EntertainerTest() {
        balance->scoreBonusSheet =
            Sheet(MakeTable("ScoreBonus", {{"#id", "#value"}, {"Entertainer", std::to_string(kShowPoints)}}),
                  "BalanceSheet");
        table = &AddStation("StageTable", "table");
        for (int i = 0; i < kSeats; ++i) {
            Object& seat = world.CreateObject("Seat" + std::to_string(i), &table->GetObject());
            seats.push_back(seat.AddComponent<NodeFollower>());
            // Added in index order, so seats[i] is also the table's follower node i.
            table->nodeNPC->followerNodes.emplace_back(seats.back());
        }
        Character& tilly = AddCustomer("Tilly");
        tilly.characterType = Character::CharacterType::npc;
        entertainer = &tilly.GetObject();
        record = entertainer->AddComponent<Entertainer>();
        record->myTable = table;
        record->requiredItems = {"lemonade"};
    }

    /// A guest at the table's head leading `followers` others.
    Character& Group(int followers) {
        Character& guest = Seat("Guest", *table);
        auto* group = guest.GetObject().AddComponent<CharacterLeader>();
        for (int i = 0; i < followers; ++i)
            group->followers.emplace_back(&AddCustomer("Follower" + std::to_string(i)));
        return guest;
    }

    static constexpr int kSeats = 4;
    Usable* table = nullptr;
    std::vector<NodeFollower*> seats;
    Object* entertainer = nullptr;
    Entertainer* record = nullptr;
};

TEST_F(EntertainerTest, HeTakesTheSeatAfterTheGroupWhenOneIsLeft) {
    struct Case {
        int followers;
        int seat;  // -1: he keeps waiting
    };
    // The guest sits at the head, so the free seat's index equals the number of followers: two
    // followers leave him seats[2], three leave seats[3], and four use up all kSeats.
    const std::vector<Case> cases = {{0, 0}, {2, 2}, {3, 3}, {4, -1}};
    for (const Case& c : cases) {
        Character& guest = Group(c.followers);
        // The record outlives the pass. A seat kept from the previous case would break the check
        // that the full table gives him none.
        record->currentSeat.Reset();
        Ref<Action> waiting(&Fired<ActionEntertainer>(*entertainer, Data("actionEntertainer", "1000")));
        Frame();
        if (c.seat < 0) {
            EXPECT_TRUE(waiting && !waiting->IsFinished()) << c.followers << " followers fill the table";
            EXPECT_FALSE(record->currentSeat);
        } else {
            EXPECT_TRUE(!waiting || waiting->IsFinished()) << c.followers;
            EXPECT_EQ(record->currentSeat.Get(), seats[size_t(c.seat)]) << c.followers;
        }
        if (waiting)
            world.DestroyNow(*waiting.Get());
        // Frees the head of the table for the next case's guest.
        world.DestroyNow(guest.GetObject());
        Frame();
    }
}

TEST_F(EntertainerTest, ThePerformancePaysOnceEvenWhenTheGroupLeavesAtOnce) {
    for (bool groupStays : {true, false}) {
        // Both passes compare with a single payment, so the first pass's points must not carry
        // over.
        level->SetScore(0);
        Character* guest = groupStays ? &Group(0) : nullptr;
        auto* show = entertainer->AddComponent<ActionEntertaining>();
        show->Init(Data("actionEntertaining", "1000"));
        Ref<Action> running(show);
        // Far shorter than the show's duration of 1000, so a show that ends here has ended for
        // want of a group.
        Run(0.5);
        EXPECT_EQ(level->Score(), kShowPoints) << (groupStays ? "group stays" : "group gone");
        EXPECT_EQ(!running || running->IsFinished(), !groupStays);
        if (guest) {
            world.DestroyNow(guest->GetObject());
            Frame();
            EXPECT_TRUE(!running || running->IsFinished()) << "the group has gone";
            // The group's leaving ends the show but must not pay the bonus a second time.
            EXPECT_EQ(level->Score(), kShowPoints);
        }
        Frame();
    }
}

TEST_F(EntertainerTest, HisOrderEndsWhenHeIsLeftAloneAtTheTable) {
    for (bool groupStays : {true, false}) {
        Character* guest = groupStays ? &Group(0) : nullptr;
        // Seated directly, without the waiting action, in the first seat, which is the one he gets
        // beside a guest with no followers.
        seats[0]->Register(*entertainer->GetComponent<Character>());
        Ref<Action> order(
            &Fired<ActionEntertainerRequireItem>(*entertainer, Data("actionEntertainerOrder", "1000")));
        // The data passed in names no items, so the list can only come from the record's
        // requiredItems. It is read before a frame runs, as the order may be gone after one.
        EXPECT_EQ(static_cast<ActionRequireItem*>(order.Get())->originalRequireItemList,
                  std::vector<std::string>{"lemonade"});
        Frame();
        EXPECT_EQ(!order || order->IsFinished(), !groupStays) << (groupStays ? "group stays" : "group gone");
        if (order)
            world.DestroyNow(*order.Get());
        if (guest)
            world.DestroyNow(guest->GetObject());
        Frame();
    }
}

}  // namespace
}  // namespace nk::testing
