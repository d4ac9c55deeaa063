/*
 * Gives the stage tests a small game on disk and in memory. The constructor writes machine graphs,
 * an animator graph and a balance workbook to a temporary folder, and the engine then loads them
 * through the asset folder as it would load real ones. Tests build stations with Station() or
 * Seats(), place customers on nodes with Waiting(), and move time on with Frame() or Run(). The
 * state names in a graph must match the ids in the UsableState table, since the table says which
 * class runs for a state.
 */
#pragma once

#include "actors/actions/Action.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/RegisterCharacters.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "actors/venues/RegisterVenues.h"
#include "framework/core/RegisterFrameworkCore.h"
#include "framework/sheets/BalanceSheet.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"

#include "game/core/SheetFixture.h"

#include "engine/app/RegisterEngine.h"
#include "engine/motion/Animator.h"
#include "engine/motion/MotionAssets.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TableFile.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nk::testing {

/// An action that only keeps its data: what the heroine's chain starts next stays put.
class KeptAction : public Action {
public:
    // Stores the data and does not call the base version, so starting this action sets off nothing
    // else.
    void Init(const ActionData& data) override { aData = data; }
};

/// A level in Gameplay whose balance workbook holds the rows of the venue stations (the
/// theater door and its seats, the fireplace, the dog's place), and functions that build
/// those stations with the machines below, customers and the heroine. Actions are added
/// and fired by hand, so nobody walks.
class StageWorld : public ::testing::Test {
protected:
    // Twenty frames make a second, and this is also the finest step in which the tests can observe
    // time.
    static constexpr double kFrame = 0.05;

    // The classes are registered before objects are made, and the files are written before the
    // stations that read them.
    StageWorld() {
        RegisterEngineClasses();
        RegisterFrameworkCore();
        RegisterCharacters();
        RegisterVenues();
        // The name matches the type given in the action table and in the tests' own action data.
        Registry::Add<KeptAction, Action>("KeptAction");
        World::SetCurrent(&world);
        world.SetService<const AssetFolder>(&assets);
        MotionAssets::UseFolder(assets);
        // The door runs in a circle: a service opens it, then three timeouts lead through the film
        // and the leaving back to the empty state.
        WriteFile(folder / "fsm/door.xml",
                  "<machine start=\"TheaterEmpty\">"
                  "<state name=\"TheaterEmpty\"><on event=\"OnService\" to=\"TheaterEntering\"/></state>"
                  "<state name=\"TheaterEntering\"><on event=\"OnTimeout\" to=\"TheaterFilm\"/></state>"
                  "<state name=\"TheaterFilm\"><on event=\"OnTimeout\" to=\"TheaterLeaving\"/></state>"
                  "<state name=\"TheaterLeaving\"><on event=\"OnTimeout\" to=\"TheaterEmpty\"/></state>"
                  "</machine>");
        // A service leads to the strong fire from each state, the strong one included, while
        // timeouts let it burn down one stage at a time.
        WriteFile(folder / "fsm/fireplace.xml",
                  "<machine start=\"fireplaceOut\">"
                  "<state name=\"fireplaceOut\"><on event=\"OnService\" to=\"fireplaceStrong\"/></state>"
                  "<state name=\"fireplaceStrong\"><on event=\"OnTimeout\" to=\"fireplaceWeak\"/>"
                  "<on event=\"OnService\" to=\"fireplaceStrong\"/></state>"
                  "<state name=\"fireplaceWeak\"><on event=\"OnTimeout\" to=\"fireplaceOut\"/>"
                  "<on event=\"OnService\" to=\"fireplaceStrong\"/></state>"
                  "</machine>");
        // Feeding can end in two ways: completing it leads to dogFed, which has no way out, and
        // running out of time leads back to the request.
        WriteFile(
            folder / "fsm/dog.xml",
            "<machine start=\"dogRequireFeeding\">"
            "<state name=\"dogRequireFeeding\"><on event=\"OnService\" to=\"dogFeedingInProgress\"/></state>"
            "<state name=\"dogFeedingInProgress\"><on event=\"OnComplete\" to=\"dogFed\"/>"
            "<on event=\"OnTimeout\" to=\"dogRequireFeeding\"/></state>"
            "<state name=\"dogFed\"/>"
            "</machine>");
        // The states have no transitions, so the door's pose changes when code asks for a state by
        // name.
        WriteFile(folder / "animations/door.graph.xml",
                  "<animator><layer name=\"Base\" default=\"door_idle\"><state name=\"door_idle\"/>"
                  "<state name=\"door_open\"/><state name=\"door_closed\"/></layer></animator>");
        WriteBalance();
        level = world.CreateObject("Level").AddComponent<TMLevel>();
        level->currentTimelineType = TimelineType::Gameplay;
        // SetMovie() writes to the level, so it has to follow the level's creation.
        SetMovie("40");
    }
    // The world is shut down while it is still the current one, so objects can reach it as they
    // go. The cache is cleared because the next test writes files with the same names into its own
    // folder.
    ~StageWorld() override {
        world.Shutdown();
        MotionAssets::ClearCache();
        World::SetCurrent(nullptr);
    }

