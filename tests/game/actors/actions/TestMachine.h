#pragma once

#include "engine/motion/StateMachine.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace nk::testing {

/// Puts a state machine on `holder` that starts in `start` and knows the given
/// {from, event, to} transitions, as the graphs of the action templates would.
inline StateMachine& AddTestMachine(Object& holder, const std::string& start,
                                    const std::vector<std::vector<std::string>>& transitions) {
    auto* machine = holder.AddComponent<StateMachine>();
    MachineGraph& graph = machine->EditGraph();
    graph.AddState(start);
    for (const auto& t : transitions)
        graph.AddTransition(t[0], t[1], t[2]);
    return *machine;
}

}  // namespace nk::testing
