/*
 * Prepares a world in which stations need work and characters can be sent to do it. The
 * constructor writes a workbook and two state graphs into the data folder and then reloads the
 * balance sheet, so that stations built later find their states and actions there. Station
 * builders assemble an object while it is inactive, switch it on and run a frame. After that a
 * test either clicks, which goes through the station's current state, or queues an action straight
 * into a character's chain.
 */
#pragma once

#include "game/actors/stations/StationFixture.h"

#include "actors/actions/ActionManager.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/progress/ActionMakeProgress.h"
#include "actors/stations/progress/ProgressStates.h"
#include "actors/stations/restock/RestockStates.h"

#include "engine/input/Collider2D.h"

namespace nk::testing {

/// Stations that need work: a restocker cycle, a dish rack with a bar, a single item.
/// The rows name small stand-in actions where the real ones would walk or animate.
class WorksWorld : public StationWorld {
protected:
    WorksWorld() {
        BalanceSheet& balance = *BalanceSheet::Instance();
        // The ids in the first column are what the onClickAction cells below and the Queue helper
        // refer to, so renaming a row here breaks both.
        Table actions = MakeTable(
            "Action", {BalanceSheet::ActionColumns(),
                       ActionRow("controllableStartTimer", "HoldAction", "%playable", "9"),
                       ActionRow("controllableEmpty", "HoldAction", "%playable", "0.5"),
                       ActionRow("controllableMakeProgress", "ActionMakeProgress", "Helper %playable", "1"),
                       ActionRow("controllableRestockMany", "ActionRestockMany", "%playable", "1.5"),
                       ActionRow("controllablePickItem", "ActionPickItem", "%playable", "0.2"),
                       ActionRow("controllableHold", "HoldAction", "%playable Helper", "")});
        // Ties each state id to a state type and, where a click should do something, to an action
        // id from the table above. The ids must match the state names in the graphs written below.
        // For example, "dishWork" is a state in dish.xml and gets its type, its 3 and its click
        // action from here.
        Table states =
            MakeTable("UsableState",
                      {{"#id", "#type", "#duration", "#item", "#onClickAction"},
                       {"crateWait", "StateRestockerActivate", "", "", ""},
                       {"crateCount", "StateRestockerCounting", "2", "", ""},
                       {"crateGive", "StateRestock", "", "", ""},
                       {"dishWait", "StateProgressBarRequireActivate", "", "", "controllableMakeProgress"},
                       {"dishWreck", "StateDestroyed", "", "", "controllableMakeProgress"},
                       {"dishBroken", "StateDestroyed", "", "", ""},
                       {"dishWork", "StateProgressBarWorking", "3", "", "controllableMakeProgress"},
                       {"dishDone", "StateProgressBarComplete", "", "", ""},
                       {"cakeOnce", "StatePickOnce", "", "", "controllablePickItem"},
                       {"booth", "StateWorkAndRelease", "", "", ""},
                       {"Shelf", "CountingState", "", "", "controllableHold"}});
        // Written to the workbook itself: the level loads it again when it starts.
        Workbook book{{actions, MakeTable("Character", {BalanceSheet::CharacterColumns()}), states}};
        auto bytes = WriteWorkbook(book);
        // The file has to be on disk before ReloadData, which is followed by Init.
        WriteFile(folder / "Sheets/BalanceSheet.nkc", std::string(bytes.begin(), bytes.end()));
        balance.ReloadData();
        balance.Init();
        // A ring with no end: service leads from crateWait to crateCount, a timeout to crateGive,
        // and another timeout back to crateWait.
        WriteFile(folder / "fsm/crate.xml",
                  "<machine start=\"crateWait\">"
                  "<state name=\"crateWait\"><on event=\"OnService\" to=\"crateCount\"/></state>"
                  "<state name=\"crateCount\"><on event=\"OnTimeout\" to=\"crateGive\"/></state>"
                  "<state name=\"crateGive\"><on event=\"OnTimeout\" to=\"crateWait\"/></state>"
                  "</machine>");
        // The "any" block lets "wreck" and "break" leave whichever state is active. A wrecked rack
        // can be serviced back to dishWork, while dishDone and dishBroken have no exits of their
        // own.
        WriteFile(folder / "fsm/dish.xml",
                  "<machine start=\"dishWait\">"
                  "<state name=\"dishWait\"><on event=\"onService\" to=\"dishWork\"/></state>"
                  "<state name=\"dishWreck\"><on event=\"onService\" to=\"dishWork\"/></state>"
                  "<state name=\"dishWork\"><on event=\"onComplete\" to=\"dishDone\"/></state>"
                  "<state name=\"dishDone\"/>"
                  "<state name=\"dishBroken\"/>"
                  "<any><on event=\"wreck\" to=\"dishWreck\"/><on event=\"break\" to=\"dishBroken\"/></any>"
                  "</machine>");
    }

