/*
 * Builds the small world in which the station tests run: registered classes, a temporary data
 * folder with a state machine and a balance workbook, and a level in Gameplay. The constructor
 * prepares these in an order that later steps rely on, and the destructor takes them down again.
 * Tests then create stations and heroines through the helpers and advance time with Frame or Run.
 * Stations get their behaviour from the state rows written to the workbook, and CountingState
 * records picks in static fields that tests read back.
 */
#pragma once

#include "actors/actions/Action.h"
#include "actors/actions/Controllable.h"
#include "actors/actions/RegisterActions.h"
#include "actors/characters/Character.h"
#include "actors/characters/RegisterCharacters.h"
#include "actors/stations/RegisterStations.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "framework/core/RegisterFrameworkCore.h"
#include "framework/sheets/BalanceSheet.h"
#include "game/core/SheetFixture.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "level/products/SlotItem.h"
#include "ui/effects/MaterialManager.h"

#include "engine/app/RegisterEngine.h"
#include "engine/motion/MotionAssets.h"
#include "engine/motion/StateMachine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TableFile.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk::testing {

/// A state that counts how often the heroine took its item, and can hide the station's
/// product when she does (as a device does when its product is taken).
class CountingState : public UsableState {
public:
    // Shared by all stations, since a state object is not easily reached from a test. The
    // fixture's constructor clears it for each test, but a test that loops over cases has to clear
    // it itself between them.
    static inline int picks = 0;
    static inline bool hideOnPick = false;

    void PickItem() override {
        ++picks;
        // The slot is null when hiding is off, when the state has no station or when the station
        // has no product, and then nothing is hidden. A slot that is found needs its
        // spriteRenderer set, as AddSlot does.
        if (SlotItem* slot = hideOnPick && GetUsable() ? GetUsable()->GetUsableSlotItem() : nullptr)
            slot->spriteRenderer->SetEnabled(false);
    }
};

/// An action that only keeps its data: it stays at the head of a chain until told to end.
class HoldAction : public Action {
public:
    void Init(const ActionData& data) override { aData = data; }
};

/// A world with a data folder holding the balance workbook's station and action rows,
/// a level controller in Gameplay and the station classes registered.
class StationWorld : public ::testing::Test {
protected:
    StationWorld() {
        RegisterEngineClasses();
        RegisterFrameworkCore();
        RegisterActions();
        RegisterCharacters();
        RegisterStations();
        // These names are what the #type columns of the workbook refer to, so both classes are
        // registered before any row is used.
        Registry::Add<CountingState, UsableState>("CountingState");
        Registry::Add<HoldAction, Action>("HoldAction");
        CountingState::picks = 0;
        CountingState::hideOnPick = false;
        World::SetCurrent(&world);
        world.SetService<const AssetFolder>(&assets);
        MotionAssets::UseFolder(assets);
        // OnService switches between Idle and Busy, "open" leads from Idle to Counting, and
        // OnTimeout leads back. "break" reaches Broken from any state; its workbook row names a
        // type that is not registered here.
        WriteFile(folder / "fsm/station.xml",
                  "<machine start=\"Idle\">"
                  "<state name=\"Idle\"><on event=\"OnService\" to=\"Busy\"/><on event=\"open\" "
                  "to=\"Counting\"/></state>"
                  "<state name=\"Busy\"><on event=\"OnService\" to=\"Idle\"/></state>"
                  "<state name=\"Counting\"><on event=\"OnTimeout\" to=\"Idle\"/></state>"
                  "<state name=\"Broken\"/>"
                  "<any><on event=\"break\" to=\"Broken\"/></any>"
                  "</machine>");
        WriteBalance();
        level = world.CreateObject("Level").AddComponent<TMLevel>();
        level->currentTimelineType = TimelineType::Gameplay;
        MaterialManager& looks = *MaterialManager::Instance();
        // Without picture assets every look is the plain one; give them their shaders.
        looks[MaterialManager::Mat::BLINKING]->shader = ShaderKind::Blink;
        looks[MaterialManager::Mat::HIGHLIGHT]->shader = ShaderKind::Highlight;
        looks[MaterialManager::Mat::ADDITIVE]->shader = ShaderKind::Additive;
        looks[MaterialManager::Mat::ADDITIVE]->blend = BlendMode::Additive;
    }
    ~StationWorld() override {
        // The world is shut down while it is still the current one and the motion assets are still
        // cached; both are released afterwards.
        world.Shutdown();
        MotionAssets::ClearCache();
        World::SetCurrent(nullptr);
    }

