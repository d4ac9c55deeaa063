/*
 * Drives events, coroutine routines and timers through a real World and checks who is called, how
 * often and in which order. Components made by AddComponent act as owners: their listeners, waits
 * and timers are tied to them. Time moves only when a test calls Step, so the tick counts follow
 * from the step lengths and the time scale. Routines are the exception at the start, since their
 * first stretch runs inside StartRoutine.
 */
#include "engine/scene/Event.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

class Listener : public Component {
public:
    void Hear(int value) { heard.push_back(value); }
    std::vector<int> heard;
};

TEST(EventTest, RaiseUsesSnapshotAndSkipsListenersThatLeftOrDied) {
    World world;
    Event<int> event;
    auto* a = world.CreateObject("A").AddComponent<Listener>();
    auto* b = world.CreateObject("B").AddComponent<Listener>();
    auto* c = world.CreateObject("C").AddComponent<Listener>();
    std::vector<std::string> order;
    // One entry for each call received, so both repeated and skipped calls show.
    event.Subscribe(a, [&](int) {
        order.push_back("a");
        event.Unsubscribe(b, &Listener::Hear);  // b leaves during the raise
        world.DestroyNow(c->GetObject());       // c's owner dies during the raise
        event.Subscribe(a, [&](int) { order.push_back("late"); });
    });
    event.Subscribe(b, &Listener::Hear);
    event.Subscribe(c, &Listener::Hear);
    // A listener without an owner is allowed. It stands before the last one on purpose, so that
    // its exception would cost a the value 7 if it ended the raise.
    event.Subscribe(nullptr, [&](int) { throw std::runtime_error("listener fault"); });
    event.Subscribe(a, &Listener::Hear);
    event.Raise(7);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(b->heard.empty());
    EXPECT_EQ(a->heard, (std::vector<int>{7}));  // the throwing listener did not end the raise
    // The first raise subscribed a "late" listener that its own snapshot lacked. This raise calls
    // it, and subscribes another that waits in turn, so order ends as a, a, late.
    event.Raise(8);
    EXPECT_EQ(order.back(), "late");
}

TEST(EventTest, SameMethodTwiceStacksAndUnsubscribeTakesOne) {
    World world;
    Event<int> event;
    auto* a = world.CreateObject("A").AddComponent<Listener>();
    event.Subscribe(a, &Listener::Hear);
    event.Subscribe(a, &Listener::Hear);
    event.Raise(1);
    event.Unsubscribe(a, &Listener::Hear);
    event.Raise(2);
    // Two subscriptions hear the 1 twice. Unsubscribe takes one away, and the 2 arrives once.
    EXPECT_EQ(a->heard, (std::vector<int>{1, 1, 2}));
}

/// Counts in a routine, reading a Ref to another object that may die meanwhile.
class Counter : public Component {
public:
    Ref<Object> watched;
    int ticks = 0;
    bool sawDeath = false;

    Routine Count(int steps) {
        for (int i = 0; i < steps; ++i) {
            ++ticks;
            // The Ref is tested anew after each wait, because the object may have been destroyed
            // while the routine was suspended.
            if (!watched)
                sawDeath = true;
            co_await Seconds{0.1};
        }
    }
    Routine EveryFrame() {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

TEST(RoutineTest, FirstStepRunsInsideStartAndWaitsFollowTheClock) {
    World world;
    auto* counter = world.CreateObject("C").AddComponent<Counter>();
    Object& watched = world.CreateObject("W");
    counter->watched = Ref<Object>(watched);
    counter->StartRoutine(counter->Count(5));
    EXPECT_EQ(counter->ticks, 1);
    world.Step(0.05);
    EXPECT_EQ(counter->ticks, 1);
    world.DestroyNow(watched);
    // The clock reaches 0.15, 0.25 and 0.35, and each step ends one 0.1 wait: 1 + 3 = 4 ticks.
    // Count(5) leaves one tick over, so the loop can't have run out.
    for (int i = 0; i < 3; ++i)
        world.Step(0.1);
    EXPECT_EQ(counter->ticks, 4);
    EXPECT_TRUE(counter->sawDeath);
}

TEST(RoutineTest, ScaledWaitsFreezeAtScaleZeroButFrameWaitsGoOn) {
    World world;
    auto* slow = world.CreateObject("S").AddComponent<Counter>();
    auto* frames = world.CreateObject("F").AddComponent<Counter>();
    slow->StartRoutine(slow->Count(10));
    frames->StartRoutine(frames->EveryFrame());
    // Both routines have already ticked once inside StartRoutine. Ten steps then add ten ticks to
    // the frame wait (11) and none to the wait in seconds (1).
    world.SetTimeScale(0);
    for (int i = 0; i < 10; ++i)
        world.Step(0.1);
    EXPECT_EQ(slow->ticks, 1);
    EXPECT_EQ(frames->ticks, 11);
}

TEST(RoutineTest, RoutineDiesWithItsComponentEvenWhileRunning) {
    World world;
    Object& object = world.CreateObject("C");
    auto* counter = object.AddComponent<Counter>();
    RoutineId id = counter->StartRoutine(counter->EveryFrame());
    world.Step(0.016);
    EXPECT_TRUE(counter->IsRunning(id));
    int ticks = counter->ticks;
    world.Destroy(*counter);
    world.Step(0.016);  // the frame's end removes it
    world.Step(0.016);
    // The endless routine would leave a wait behind if removing its component did not drop it.
    EXPECT_EQ(world.Waits().Count(), 0u);
    EXPECT_LE(ticks, 3);
}

TEST(TimerTest, DelaysFollowTheirClocks) {
    World world;
    auto* owner = world.CreateObject("T").AddComponent<Counter>();
    std::vector<std::string> fired;
    owner->After(0, [&] { fired.push_back("scaled0"); });
    owner->After(
        0, [&] { fired.push_back("real0"); }, TimeKind::Real);
    EXPECT_EQ(fired, (std::vector<std::string>{"real0"}));  // real time, no delay: at once
    TimerId repeating = owner->Every(0.1, 0.1, [&] { fired.push_back("tick"); });
    world.SetTimeScale(0);
    owner->After(
        0.2, [&] { fired.push_back("real0.2"); }, TimeKind::Real);
    world.Step(0.25);
    // The scaled timer with no delay is due even at scale 0, but it needs a step to fire. The real
    // one is due because 0.25 passes 0.2, and "tick" stays out because its clock stands still.
    EXPECT_EQ(fired, (std::vector<std::string>{"real0", "scaled0", "real0.2"}));
    world.SetTimeScale(1);
    world.Step(0.1);
    world.Step(0.1);
    owner->CancelTimer(repeating);
    world.Step(0.1);
    // Two steps of 0.1 at scale 1 give two ticks. The third step comes after the cancel and adds
    // none.
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "tick"), 2);
}

}  // namespace
}  // namespace nk