    void WriteBalance() {
        Table actions = MakeTable("Action", {BalanceSheet::ActionColumns(),
                                             ActionRow("controllableEmpty", "KeptAction", "%playable", "1")});
        // The theater's rows leave the duration empty: the film takes its length from the level's
        // settings, and the door states do not get theirs from this table. The fire burns 10 s
        // strong and 5 s weak, and feeding takes 4 s.
        Table states =
            MakeTable("UsableState", {{"#id", "#type", "#duration", "#item", "#onClickAction"},
                                      {"TheaterEmpty", "StateTheaterEmpty", "", "", ""},
                                      {"TheaterEntering", "StateTheaterEntering", "", "", ""},
                                      {"TheaterFilm", "StateTheaterWait", "", "", ""},
                                      {"TheaterLeaving", "StateTheaterLeaving", "", "", ""},
                                      {"Seats", "StateTheaterInside", "", "", ""},
                                      {"fireplaceOut", "StateFirePlaceUnLit", "", "Wood", ""},
                                      {"fireplaceStrong", "StateFirePlaceReady", "10", "", ""},
                                      {"fireplaceWeak", "StateFirePlaceReady", "5", "", ""},
                                      {"dogRequireFeeding", "StateRequireFeeding", "", "", ""},
                                      {"dogFeedingInProgress", "StateFeedingInProgress", "4", "", ""},
                                      {"dogFed", "StateFed", "", "", ""}});
        // The first admission is worth 10 points and each further one 5 more, so three customers
        // bring 10, 15 and 20.
        Table scores = MakeTable("ScoreBonus", {{"#id", "#value", "#offset"}, {"Theater", "10", "5"}});
        // This table has a header and no rows, so customers in these tests have no balance data of
        // their own.
        Table characters = MakeTable("Character", {BalanceSheet::CharacterColumns()});
        Workbook book{{actions, characters, states, scores}};
        auto bytes = WriteWorkbook(book);
        // The string is built from a pair of iterators, which keeps zero bytes inside the
        // workbook.
        WriteFile(folder / "Sheets/BalanceSheet.nkc", std::string(bytes.begin(), bytes.end()));
        BalanceSheet::Instance();
    }

    // Replaces the level's whole settings sheet with one row for the film's length in seconds.
    void SetMovie(const std::string& seconds) {
        level->SetSettingsSheet(
            Sheet(MakeTable("Settings", {{"#id", "#movie"}, {"0", seconds}}), "Levels/test"));
    }

    void Frame(double seconds = kFrame) { world.Step(seconds); }
    void Run(double seconds) {
        // The small margin absorbs rounding in the sum of 0.05 steps, so Run(1) takes 20 frames
        // and not 21.
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            Frame();
    }

