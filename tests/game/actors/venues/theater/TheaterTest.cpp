/*
 * Follows the theater's door through its round of empty, entering, film and leaving, and checks
 * what each stage does to the people around it. Most tests send events straight to the door's
 * machine to reach a stage and then count frames to see when it ends. Customers stand on the
 * door's head node or on the seats, and the heroine's ticket check opens the door. Tests with
 * several cases destroy their door after each one, so the next case starts with a fresh station.
 * The last two tests cover actions that work on the door's animation and its dial.
 */
#include "actors/venues/theater/Theater.h"
#include "ui/counters/Counters.h"

#include "game/actors/venues/theater/StageFixture.h"

#include <memory>

namespace nk::testing {
namespace {

/// A seated guest whose release walks it off its seat, so that the line behind moves up.
class WalkingGuest : public KeptAction {
public:
    // While this is null the guest stays on its place when released.
    NodeQueue* seat = nullptr;

    void OnTimeout() override {
        // The base class ends the action first; leaving the seat comes after that.
        Action::OnTimeout();
        if (seat)
            seat->Clear(*GetCharacter());
    }
};

class TheaterTest : public StageWorld {
protected:
    Usable& Door() { return Station("Door", "door"); }

    /// Sends the door's machine on by the events and lets the new state start.
    void Move(Usable& door, std::initializer_list<const char*> events) {
        // The events follow each other with no frame between them, so the door passes through the
        // earlier states without spending time there.
        for (const char* event : events)
            door.SendFSMEvent(event);
        Frame();
    }

    // The door must already be in TheaterEntering, because the result refers to that running
    // state.
    StateTheaterEntering& Entering(Usable& door) {
        auto* entering = dynamic_cast<StateTheaterEntering*>(door.GetCurrentState());
        EXPECT_NE(entering, nullptr) << StateId(door);
        return *entering;
    }

