/*
 * Runs an event-driven state machine over a graph of named states, built in code or parsed from
 * XML. States are referred to by index, with -1 meaning none. The component loads its graph on
 * demand, queues events and resets, and handles them one at a time: it looks up the target, makes
 * it active, tells listeners, then broadcasts the state's onEnter. Listeners may send further
 * events, replace the graph or destroy the component meanwhile, and the queue and the self
 * references are there for that.
 */
#include "engine/motion/StateMachine.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/motion/MotionAssets.h"
#include "engine/motion/MotionXml.h"
#include "engine/scene/Registry.h"

namespace nk {

// Graph -----------------------------------------------------------------

int MachineGraph::AddState(std::string name, std::string onEnter) {
    // A name already present returns its existing index and the new onEnter is dropped, so each
    // name has one state.
    if (int found = FindState(name); found >= 0)
        return found;
    _states.push_back({std::move(name), std::move(onEnter), {}});
    return int(_states.size()) - 1;
}

// Either state is created if missing, and an empty `from` adds a transition that applies in any
// state. Indices are used because adding the target can reallocate the state list.
void MachineGraph::AddTransition(std::string_view from, std::string event, std::string_view to) {
    int source = from.empty() ? -1 : AddState(std::string(from));
    int target = AddState(std::string(to));
    if (source < 0) {
        _any.push_back({std::move(event), target});
    } else {
        _states[size_t(source)].transitions.push_back({std::move(event), target});
    }
}

void MachineGraph::SetStart(std::string_view state) {
    _start = AddState(std::string(state));
}

int MachineGraph::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name)
            return int(i);
    }
    return -1;
}

int MachineGraph::Target(int from, std::string_view event) const {
    // The state's own transitions come before the ones for any state, and within a list the first
    // declared wins. With `from` at -1 only the latter are tried.
    if (from >= 0 && from < int(_states.size())) {
        for (const Transition& transition : _states[size_t(from)].transitions) {
            if (transition.event == event)
                return transition.to;
        }
    }
    for (const Transition& transition : _any) {
        if (transition.event == event)
            return transition.to;
    }
    return -1;
}

std::shared_ptr<const MachineGraph> MachineGraph::Parse(std::string file, std::string_view text) {
    MotionXml xml(file, text, "machine");
    auto graph = std::make_shared<MachineGraph>();
    pugi::xml_node root = xml.Root();
    // All states are added before any transition is read, so a transition may name a state that
    // appears later in the file.
    for (pugi::xml_node state : root.children("state")) {
        std::string name(xml.RequiredText(state, "name"));
        if (graph->FindState(name) >= 0)
            xml.Fail(state, "state '" + name + "' is defined twice");
        graph->AddState(name, std::string(xml.Text(state, "onEnter").value_or("")));
    }
    if (graph->_states.empty())
        xml.Fail(root, "a machine needs at least one <state>");
    auto target = [&](const pugi::xml_node& on) {
        std::string_view to = xml.RequiredText(on, "to");
        int index = graph->FindState(to);
        if (index < 0)
            xml.Fail(on, "no state '" + std::string(to) + "'");
        return index;
    };
    for (pugi::xml_node state : root.children("state")) {
        int from = graph->FindState(xml.RequiredText(state, "name"));
        for (pugi::xml_node on : state.children("on")) {
            graph->_states[size_t(from)].transitions.push_back(
                {std::string(xml.RequiredText(on, "event")), target(on)});
        }
    }
    for (pugi::xml_node any : root.children("any")) {
        for (pugi::xml_node on : any.children("on")) {
            graph->_any.push_back({std::string(xml.RequiredText(on, "event")), target(on)});
        }
    }
    if (auto start = xml.Text(root, "start")) {
        graph->_start = graph->FindState(*start);
        if (graph->_start < 0)
            xml.Fail(root, "no start state '" + std::string(*start) + "'");
    }
    return graph;
}

// Component -------------------------------------------------------------

void StateMachine::Describe(Schema<StateMachine>& schema) {
    schema.Field("graph", &StateMachine::_graphPath);
    schema.Field("start", &StateMachine::_startState);
    schema.Handler("SendEvent", &StateMachine::SendEvent);
    schema.Handler("Reset", &StateMachine::Reset);
}