    /// A station running `fsm/<graph>.xml`, with a head node; `prepare` adds children
    /// before it starts.
    Usable& Station(const std::string& name, const std::string& graph, const std::string& tag = "",
                    const std::function<void(Object&)>& prepare = {}) {
        Object& root = world.CreateObject(name);
        // The station stays inactive until its machine, head and links are set, and its children
        // from `prepare` are in place.
        root.SetActive(false);
        if (!tag.empty())
            root.SetTag(tag);
        Object& fsm = world.CreateObject("UsableFSM", &root);
        auto* machine = fsm.AddComponent<StateMachine>();
        machine->SetGraphPath("fsm/" + graph + ".xml");
        auto* head = world.CreateObject(name + "_head", &root).AddComponent<NodeUsable>();
        auto* usable = root.AddComponent<Usable>();
        head->usable = usable;
        usable->usableStateFSM = machine;
        usable->nodeNPC = head;
        // This runs after the links are made but before activation, so what it adds is there when
        // the station starts.
        if (prepare)
            prepare(root);
        root.SetActive(true);
        // One frame lets the station enter its first state, so callers can ask for it at once.
        Frame();
        return *usable;
    }

    /// The theater's seats: a station tagged "TheaterInside" whose head has `behind`
    /// places chained behind it; `places` gets the head and then each place behind.
    Usable& Seats(int behind, std::vector<NodeQueue*>& places) {
        Object& root = world.CreateObject("Seats");
        root.SetActive(false);
        root.SetTag("TheaterInside");
        auto* head = world.CreateObject("Seat0", &root).AddComponent<NodeUsable>();
        auto* usable = root.AddComponent<Usable>();
        // The seats have no machine; the state is named here directly and refers to the "Seats"
        // row of the state table.
        usable->initState = "Seats";
        usable->nodeNPC = head;
        head->usable = usable;
        // Assigning replaces whatever the caller's vector held, so index 0 is the head.
        places = {head};
        for (int i = 1; i <= behind; ++i) {
            auto* place = world.CreateObject("Seat" + std::to_string(i), &root).AddComponent<NodeQueue>();
            place->index = i;
            // The link is set while back() is still the place in front; after the push it would be
            // the new place itself. With `behind` at 2 the chain runs Seat0, Seat1, Seat2.
            places.back()->previousNode = place;
            places.push_back(place);
        }
        root.SetActive(true);
        Frame();
        return *usable;
    }

    Character& Customer(const std::string& name) {
        auto* character = world.CreateObject(name).AddComponent<Character>();
        character->characterType = Character::CharacterType::generic;
        return *character;
    }

    /// A customer registered on `node` whose running action is a T fired there; its timer
    /// stands still unless `duration` is given.
    template <typename T>
    T& Waiting(const std::string& name, NodeQueue& node, const std::string& duration = "") {
        Character& customer = Customer(name);
        // Registering by hand puts the customer on the place without a walk.
        node.Register(customer);
        auto* action = customer.GetObject().AddComponent<T>();
        action->aData.id = "line";
        action->aData.duration = duration;
        action->Fire();
        // This comes after Fire(), so it has the last word on whether the timer runs.
        action->SetTimerStopped(duration.empty());
        return *action;
    }

    // The Controllable holds the chain of requests that tests fill and inspect.
    Object& Heroine() {
        Object& object = world.CreateObject("Nelka");
        object.AddComponent<Character>()->characterType = Character::CharacterType::playable;
        object.AddComponent<Controllable>();
        return object;
    }

    // Gives an empty string when the station has no current state, so a failed comparison shows a
    // readable value.
    static std::string StateId(const Usable& usable) {
        const UsableState* state = usable.GetCurrentState();
        return state ? state->id : std::string();
    }

    // The order of these members matters: the asset folder needs the temporary folder's path, and
    // members are destroyed in reverse, so the world goes before the files it reads.
    TempFolder folder;
    AssetFolder assets{folder.Path()};
    World world;
    LogCapture log;
    // Owned by the world; the pointer is for reading the score and setting the day's end.
    TMLevel* level = nullptr;
};

}  // namespace nk::testing
