#pragma once

#include "actors/venues/RegisterVenues.h"

#include "game/actors/actions/TestMachine.h"
#include "game/actors/service/ServiceFixture.h"

#include <string>
#include <vector>

namespace nk::testing {

/// The service world with the venue classes and stations that run a state machine of
/// their own, so that a test reads where a state sent its station.
class VenueWorld : public ServiceWorld {
protected:
    VenueWorld() { RegisterVenues(); }

    /// UsableState rows: id, "#type", "#duration", "#onClickAction".
    void SetStates(const std::vector<std::vector<std::string>>& rows) {
        std::vector<std::vector<std::string>> cells{{"#id", "#type", "#duration", "#item", "#onClickAction"}};
        for (const auto& row : rows)
            cells.push_back({row[0], row[1], row[2], "", row[3]});
        balance->usableStateSheet = Sheet(MakeTable("UsableState", std::move(cells)), "BalanceSheet");
    }

    /// A station whose machine starts in `start` with {from, event, to} transitions; with
    /// `head` a one-place line, without it none (as a phone has).
    Usable& MachineStation(const std::string& name, const std::string& start,
                           const std::vector<std::vector<std::string>>& transitions, bool head = true) {
        Object& root = world.CreateObject(name);
        root.SetActive(false);
        Object& container = world.CreateObject("Nodes", &root);
        Object& holder = world.CreateObject("Machine", &root);
        StateMachine& machine = AddTestMachine(holder, start, transitions);
        auto* usable = root.AddComponent<Usable>();
        usable->nodeContainer = &container;
        usable->usableStateFSM = &machine;
        if (head) {
            auto* node = world.CreateObject(name + "_head", &container).AddComponent<NodeUsable>();
            node->usable = usable;
            usable->nodeNPC = node;
        }
        root.SetActive(true);
        Frame();
        return *usable;
    }
};

}  // namespace nk::testing
