/*
 * Prepares the scene in which tavern orders and brawls are tested. The constructor fills the
 * balance sheet and adds the camera, the manager and the exit, so these exist before a test builds
 * its first table. AddTable() then wires up a table, StartBrawl() seats a leader there and fires
 * the brawl, and Queue() imitates further requests to the heroine. The state names in the table's
 * machine must match the ids in the UsableState sheet, as that is where a state's type comes from.
 */
#pragma once

#include "game/actors/actions/TestMachine.h"
#include "game/actors/service/ServiceFixture.h"

#include "actors/characters/Companions.h"
#include "actors/venues/RegisterVenues.h"
#include "actors/venues/tavern/TavernBrawl.h"
#include "actors/venues/tavern/TavernOrder.h"
#include "level/upgrades/UpgradableLinker.h"
#include "level/venues/BrawlManager.h"
#include "ui/camera/CameraScaller.h"
#include "ui/counters/Counters.h"
#include "ui/menus/results/LevelComplete.h"

#include "engine/render/Camera.h"

#include <string>
#include <vector>

namespace nk::testing {

/// The service world with the tavern's pieces: a shaking main camera, the brawl manager,
/// and tables whose machine goes idle -OnBrawl-> brawl -OnService-> fixed, or
/// -OnDestroy-> wrecked. Each table has a head place with a place behind it, a brawl
/// place beside it and a calm-down meter.
class TavernWorld : public ServiceWorld {
protected:
    // A bundle of plain pointers to components that the world owns. Copies refer to the same
    // table, and none may be used after that table's objects are destroyed.
    struct Table {
        Usable* usable = nullptr;
        NodeUsable* head = nullptr;
        NodeQueue* behind = nullptr;
        NodeBrawl* brawlNode = nullptr;
        FillCounter* meter = nullptr;

        std::string State() const { return usable->ActiveStateName(); }
        // The lookup is made at each call because the brawl state comes and goes with the machine;
        // the tests check it for null before relying on it.
        StateTableBrawl* Brawl() const { return BrawlStateAt(usable); }
    };

    TavernWorld() {
        RegisterVenues();
        // The ids repeat the state names used in AddTable(). Just tableBrawl has a type of its own
        // and an action on click; the other three are plain states that mark where the machine
        // stands.
        balance->usableStateSheet =
            Sheet(MakeTable("UsableState", {{"#id", "#type", "#duration", "#item", "#onClickAction"},
                                            {"tableIdle", "StateSimple", "", "", ""},
                                            {"tableBrawl", "StateTableBrawl", "", "", "actionCalm"},
                                            {"tableFixed", "StateSimple", "", "", ""},
                                            {"tableWrecked", "StateSimple", "", "", ""}}),
                  "BalanceSheet");
        Object& camera = world.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        shaker = camera.AddComponent<CameraShaker>();
        shaker->zoom = 0;  // still until a brawl, as the tavern scene has it
        manager = world.CreateObject("Brawls").AddComponent<BrawlManager>();
        // Marks the station's place as an exit, which gives customers who are sent away somewhere
        // to go.
        AddStation("Exit", "Exit").nodeNPC->_isExit = true;
    }
    // Both values are static and outlive the world, so they are put back here to keep one test's
    // brawl from affecting the next test.
    ~TavernWorld() override {
        Satisfaction::globalSatisfactionSpeedModifier = 1;
        LevelComplete::isLevelLost = false;
    }

    /// Character rows: id and "#brawlHearts".
    void SetBrawlHearts(const std::vector<std::pair<std::string, std::string>>& rows) {
        // The header is taken from the sheet's own column list and the hearts column is found by
        // name, so the rows stay right if columns are added or moved.
        std::vector<std::string> columns = BalanceSheet::CharacterColumns();
        const size_t hearts =
            size_t(std::find(columns.begin(), columns.end(), "#brawlHearts") - columns.begin());
        // The first row is the header; each customer's row follows it.
        std::vector<std::vector<std::string>> cells{columns};
        for (const auto& [id, value] : rows) {
            // Cells other than the id and the hearts stay empty.
            std::vector<std::string> line(columns.size());
            line[0] = id;
            line[hearts] = value;
            cells.push_back(line);
        }
        // This replaces the whole sheet, so a second call drops the rows of the first, and one
        // call must name all customers that need hearts.
        balance->characterSheet = Sheet(MakeTable("Character", std::move(cells)), "BalanceSheet");
    }

    // Builds a table in its idle state. With `upgraded` it also carries the flag that sends it to
    // tableFixed instead of tableWrecked once its brawl is calmed.
    Table AddTable(const std::string& name, bool upgraded = false) {
        Table table;
        Object& root = world.CreateObject(name);
        root.SetTag("TableGroup");
        // The table stays inactive while its parts are added and linked, so that they start
        // together with their references set.
        root.SetActive(false);
        StateMachine& machine = AddTestMachine(root, "tableIdle",
                                               {{"tableIdle", "OnBrawl", "tableBrawl"},
                                                {"tableBrawl", "OnService", "tableFixed"},
                                                {"tableBrawl", "OnDestroy", "tableWrecked"}});
        // The linker is disabled because nothing but its flag is needed here.
        if (upgraded) {
            auto* linker = root.AddComponent<UpgradableLinker>();
            linker->isUpgraded = true;
            linker->SetEnabled(false);
        }
        // The state finds its meter by this name among the table's children. The bar is hidden
        // here, and the brawl shows it and hides it again.
        Object& bar = world.CreateObject(StateTableBrawl::kMeterName, &root);
        table.meter = bar.AddComponent<FillCounter>();
        bar.SetActive(false);
        Object& nodes = world.CreateObject("Nodes", &root);
        table.usable = root.AddComponent<Usable>();
        table.usable->nodeContainer = &nodes;
        table.usable->usableStateFSM = &machine;
        table.head = world.CreateObject(name + "_head", &nodes).AddComponent<NodeUsable>();
        table.head->usable = table.usable;
        table.behind = world.CreateObject(name + "_behind", &nodes).AddComponent<NodeQueue>();
        table.behind->index = 1;
        // previousNode points away from the table: the head leads to the place where the next
        // customer in line stands.
        table.head->previousNode = table.behind;
        table.usable->nodeNPC = table.head;
        // The brawl place is not a child of the table or its node container; nodeUsable is what
        // ties it to the table.
        table.brawlNode = world.CreateObject(name + "_brawl").AddComponent<NodeBrawl>();
        table.brawlNode->nodeUsable = table.head;
        root.SetActive(true);
        // One frame lets the machine settle in tableIdle before the table is handed out.
        Frame();
        return table;
    }

    /// A group leader seated at the table whose brawl action of `seconds` fires there.
    Character& StartBrawl(const std::string& name, Table& table, const std::string& seconds = "30") {
        Character& leader = Seat(name, *table.usable);
        // The leader component has to be there before the action fires, since a brawl action
        // without a group leaves the table alone.
        leader.GetObject().AddComponent<CharacterLeader>();
        Fired<ActionBrawl>(leader.GetObject(), Data("actionBrawl", seconds));
        // The frame lets the table follow the brawl event, so callers find it in tableBrawl.
        Frame();
        return leader;
    }

    /// Chain elements that count as started, so the chain leaves them alone.
    static void Queue(Controllable& chain, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // The element gets neither data nor a target, as the tests need just the number of
            // entries.
            Controllable::ActionChainElement element;
            element.started = true;
            chain.EditActionChain().push_back(element);
        }
    }

    BrawlManager* manager = nullptr;
    CameraShaker* shaker = nullptr;
};

}  // namespace nk::testing
