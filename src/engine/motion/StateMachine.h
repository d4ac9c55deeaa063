#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

template <typename T>
class Schema;

/// Named states and the events that move between them, read from XML or built in code:
///     <machine start="Closed">
///       <state name="Closed" onEnter="OnClosed">     onEnter: a handler called on the object's components
///         <on event="open" to="Open"/>
///       </state>
///       <state name="Open"><on event="close" to="Closed"/></state>
///       <any><on event="reset" to="Closed"/></any>   from every state
///     </machine>
/// Event names are case-sensitive; a state's own transitions come before "any" ones.
class MachineGraph {
public:
    struct Transition {
        std::string event;
        int to = 0;
    };
    struct State {
        std::string name;
        std::string onEnter;
        std::vector<Transition> transitions;
    };

    /// Throws LoadError naming the file and line on malformed data or unknown states.
    static std::shared_ptr<const MachineGraph> Parse(std::string file, std::string_view text);

    /// Adds a state (the first one added is the start) and returns its index; an existing name returns its
    /// index.
    int AddState(std::string name, std::string onEnter = {});
    /// Adds both states if needed. An empty `from` means any state.
    void AddTransition(std::string_view from, std::string event, std::string_view to);
    void SetStart(std::string_view state);

    int FindState(std::string_view name) const;
    /// The state `event` leads to from state `from`, or -1.
    int Target(int from, std::string_view event) const;
    int Start() const { return _start; }
    const std::vector<State>& States() const { return _states; }

private:
    std::vector<State> _states;
    std::vector<Transition> _any;
    int _start = 0;
};

/// A component that is always in one state of a MachineGraph and moves when sent events.
///
/// Guarantees:
/// - The start state is in force from creation (or from the first question asked of an
///   object never active), not from the first frame.
/// - SendEvent takes effect before it returns. An event the active state does not know
///   changes nothing.
/// - An event sent while a change is being announced (by a listener or an entry
///   handler) waits until that change is complete, then takes effect, in order, still
///   within the outermost SendEvent.
class StateMachine : public Component {
public:
    static void Describe(Schema<StateMachine>& schema);

    /// Raised after each change with the state left, the state entered and the event.
    Event<const std::string&, const std::string&, const std::string&> stateChanged;

    /// Uses the graph file at `path` and enters its start state (or the machine's own,
    /// the "start" field, which Reset also returns to).
    void SetGraphPath(std::string path);
    void SetGraph(std::shared_ptr<const MachineGraph> graph);
    /// Starts in `state` instead of the graph's start (empty: the graph's); takes effect
    /// at once when the machine stands in its start.
    void SetStartState(std::string state);
    /// The graph built in code; the machine enters its start state on first use.
    MachineGraph& EditGraph();

    void SendEvent(const std::string& event);
    /// The active state's name; empty without a graph.
    const std::string& ActiveStateName();
    bool IsInState(std::string_view state) { return ActiveStateName() == state; }
    /// Back to the start state, announced as a change by the event "reset" when it moves;
    /// queued like an event when sent during an announcement.
    void Reset();

protected:
    void OnCreate() override { EnsureGraph(); }

private:
    struct Pending {
        std::string event;
        bool reset = false;  // back to the start state, whatever the event
    };

    void EnsureGraph();
    /// The state the machine starts in: `_startState` when set, else the graph's start.
    int StartIndex() const;
    /// Queues the request and, unless a change is being announced, works through the queue.
    void Send(Pending request);
    void Enter(int state, const std::string& event);

    std::string _graphPath;
    /// Starts one graph in another of its states; empty: the graph's own start.
    std::string _startState;
    std::shared_ptr<const MachineGraph> _graph;
    std::shared_ptr<MachineGraph> _built;
    bool _loadFailed = false;
    int _active = -1;
    std::deque<Pending> _pending;
    bool _draining = false;
};

}  // namespace nk
