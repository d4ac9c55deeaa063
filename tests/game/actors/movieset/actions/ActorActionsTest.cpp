/*
 * Checks how actors on the set register, perform, take orders and leave. Act and Order seat a
 * character at a spot, attach an action, run a frame so that it registers, and then fire it.
 * Dismissals go through the controller, or start from an actor who gives up, and hearts, machine
 * states and completion times show the outcome. Those times are read from completedAt and count
 * from the moment a test sets elapsed to zero.
 */
#include "game/actors/movieset/actions/MovieSetActionsFixture.h"

#include <algorithm>

namespace nk::testing {
namespace {

class ActorActionsTest : public SetActionsWorld {
protected:
    // The set comes first, because the actions register with its controller in the frame that Act
    // and Order run.
    ActorActionsTest() {
        controller = &AddSet();
        RecordCompletions();
    }

    /// An actor standing at a spot of his own with a fired act.
    ActionAct& Act(const std::string& name, Usable& spot) {
        Character& actor = Seat(name, spot);
        auto* act = actor.GetObject().AddComponent<ActionAct>();
        // The data must be in place before the frame below starts the act.
        act->aData = Data("actionAct");
        Frame();  // registers and reads the spot
        act->Fire();
        return *act;
    }

    /// An actor at his spot who wants `item` before he acts.
    ActionActorRequireItem& Order(const std::string& name, Usable& spot, StateMachine** machine = nullptr) {
        Character& actor = Seat(name, spot);
        // The two exits differ, so the state reached tells how the order ended: actionAct after a
        // service, leave after a timeout.
        StateMachine& fsm = AddMachine(
            actor.GetObject(), "actionActorOrder",
            {{"actionActorOrder", "onService", "actionAct"}, {"actionActorOrder", "onTimeout", "leave"}});
        if (machine)
            *machine = &fsm;
        auto* order = actor.GetObject().AddComponent<ActionActorRequireItem>();
        order->aData = Data("actionActorOrder", "30", "tea", "yes");
        Frame();  // registers
        order->Fire();
        return *order;
    }

    /// The heroine hands over what she carries at the spot.
    void Deliver(Object& heroine, Usable& spot) {
        // Timeout finishes the delivery at once instead of waiting for its duration.
        Fired<ActionDeliverItem>(heroine, Data("controllableDeliverItem"), &spot).Timeout();
    }

    // Compares addresses only and never reads through the pointer, so it can be asked about an
    // action that has already ended.
    bool Registered(const Action* action) const {
        const auto& list = controller->RegisteredActors();
        return std::any_of(list.begin(), list.end(),
                           [&](const Ref<Action>& ref) { return ref.Get() == action; });
    }

    MovieSetController* controller = nullptr;
};

TEST_F(ActorActionsTest, AnActLightsItsSpotAndTakesTheSpotNumberFromTheStationsName) {
    struct Name {
        const char* station;
        int spot;
    };
    // Only the last digit counts, so Spot12 gives 2, and a name without a final digit or an empty
    // name gives 0.
    for (const Name& row : {Name{"ActorSpot3", 3}, Name{"ActorSpot", 0}, Name{"", 0}, Name{"Spot12", 2}})
        EXPECT_EQ(ActionAct::SpotNumber(row.station), row.spot) << row.station;

    Usable& spot = AddSpot("ActorSpot2");
    ActionAct& act = Act("Anna", spot);
    EXPECT_TRUE(Registered(&act));
    EXPECT_EQ(act.Param(), 2);
    // AddSpot switched this light off, so it can only be on because of the act.
    EXPECT_TRUE(spot.nodeNPC->GetObject().GetComponentInChildren<SpriteRenderer>()->IsEnabled());
}

TEST_F(ActorActionsTest, ALineWithoutDialogueChangesOnlyThePose) {
    ActionAct& act = Act("Anna", AddSpot("ActorSpot1"));
    Sheet lines(MakeTable("MovieSet", {{"#id", "#time", "#character", "#animation", "#dialogue"},
                                       {"1_2", "0:03", "Anna", "wave", ""},
                                       {"1_3", "0:05", "Anna", "", ""}}),
                "Level");
    struct Case {
        const char* id;
        const char* emot;
    };
    // Both rows play on the same act, in order. The second has no animation, so the pose from the
    // first, wave, has to survive it.
    for (const Case& row : {Case{"1_2", "wave"}, Case{"1_3", "wave"}}) {
        SCOPED_TRACE(row.id);
        act.PlayLine(MovieSceneData(lines.Get(row.id)));
        EXPECT_EQ(act.aData.emot, row.emot);
        EXPECT_FALSE(act.bubble);
    }
}

TEST_F(ActorActionsTest, DismissedActsLeaveOneAfterAnotherAndLaterWithBrokenHeartsWhenTheSceneFailed) {
    struct Case {
        bool failed;
        std::vector<double> leaves;
    };
    // Actors leave 0.7 s apart in the order they registered. A failed scene puts 0.8 s in front,
    // which turns 0, 0.7, 1.4 into 0.8, 1.5, 2.2.
    const Case cases[] = {{false, {0, 0.7, 1.4}}, {true, {0.8, 1.5, 2.2}}};
    int round = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.failed ? "failed" : "ended");
        completedAt.clear();
        std::vector<std::string> names;
        std::vector<Usable*> spots;
        for (int i = 1; i <= 3; ++i) {
            // The round number keeps names apart between cases: Actor01 to Actor03, then Actor11
            // to Actor13. Names are the keys of completedAt, so a repeated one would mix the
            // results.
            names.push_back("Actor" + std::to_string(round) + std::to_string(i));
            spots.push_back(&AddSpot("Spot" + std::to_string(round) + std::to_string(i)));
            Act(names.back(), *spots.back());
        }
        ++round;
        elapsed = 0;
        controller->DismissActors(nullptr, row.failed);
        // The list empties at once, although the actors are still to leave over the next seconds.
        EXPECT_TRUE(controller->RegisteredActors().empty());
        for (Usable* spot : spots)
            EXPECT_EQ(HeartShown(*spot), row.failed);
        // Long enough for the latest departure at 2.2 s.
        Advance(2.5);
        for (size_t i = 0; i < names.size(); ++i) {
            // Exactly one completion is expected; a second entry would mean an actor was dismissed
            // twice.
            ASSERT_EQ(completedAt[names[i]].size(), 1u) << names[i];
            EXPECT_NEAR(completedAt[names[i]][0], row.leaves[i], 0.06) << names[i];
            EXPECT_FALSE(HeartShown(*spots[i]));
        }
    }
}

