/*
 * Drives a station through its timed waiting state and checks the ways out of it: time running
 * out, work being completed, and a block. Station() wires the waiting state's events to the plain
 * states "over" and "done"; the tests then advance time and read the name of the active state. A
 * guest's long action stands for the customer, and its end shows that the customer was released.
 */
#include "actors/venues/waiting/StateUsableWaiting.h"

#include "game/actors/venues/VenueFixture.h"

namespace nk::testing {
namespace {

class StateUsableWaitingTest : public VenueWorld {
protected:
    StateUsableWaitingTest() {
        SetStates({{"waiting", "StateUsableWaiting", "1", ""},
                   {"over", "StateSimple", "", ""},
                   {"done", "StateSimple", "", ""}});
    }

    Usable& Station(const std::string& name, bool head = true) {
        return MachineStation(name, "waiting",
                              {{"waiting", "OnTimeout", "over"},
                               {"waiting", "onTimeout", "over"},
                               {"waiting", "OnComplete", "done"}},
                              head);
    }
};

TEST_F(StateUsableWaitingTest, RunningOutOfTimeMovesTheStationOnOnce) {
    struct Case {
        const char* what;
        bool head;
        bool customer;
    };
    const std::vector<Case> cases = {
        {"a phone", false, false}, {"nobody at the head", true, false}, {"a waiting customer", true, true}};
    for (const Case& c : cases) {
        Usable& station = Station(c.what, c.head);
        ASSERT_NE(station.GetCurrentState(), nullptr) << c.what;
        Action* waiting = nullptr;
        // The guest's action waits 100, far beyond the 1.4 run below, so only the station can end
        // it here.
        if (c.customer)
            waiting = &Fired<ActionSimple>(Seat(std::string(c.what) + "_guest", station).GetObject(),
                                           Data("actionWait", "100"));
        // The Ref empties if the action is destroyed, so the last check can accept a removed
        // action as well as a finished one.
        Ref<Action> alive(waiting);
        // The two runs bracket the limit: still waiting at 0.9, moved on by 0.9 + 0.5 = 1.4.
        Run(0.9);
        EXPECT_EQ(station.ActiveStateName(), "waiting") << c.what;
        Run(0.5);
        EXPECT_EQ(station.ActiveStateName(), "over") << c.what;
        if (c.customer) {
            EXPECT_TRUE(!alive || alive->IsFinished()) << c.what << ": the customer gave up";
        }
    }
}

TEST_F(StateUsableWaitingTest, AClickStopsTheClockAndTheCustomerIsServedAfterTheWork) {
    Usable& station = Station("Post");
    Character& guest = Seat("Swimmer", station);
    Ref<Action> order(&Fired<ActionSimple>(guest.GetObject(), Data("actionWait", "100")));
    auto* state = dynamic_cast<StateUsableWaiting*>(station.GetCurrentState());
    ASSERT_NE(state, nullptr);
    state->MouseUpHandler();
    Run(3);
    EXPECT_EQ(station.ActiveStateName(), "waiting") << "a clicked station never times out by itself";
    ASSERT_TRUE(order && !order->IsFinished());

    Object& nelka = Heroine();
    Ref<Action> work(&Fired<ActionSimple>(nelka, Data("controllableWork", "100"), &station));
    // Completion is reported by hand, so the work's own length of 100 plays no part.
    station.OnActionComplete(work.Get());
    EXPECT_EQ(station.ActiveStateName(), "done");
    EXPECT_FALSE(order->IsFinished()) << "served only a moment later";
    Run(0.2);
    EXPECT_TRUE(!order || order->IsFinished());
}

TEST_F(StateUsableWaitingTest, ABlockedStationDoesNotWait) {
    Usable& station = Station("Bell");
    // Station() has already entered the waiting state by now, hence the event that enters it anew.
    station.isBlocked = true;
    station.SendFSMEvent("again");  // a fresh waiting state on a blocked station
    Frame();
    EXPECT_EQ(station.ActiveStateName(), "over");
}

}  // namespace
}  // namespace nk::testing