void StateMachine::SetGraphPath(std::string path) {
    _graphPath = std::move(path);
    _graph.reset();
    _built.reset();
    // Forgetting an earlier failure lets the new path be tried, and the -1 below makes EnsureGraph
    // pick the new graph's start state.
    _loadFailed = false;
    _active = -1;
    EnsureGraph();
}

void StateMachine::SetGraph(std::shared_ptr<const MachineGraph> graph) {
    _graph = std::move(graph);
    // Dropping the editable copy makes the next EditGraph copy the graph just set. The start state
    // is taken silently, with no stateChanged or onEnter.
    _built.reset();
    _active = _graph && !_graph->States().empty() ? StartIndex() : -1;
}

void StateMachine::SetStartState(std::string state) {
    EnsureGraph();
    // Must be worked out before the name changes. A machine still in its old start state moves to
    // the new one; one that has moved on keeps its state.
    const bool atStart = _graph && _active == StartIndex();
    _startState = std::move(state);
    if (atStart)
        _active = StartIndex();
}

MachineGraph& StateMachine::EditGraph() {
    if (!_built) {
        // The graph may be shared, so the first edit copies it. _graph then points to that same
        // copy, and later edits take effect directly.
        _built = _graph ? std::make_shared<MachineGraph>(*_graph) : std::make_shared<MachineGraph>();
        _graph = _built;
    }
    return *_built;
}

void StateMachine::EnsureGraph() {
    if (!_graph && !_graphPath.empty() && !_loadFailed) {
        try {
            _graph = MotionAssets::Machine(_graphPath);
        } catch (const LoadError& error) {
            Log::Error("{}", error.what());
        }
        // Remembers the failure so that a bad path is loaded and logged once, not on each call;
        // SetGraphPath clears it.
        _loadFailed = !_graph;
    }
    if (_active < 0 && _graph && !_graph->States().empty())
        _active = StartIndex();
}

// Needs a graph: callers check _graph first. An unknown start name falls back to the graph's own
// start.
int StateMachine::StartIndex() const {
    if (_startState.empty())
        return _graph->Start();
    int state = _graph->FindState(_startState);
    if (state < 0) {
        Log::Error("{}: no start state '{}' in '{}'; starting in its own", GetObject().Name(), _startState,
                   _graphPath);
        return _graph->Start();
    }
    return state;
}

const std::string& StateMachine::ActiveStateName() {
    static const std::string kNone;
    EnsureGraph();
    return _active >= 0 ? _graph->States()[size_t(_active)].name : kNone;
}

void StateMachine::SendEvent(const std::string& event) {
    EnsureGraph();
    Send({event, false});
}

void StateMachine::Reset() {
    EnsureGraph();
    Send({"reset", true});
}

// A call made from within a listener only queues its request, and the outer loop takes it up once
// the current transition is complete. If "go" leads from A to B and a listener then sends "next",
// "next" is looked up from B.
void StateMachine::Send(Pending request) {
    _pending.push_back(std::move(request));
    if (_draining)
        return;
    _draining = true;
    // Entering a state can destroy this component, so members are touched again only while this
    // reference holds.
    Ref<StateMachine> self(this);
    while (self && !_pending.empty()) {
        Pending next = std::move(_pending.front());
        _pending.pop_front();
        if (!_graph)
            continue;
        // A reset goes to the start state without consulting transitions, and does nothing when
        // already there. An event whose transition leads back to the active state does enter it
        // again.
        int target = next.reset ? StartIndex() : _graph->Target(_active, next.event);
        if (target >= 0 && !(next.reset && target == _active))
            Enter(target, next.event);
    }
    if (self) {
        _pending.clear();
        _draining = false;
    }
}

void StateMachine::Enter(int state, const std::string& event) {
    std::shared_ptr<const MachineGraph> graph = _graph;  // a listener may replace it
    std::string from = _active >= 0 ? graph->States()[size_t(_active)].name : std::string();
    // Set before the listeners run, so one that asks for the active state gets the new one.
    _active = state;
    const MachineGraph::State& entered = graph->States()[size_t(state)];
    Ref<StateMachine> self(this);
    stateChanged.Raise(from, entered.name, event);
    // Comes after the listeners, and is skipped if one of them destroyed the component, since
    // GetObject would then be called on a dead one.
    if (self && !entered.onEnter.empty())
        Registry::Broadcast(GetObject(), entered.onEnter);
}

}  // namespace nk
