/*
 * Checks how StateMachine follows a graph of named states, whether the graph is loaded from XML or
 * built in code. The fixture puts a small menu graph into the in-memory files, Make loads it by
 * path, and the tests send events and read ActiveStateName straight away, without stepping the
 * world. Subscribers to stateChanged and a Journal component record what the machine reports along
 * the way. The last test feeds broken text to MachineGraph::Parse directly.
 */
#include "engine/motion/StateMachine.h"

#include "MotionFixtures.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"

namespace nk::motion_test {
namespace {

constexpr const char* kMenu = R"(<machine start="Closed">
  <state name="Closed"><on event="open" to="Opening"/></state>
  <state name="Opening" onEnter="OnTick"><on event="opened" to="Open"/></state>
  <state name="Open"><on event="close" to="Closed"/></state>
  <any><on event="reset" to="Closed"/></any>
</machine>)";

class StateMachineTest : public MotionTest {
protected:
    // Must run before Make, which loads the graph from this path. The base class is already
    // constructed here, so `files` and `world` can be used.
    StateMachineTest() { files["fsm/menu.xml"] = kMenu; }

    StateMachine& Make(Object& object) {
        auto* machine = object.AddComponent<StateMachine>();
        machine->SetGraphPath("fsm/menu.xml");
        return *machine;
    }

    Object& object = world.CreateObject("Menu");
};

TEST_F(StateMachineTest, EventsTakeEffectBeforeSendReturns) {
    StateMachine& machine = Make(object);
    struct Step {
        const char* event;
        const char* state;
    };
    const Step steps[] = {
        {"open", "Opening"},  {"Open", "Opening"},  // names are case-sensitive
        {"close", "Opening"},                       // unknown here: nothing changes
        {"opened", "Open"},   {"nonsense", "Open"}, {"reset", "Closed"},
    };
    int changes = 0;
    machine.stateChanged.Subscribe(
        nullptr, [&](const std::string&, const std::string&, const std::string&) { ++changes; });
    for (const Step& step : steps) {
        machine.SendEvent(step.event);
        EXPECT_EQ(machine.ActiveStateName(), step.state) << step.event;
    }
    // open, opened and reset each change the state; the three events that match no transition must
    // not notify.
    EXPECT_EQ(changes, 3);
}

TEST_F(StateMachineTest, NestedSendsWaitForTheChangeInProgress) {
    StateMachine& machine = Make(object);
    std::vector<std::string> heard;
    // This subscriber sends from inside the notification and is registered ahead of the recorder
    // on purpose. If a nested send took effect at once, the recorder would hear Open>Closed first
    // and Closed>Opening last. Waiting lets both subscribers hear one change before the next
    // begins.
    machine.stateChanged.Subscribe(nullptr,
                                   [&](const std::string&, const std::string& to, const std::string&) {
                                       if (to == "Opening")
                                           machine.SendEvent("opened");
                                       if (to == "Open")
                                           machine.SendEvent("close");
                                   });
    machine.stateChanged.Subscribe(
        nullptr, [&](const std::string& from, const std::string& to, const std::string& event) {
            heard.push_back(from + ">" + to + ":" + event);
        });
    machine.SendEvent("open");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"Closed>Opening:open", "Opening>Open:opened", "Open>Closed:close"}));
    EXPECT_EQ(machine.ActiveStateName(), "Closed");
}

TEST_F(StateMachineTest, AMachineCanStartItsGraphElsewhere) {
    StateMachine& machine = Make(object);
    machine.SetStartState("Open");
    EXPECT_EQ(machine.ActiveStateName(), "Open");
    machine.SendEvent("close");
    // The close left the machine in Closed, which is also the graph's own start. Ending in Open
    // therefore shows that Reset goes to the overridden start state.
    machine.Reset();
    EXPECT_EQ(machine.ActiveStateName(), "Open");

    std::vector<std::string> errors;
    // The sink writes to a local vector by reference, so it has to be removed before the test
    // returns. The error must arrive while it is installed, that is, during Make or SetStartState.
    int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error)
            errors.emplace_back(line);
    });
    StateMachine& wrong = Make(world.CreateObject("Wrong"));
    wrong.SetStartState("Ajar");
    Log::RemoveSink(sink);
    EXPECT_EQ(wrong.ActiveStateName(), "Closed");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no start state 'Ajar'"), std::string::npos) << errors[0];
}

TEST_F(StateMachineTest, TheStartStateIsThereBeforeAnyFrame) {
    Object& inactive = world.CreateObject("Hidden");
    inactive.SetActive(false);
    auto* fromData = inactive.AddComponent<StateMachine>();
    Object& copy = world.CreateObject("Copy");
    auto* copied = copy.AddComponent<StateMachine>();
    fromData->SetGraphPath("fsm/menu.xml");
    // The copy never gets a SetGraphPath call of its own; copying the fields has to be enough to
    // give it a graph and a start state.
    Registry::CopyFields(*copied, *fromData, CopyContext{});
    EXPECT_EQ(fromData->ActiveStateName(), "Closed");
    EXPECT_EQ(copied->ActiveStateName(), "Closed");
}

TEST_F(StateMachineTest, EntryHandlersAndCodeBuiltGraphs) {
    auto* journal = object.AddComponent<Journal>();
    StateMachine& machine = Make(object);
    machine.SendEvent("open");
    EXPECT_EQ(journal->calls, std::vector<std::string>{"tick"});

    auto* built = world.CreateObject("Built").AddComponent<StateMachine>();
    // States come into being by being named in a transition. No start is given, and the machine
    // begins in Idle, the first one named. An empty source state works like `<any>` in the XML, so
    // stop also leaves Busy.
    built->EditGraph().AddTransition("Idle", "go", "Busy");
    built->EditGraph().AddTransition("", "stop", "Idle");
    EXPECT_EQ(built->ActiveStateName(), "Idle");
    built->SendEvent("go");
    EXPECT_EQ(built->ActiveStateName(), "Busy");
    built->SendEvent("stop");
    EXPECT_EQ(built->ActiveStateName(), "Idle");
}

TEST_F(StateMachineTest, BadGraphsNameTheirLine) {
    const std::pair<const char*, int> cases[] = {
        {"<machine>\n<state name=\"A\"><on event=\"x\" to=\"B\"/></state>\n</machine>", 2},
        {"<machine start=\"Z\">\n<state name=\"A\"/></machine>", 1},
        {"<machine>\n</machine>", 1},
        {"<machine>\n<state name=\"A\"/>\n<state name=\"A\"/></machine>", 3},
    };
    for (const auto& [text, line] : cases) {
        try {
            MachineGraph::Parse("fsm/bad.xml", text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const LoadError& error) {
            EXPECT_EQ(error.Line(), line) << text;
        }
    }
}

}  // namespace
}  // namespace nk::motion_test