    /// Admits one customer standing at the door and returns the points it brought.
    int Admit(Usable& door, const std::string& name) {
        ActionTheaterLine& line = Waiting<ActionTheaterLine>(name, *door.nodeNPC);
        // Measuring the difference gives the points of this admission alone, whatever was scored
        // before.
        int before = level->Score();
        Entering(door).LetIn();
        // The customer is taken off the head by hand, as nobody walks here, which frees the place
        // for the next one.
        door.nodeNPC->Clear(*line.GetCharacter());
        return level->Score() - before;
    }
};

TEST_F(TheaterTest, AdmissionPointsGrowWithTheAudienceAndStartAgainAtTheNextShow) {
    Usable& door = Door();
    Move(door, {"OnService"});
    int before = level->Score();
    Entering(door).LetIn();
    EXPECT_EQ(level->Score(), before) << "nobody at the door: no points";

    std::vector<int> points;
    for (const char* name : {"A", "B", "C"})
        points.push_back(Admit(door, name));
    EXPECT_EQ(points, (std::vector<int>{10, 15, 20}));

    // Three timeouts lead through film and leaving to empty, and the service opens the door for
    // the next show.
    Move(door, {"OnTimeout", "OnTimeout", "OnTimeout", "OnService"});
    ASSERT_EQ(StateId(door), "TheaterEntering");
    EXPECT_EQ(Admit(door, "D"), 10);
}

// Each admission starts the 3 s again: a customer let in at 2 s moves the closing to 2 + 3 = 5 s.
TEST_F(TheaterTest, EnteringDoorClosesThreeSecondsAfterOpeningOrTheLastAdmission) {
    struct Case {
        double admitAt;  // seconds after opening; negative: nobody comes
        double closesAt;
    };
    for (Case c : {Case{-1, 3}, Case{2, 5}}) {
        SCOPED_TRACE(c.admitAt);
        Usable& door = Door();
        Move(door, {"OnService"});
        // Move() has already run one frame in the new state, so the count starts there.
        double t = kFrame;
        // `t` is captured by reference, so each call goes on from where the last one stopped.
        auto runTo = [&](double until) {
            for (; t < until - 1e-9; t += kFrame)
                Frame();
        };
        if (c.admitAt >= 0) {
            runTo(c.admitAt);
            Admit(door, "A");
        }
        // The checks lie 0.2 s, or four frames, on each side of the expected moment.
        runTo(c.closesAt - 0.2);
        EXPECT_EQ(StateId(door), "TheaterEntering");
        runTo(c.closesAt + 0.2);
        EXPECT_EQ(StateId(door), "TheaterFilm");
        world.DestroyNow(door.GetObject());
    }
}

// A film that starts after the day has ended runs five times as fast from the beginning: 40 / 5 =
// 8 s.
TEST_F(TheaterTest, FilmRunsItsLengthAndHurriesAfterTheDayEnds) {
    struct Case {
        bool endedBefore;
        double dayEndsAt;  // seconds into the film; negative: not during it
        double endsAt;
    };
    // 40 s ending at 10 s: the 30 s left run five times as fast, in 6 s.
    for (Case c : {Case{false, -1, 40}, Case{false, 10, 16}, Case{true, -1, 8}}) {
        SCOPED_TRACE(c.endsAt);
        // The flag covers a film that starts late, while the event raised below covers one that is
        // already running.
        level->hasDayEnded = c.endedBefore;
        Usable& door = Door();
        Move(door, {"OnService", "OnTimeout"});
        ASSERT_EQ(StateId(door), "TheaterFilm");
        double t = kFrame;
        auto runTo = [&](double until) {
            for (; t < until - 1e-9; t += kFrame)
                Frame();
        };
        if (c.dayEndsAt >= 0) {
            runTo(c.dayEndsAt);
            TMLevel::OnDayEnd.Raise();
        }
        runTo(c.endsAt - 0.2);
        EXPECT_EQ(StateId(door), "TheaterFilm");
        runTo(c.endsAt + 0.2);
        EXPECT_EQ(StateId(door), "TheaterLeaving");
        world.DestroyNow(door.GetObject());
    }
}

// Neither condition is enough alone: a ticket check with nobody there and another action with a
// customer there both leave the door empty.
TEST_F(TheaterTest, EmptyDoorOpensOnlyForATicketCheckWithSomebodyAtTheDoor) {
    struct Case {
        bool ticket;
        bool customer;
        const char* state;
    };
    for (Case c : {Case{true, true, "TheaterEntering"}, Case{true, false, "TheaterEmpty"},
                   Case{false, true, "TheaterEmpty"}}) {
        SCOPED_TRACE(std::string(c.ticket ? "ticket" : "other") + (c.customer ? " customer" : " nobody"));
        Usable& door = Door();
        if (c.customer)
            Waiting<ActionTheaterLine>("A", *door.nodeNPC);
        Object& heroine = Heroine();
        // The cast gives both branches the common type Action*, which the conditional needs.
        Action* action = c.ticket ? static_cast<Action*>(heroine.AddComponent<ActionCheckTicket>())
                                  : heroine.AddComponent<KeptAction>();
        action->targetUsable = &door;
        action->Fire();
        // The state is read without running a frame, so the door must change during Fire() itself.
        EXPECT_EQ(StateId(door), c.state);
        world.DestroyNow(door.GetObject());
        world.DestroyNow(heroine);
        // The customer is an object of its own and exists in two of the three cases, so it is
        // looked up before being removed.
        if (Object* a = world.FindByName("A"))
            world.DestroyNow(*a);
        Frame();
    }
}

TEST_F(TheaterTest, TicketCheckDropsRepeatedClicksAndQueuesTheNextWhileCustomersCome) {
    struct Case {
        bool customerAtDoor;
        size_t chainAfter;
    };
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.customerAtDoor);
        Usable& door = Door();
        Move(door, {"OnService"});
        if (c.customerAtDoor)
            Waiting<ActionTheaterLine>("A", *door.nodeNPC);
        Object& heroine = Heroine();
        auto* chain = heroine.GetComponent<Controllable>();
        ActionData data;
        // The type is KeptAction, so the check started next stays on the heroine and can be found
        // there.
        data.id = "controllableTicket";
        data.type = "KeptAction";
        for (int i = 0; i < 5; ++i) {
            Controllable::ActionChainElement element;
            element.targetUsable = &door;
            element.actionData = data;
            // The first element is the check under way, and the other four are repeated clicks on
            // the same door.
            element.started = i == 0;
            chain->EditActionChain().push_back(element);
        }
        auto* ticket = heroine.AddComponent<ActionCheckTicket>();
        ticket->targetUsable = &door;
        // The ticket shares its target and data with the queued elements, which makes them repeats
        // of it.
        ticket->aData = data;
        ticket->Fire();
        ticket->Complete();
        // With a customer at the door one request remains and starts as the new check; with nobody
        // there the chain is emptied.
        EXPECT_EQ(chain->ActionChain().size(), c.chainAfter);
        EXPECT_EQ(heroine.GetComponent<KeptAction>() != nullptr, c.chainAfter == 1) << "the new check starts";
        world.DestroyNow(door.GetObject());
        world.DestroyNow(heroine);
        if (Object* a = world.FindByName("A"))
            world.DestroyNow(*a);
        Frame();
    }
}