    void WriteBalance() {
        Table actions = MakeTable(
            "Action",
            {BalanceSheet::ActionColumns(), ActionRow("controllableHold", "HoldAction", "%playable Helper")});
        Table states = MakeTable("UsableState", {{"#id", "#type", "#duration", "#item", "#onClickAction"},
                                                 {"Idle", "StateSimple", "", "", "controllableHold"},
                                                 {"Busy", "StateWorking", "", "", ""},
                                                 {"Counting", "StateTimed", "3", "", ""},
                                                 {"Broken", "NoSuchState", "", "", ""},
                                                 {"Shelf", "CountingState", "", "", "controllableHold"}});
        Table characters = MakeTable("Character", {BalanceSheet::CharacterColumns()});
        Workbook book{{actions, characters, states}};
        auto bytes = WriteWorkbook(book);
        WriteFile(folder / "Sheets/BalanceSheet.nkc", std::string(bytes.begin(), bytes.end()));
        // Called once the file is written, because the manager reads the workbook when it starts.
        BalanceSheet::Instance();
    }

    void Frame(double seconds = 1.0 / 60) { world.Step(seconds); }
    void Run(double seconds, double step = 0.05) {
        // Adding 0.05 repeatedly can end a hair below the target, and the small tolerance prevents
        // an extra frame: Run(1) makes 20 frames. A length that is not a multiple of the step is
        // rounded up to whole steps.
        for (double t = 0; t < seconds - 1e-9; t += step)
            Frame(step);
    }

    /// A station running the machine `fsm/station.xml` placed under it.
    Usable& MachineStation(const std::string& name, const std::string& initState = "") {
        Object& root = world.CreateObject(name);
        // Kept inactive until the machine and the initial state are assigned, so the station does
        // not start half built. The frame after activation lets it start before the caller uses
        // it.
        root.SetActive(false);
        Object& fsm = world.CreateObject("UsableFSM", &root);
        auto* machine = fsm.AddComponent<StateMachine>();
        machine->SetGraphPath("fsm/station.xml");
        auto* usable = root.AddComponent<Usable>();
        usable->usableStateFSM = machine;
        usable->initState = initState;
        root.SetActive(true);
        Frame();
        return *usable;
    }

    /// A station without a machine in the single state `stateId`, with a product slot.
    Usable& PlainStation(const std::string& name, const std::string& stateId, const std::string& item = "") {
        Object& root = world.CreateObject(name);
        root.SetActive(false);
        auto* usable = root.AddComponent<Usable>();
        usable->initState = stateId;
        // Without an item no slot is made, so such a station has no product to pick.
        if (!item.empty())
            AddSlot(root, item);
        root.SetActive(true);
        Frame();
        return *usable;
    }

    SlotItem& AddSlot(Object& station, const std::string& item) {
        Object& object = world.CreateObject("Product", &station);
        auto* slot = object.AddComponent<SlotItem>();
        slot->itemId = item;
        slot->spriteRenderer = object.AddComponent<SpriteRenderer>();
        return *slot;
    }

    Object& Heroine(const std::string& name = "Nelka", int carried = 0) {
        Object& object = world.CreateObject(name);
        auto* character = object.AddComponent<Character>();
        character->characterType = Character::CharacterType::playable;
        auto* inventory = object.AddComponent<Inventory>();
        // The carried items are named cup0, cup1 and so on, names that do not clash with the
        // products used in the tests. They are put straight into the list, without a check of the
        // tray's size.
        for (int i = 0; i < carried; ++i)
            inventory->items.push_back("cup" + std::to_string(i));
        object.AddComponent<Controllable>();
        return object;
    }

    // The order of these members matters: assets is built from the folder's path, and the world,
    // which holds a pointer to assets, is destroyed before both because members are destroyed in
    // reverse.
    TempFolder folder;
    AssetFolder assets{folder.Path()};
    World world;
    LogCapture log;
    TMLevel* level = nullptr;
};

}  // namespace nk::testing