TEST_F(ActorActionsTest, AnOrderServedLeadsToTheActAndADismissedOneTakesNoDelivery) {
    struct Case {
        const char* name;
        bool dismissFirst;
        const char* next;
        bool handedOver;
    };
    const Case cases[] = {{"served", false, "actionAct", true},
                          {"dismissed, then offered", true, "leave", false}};
    int n = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string suffix = std::to_string(n++);
        Usable& spot = AddSpot("Spot" + suffix);
        StateMachine* machine = nullptr;
        ActionActorRequireItem& order = Order("Bob" + suffix, spot, &machine);
        EXPECT_TRUE(Registered(&order));
        if (row.dismissFirst) {
            controller->DismissActors(nullptr, false);
            // The scene has not failed here, yet the heart shows: an actor with an open order is
            // disappointed either way, unlike one who is acting.
            EXPECT_TRUE(HeartShown(spot));
        }
        Object& heroine = Heroine({"tea"});
        heroine.SetName("Nelka" + suffix);
        Deliver(heroine, spot);
        // The tea leaves the inventory only if the order takes it.
        EXPECT_EQ(heroine.GetComponent<Inventory>()->items.empty(), row.handedOver);
        Run(1);
        EXPECT_EQ(machine->ActiveStateName(), row.next);
        EXPECT_FALSE(Registered(&order));
        EXPECT_FALSE(HeartShown(spot));
    }
}

TEST_F(ActorActionsTest, AnActorWhoGivesUpTakesTheOthersAlongOnceAndIsServedNoMore) {
    Usable& bobSpot = AddSpot("ActorSpot1");
    StateMachine* machine = nullptr;
    ActionActorRequireItem& order = Order("Bob", bobSpot, &machine);
    Usable& annaSpot = AddSpot("ActorSpot2");
    Usable& cleoSpot = AddSpot("ActorSpot3");
    Act("Anna", annaSpot);
    Act("Cleo", cleoSpot);
    elapsed = 0;

    order.Timeout();
    // A repeated round would show up below as a second completion for some actor.
    order.Timeout();  // a second give-up changes nothing
    EXPECT_TRUE(controller->RegisteredActors().empty());
    for (Usable* spot : {&bobSpot, &annaSpot, &cleoSpot})
        EXPECT_TRUE(HeartShown(*spot)) << spot->GetObject().Name();

    Object& heroine = Heroine({"tea"});
    Deliver(heroine, bobSpot);
    // The refused tea stays with the heroine and also stays on the order's list.
    EXPECT_EQ(heroine.GetComponent<Inventory>()->items, std::vector<std::string>{"tea"});
    EXPECT_EQ(order.recentRequireItemList, std::vector<std::string>{"tea"});

    Advance(2.5);
    EXPECT_EQ(machine->ActiveStateName(), "leave");
    // Bob leaves after the 0.8 s of a failed scene. The others queue without counting him, so Anna
    // also goes at 0.8 and Cleo 0.7 s later.
    const std::map<std::string, double> leaves{{"Bob", 0.8}, {"Anna", 0.8}, {"Cleo", 1.5}};
    for (const auto& [name, at] : leaves) {
        ASSERT_EQ(completedAt[name].size(), 1u) << name;
        EXPECT_NEAR(completedAt[name][0], at, 0.06) << name;
    }
}

}  // namespace
}  // namespace nk::testing