// The head guest leaves its seat when released, which can move the line while the others still
// wait. The two frames below show that each guest is released all the same.
TEST_F(TheaterTest, LeavingReleasesTheHeadSeatAtOnceAndTheOthersOneFrameLater) {
    Registry::Add<WalkingGuest, Action>("WalkingGuest");
    std::vector<NodeQueue*> places;
    Seats(2, places);
    // A finished action goes at the frame's end: the audience is held by handles.
    std::vector<Ref<Action>> audience;
    std::vector<Ref<Satisfaction>> patience;
    for (size_t i = 0; i < places.size(); ++i) {
        auto& guest = Waiting<WalkingGuest>("Guest" + std::to_string(i), *places[i]);
        guest.seat = places[i];
        audience.emplace_back(&guest);
        patience.emplace_back(guest.GetComponent<Satisfaction>());
    }
    // A low start makes the rise above 90 after the release stand out.
    for (const Ref<Satisfaction>& level : patience)
        level->SetSatisfactionLevel(20);
    Usable& door = Door();
    // These three events bring the door to TheaterLeaving, and the frame below lets that state
    // begin.
    door.SendFSMEvent("OnService");
    door.SendFSMEvent("OnTimeout");
    door.SendFSMEvent("OnTimeout");

    // An empty handle counts as finished, since the action may already have been removed.
    auto finished = [](const Ref<Action>& guest) { return !guest || guest->IsFinished(); };
    Frame();
    EXPECT_TRUE(finished(audience[0]));
    EXPECT_GT(patience[0]->SatisfactionLevel(), 90);
    EXPECT_FALSE(finished(audience[1]));
    EXPECT_FALSE(finished(audience[2]));
    Frame();
    EXPECT_TRUE(finished(audience[1]));
    EXPECT_TRUE(finished(audience[2]));

    // With the two frames above this makes 2.9 s in the state, and the next run brings it to 3.3
    // s, so leaving takes about 3 s.
    Run(2.8);
    EXPECT_EQ(StateId(door), "TheaterLeaving");
    Run(0.4);
    EXPECT_EQ(StateId(door), "TheaterEmpty");
}

TEST_F(TheaterTest, LineTimerRunsOnlyWhileTheDoorIsEmpty) {
    Usable& door = Door();
    // The duration of 100 s lets the timer run without coming near its end.
    ActionTheaterLine& line = Waiting<ActionTheaterLine>("A", *door.nodeNPC, "100");
    Run(1);
    float waited = line.Timelapse();
    EXPECT_GT(waited, 0.5f);
    Move(door, {"OnService"});
    Run(1);
    // The value was read before Move(), so it also shows that the frame inside Move() added
    // nothing.
    EXPECT_FLOAT_EQ(line.Timelapse(), waited);
}

TEST_F(TheaterTest, ToggleOpensOnlyForOpenInAnyCase) {
    // The first pair is spelled out to fix the element type for the other two.
    for (auto [item, state] :
         {std::pair{"Open", "door_open"}, {"close", "door_closed"}, {"", "door_closed"}}) {
        SCOPED_TRACE(item);
        Object& door = world.CreateObject("Door");
        auto* animator = door.AddComponent<Animator>();
        animator->SetGraphPath("animations/door.graph.xml");
        door.AddComponent<Usable>()->animator = animator;
        // The frame lets the animator start before the action asks it for a state.
        Frame();
        auto* toggle = door.AddComponent<ActionToggleTheaterDoor>();
        toggle->aData.item = item;
        toggle->Fire();
        EXPECT_EQ(animator->CurrentStateName(), state);
        world.DestroyNow(door);
    }
}

TEST_F(TheaterTest, TimerActionRunsTheDialToItsEndAndNoFurther) {
    struct Case {
        const char* item;
        float start;
        float half;
        float end;
    };
    // The item gives the value at which the dial ends, and the dial starts from the opposite one.
    for (Case c : {Case{"1", 0, 0.5f, 1}, Case{"0", 1, 0.5f, 0}}) {
        SCOPED_TRACE(c.item);
        Object& door = world.CreateObject("Door");
        auto* dial = world.CreateObject("Timer", &door).AddComponent<CutoutCounter>();
        Frame();
        auto* timer = door.AddComponent<ActionStartTheaterTimer>();
        timer->aData.item = c.item;
        timer->aData.duration = "2";
        timer->Fire();
        // The start value must be there right after Fire(), before a frame has run.
        EXPECT_FLOAT_EQ(dial->GetValue(), c.start);
        Run(1);
        // One frame moves the dial by 0.05 / 2 = 0.025, so the tolerance of 0.03 allows for being
        // one frame off.
        EXPECT_NEAR(dial->GetValue(), c.half, 0.03f);
        // This goes 1 s past the 2 s duration, so a dial that kept running would leave its range.
        Run(2);
        EXPECT_FLOAT_EQ(dial->GetValue(), c.end);
        world.DestroyNow(door);
    }
}

}  // namespace
}  // namespace nk::testing