    /// A station running `fsm/<graph>.xml`, with a box collider and a place for the
    /// heroine a short step away.
    Usable& GraphStation(const std::string& name, const std::string& graph) {
        Object& root = world.CreateObject(name);
        // Kept inactive until the machine, the graph path and the node are assigned, so the
        // station does not start half built.
        root.SetActive(false);
        root.AddComponent<BoxCollider2D>();
        Object& fsm = world.CreateObject("UsableFSM", &root);
        auto* machine = fsm.AddComponent<StateMachine>();
        // Names a file the constructor wrote, so "crate" and "dish" are the graphs available from
        // this class.
        machine->SetGraphPath("fsm/" + graph + ".xml");
        auto* usable = root.AddComponent<Usable>();
        usable->usableStateFSM = machine;
        Spot(*usable);
        root.SetActive(true);
        // The frame after activation lets the station enter its first state, which Click needs.
        Frame();
        return *usable;
    }

    // The node is a child of the station, so it moves with the station and is destroyed with it.
    void Spot(Usable& station) {
        Object& spot = world.CreateObject("PlayerNode", &station.GetObject());
        spot.SetLocalPosition(Vec3(0.1f, 0, 0));
        station.playerNode = spot.AddComponent<Node>();
    }

    Stocker& AddStock(Object& object, int count, int max, int increment = 1) {
        auto* stocker = object.AddComponent<Stocker>();
        // The maximum and the step are set before the count, so stockerCount runs with the final
        // limits.
        stocker->maxItemsAmount = max;
        stocker->incrementVal = increment;
        stocker->stockerCount(count);
        return *stocker;
    }

    /// A character that walks and takes requests: the heroine, or a helper named `name`.
    Object& Worker(const std::string& name = "Nelka", int carried = 0) {
        Object& object = Heroine(name, carried);
        Character* character = object.GetComponent<Character>();
        // Both speeds get the same value, so the pace does not depend on which of them is read.
        character->characterData.walkSpeed = "4";
        character->characterData.storySpeed = "4";
        // The name decides the role: "Nelka" stays the heroine, and a character of another name
        // becomes an npc. Its tag is the word "Helper" that some action rows list beside
        // %playable.
        if (name != "Nelka") {
            character->characterType = Character::CharacterType::npc;
            object.SetTag("Helper");
        }
        Frame();
        return object;
    }

    /// A click on the station as the player makes it: through its current state.
    void Click(Usable& station) {
        UsableState* state = station.GetCurrentState();
        // A failed ASSERT leaves only this helper, and the calling test goes on. The same holds
        // for Queue.
        ASSERT_TRUE(state) << station.GetObject().Name();
        state->MouseUpHandler();
    }

    // Ids come in chain order and repeats are kept, so the size counts requests and not distinct
    // actions.
    std::vector<std::string> ChainIds(Object& character) {
        std::vector<std::string> ids;
        for (const auto& element : character.GetComponent<Controllable>()->ActionChain())
            ids.push_back(element.actionData.id);
        return ids;
    }

    // Goes around the station's state and its click handling, so it can queue an action that the
    // current state would not offer.
    void Queue(Object& character, Usable& station, const std::string& id) {
        std::optional<ActionData> data = ActionManager::Instance()->Get(id);
        ASSERT_TRUE(data) << id;
        character.GetComponent<Controllable>()->AddtoChain(&station, *data);
    }

    static bool ColliderOn(const Usable& station) {
        // Passing true includes inactive objects, so a hidden station can be asked too. The first
        // collider found answers for the station, and there must be one.
        return station.GetObject().GetComponentInChildren<Collider2D>(true)->IsEnabled();
    }
};

}  // namespace nk::testing
