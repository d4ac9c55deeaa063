/*
 * Builds a world in which a movie set runs against stub actions that record calls. The constructor
 * registers the classes, writes the state machine and balance files into a temporary folder and
 * creates the level. A derived fixture then supplies settings and scenes through SetUpLevel and
 * assembles the station with MovieSetStation, which fills in the controller and wait pointers.
 * Time moves only when Frame or Run steps the world, so a test decides when start hooks and delays
 * happen.
 */
#pragma once

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/RegisterActions.h"
#include "actors/characters/Character.h"
#include "actors/characters/RegisterCharacters.h"
#include "actors/characters/nodes/Node.h"
#include "actors/movieset/MovieSetHelper.h"
#include "actors/movieset/MovieSetStates.h"
#include "actors/movieset/RegisterMovieSet.h"
#include "actors/movieset/actions/ActorActions.h"
#include "actors/movieset/actions/DirectorActions.h"
#include "actors/stations/Usable.h"
#include "framework/core/RegisterFrameworkCore.h"
#include "framework/sheets/BalanceSheet.h"
#include "game/core/SheetFixture.h"
#include "level/core/TMLevel.h"
#include "level/movieset/MovieSet.h"
#include "level/movieset/MovieSetController.h"

#include "engine/app/RegisterEngine.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/MotionAssets.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TableFile.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nk::testing {

/// An act that records what the set asks of it and registers as soon as it starts.
class StubAct : public ActionAct {
public:
    // Static, so the creation times can be read without a pointer to any act. The fixture's
    // constructor clears it, or entries from an earlier test would still be here.
    static inline std::vector<double> created;
    // One delay per ForceTimeout call, in call order, so the size tells how often the act was
    // dismissed. The flag below keeps only the latest call's value.
    std::vector<float> dismissals;
    bool dismissedAsFailed = false;
    std::vector<std::string> lines;

    void Init(const ActionData& data) override {
        aData = data;
        created.push_back(GetWorld().GetTime().time);
    }
    // Records the call without completing the act, so a test can see repeated dismissals of the
    // same act.
    void ForceTimeout(bool failed, float delay) override {
        dismissedAsFailed = failed;
        dismissals.push_back(delay);
    }
    void PlayLine(const MovieSceneData& line) override { lines.push_back(line.Dialogue()); }

protected:
    // Registration happens on start, not on firing, and is skipped when no controller is found.
    void OnStart() override {
        if (MovieSetController* controller = MovieSetController::Find())
            controller->RegisterActor(this);
    }
};

/// The director's wait, counting how the set ends it.
class StubWait : public ActionDirectorWait {
public:
    int timeouts = 0;
    int services = 0;
    // Drops the delay and does not end the wait, so a second call still reaches the same counter.
    void ForceTimeout(float /*delay*/) override { ++timeouts; }
    void Service() override { ++services; }
};

/// The director's order, counting its service.
class StubOrder : public ActionDirector {
public:
    int services = 0;
    // Replaces the real service, leaving the order in place so that its item list can be examined
    // afterwards.
    void Service() override { ++services; }
};

/// A level with a movie set: the set station running the four-state machine, its
/// controller, and the director's chair (the set's customer node).
class MovieSetWorld : public ::testing::Test {
protected:
    MovieSetWorld() {
        RegisterEngineClasses();
        RegisterFrameworkCore();
        RegisterActions();
        RegisterCharacters();
        RegisterMovieSet();
        Registry::Add<StubAct, ActionAct>("StubAct");
        Registry::Add<StubWait, ActionDirectorWait>("StubWait");
        Registry::Add<StubOrder, ActionDirector>("StubOrder");
        StubAct::created.clear();
        World::SetCurrent(&world);
        world.SetService<const AssetFolder>(&assets);
        MotionAssets::UseFolder(assets);
        // The usual round is Break, Actors, SetUp, Playing and back to Break. OnTimeout in Actors
        // or SetUp gives up and returns to Break, while Playing has no OnService edge. The state
        // names must match the UsableState ids in WriteBalance.
        WriteFile(folder / "fsm/movieset.xml",
                  "<machine start=\"Break\">"
                  "<state name=\"Break\"><on event=\"OnTimeout\" to=\"Actors\"/></state>"
                  "<state name=\"Actors\"><on event=\"OnService\" to=\"SetUp\"/>"
                  "<on event=\"OnTimeout\" to=\"Break\"/></state>"
                  "<state name=\"SetUp\"><on event=\"OnService\" to=\"Playing\"/>"
                  "<on event=\"OnTimeout\" to=\"Break\"/></state>"
                  "<state name=\"Playing\"><on event=\"OnTimeout\" to=\"Break\"/></state>"
                  "</machine>");
        WriteBalance();
        level = world.CreateObject("Level").AddComponent<TMLevel>();
        level->currentTimelineType = TimelineType::Gameplay;
    }
    // Runs before the members are destroyed, so the world shuts down while it is still current and
    // its asset folder exists. The motion cache is then emptied, because the next test writes its
    // graph into another folder.
    ~MovieSetWorld() override {
        world.Shutdown();
        MotionAssets::ClearCache();
        World::SetCurrent(nullptr);
    }

    void WriteBalance() {
        // Maps the id actA to the class StubAct, so a scene row that names actA leads to the
        // recording act.
        Table actions =
            MakeTable("Action", {BalanceSheet::ActionColumns(), ActionRow("actA", "StubAct", "")});
        // Helper is no state of the machine written by the constructor; the props use it as their
        // initState.
        Table states = MakeTable("UsableState", {{"#id", "#type", "#duration", "#item", "#onClickAction"},
                                                 {"Break", "StateBreak", "", "", ""},
                                                 {"Actors", "StateSetRequireActors", "", "", ""},
                                                 {"SetUp", "StateRequireSetUp", "", "", ""},
                                                 {"Playing", "StatePlayingScene", "", "", ""},
                                                 {"Helper", "StateMovieSetHelper", "", "", ""}});
        std::vector<std::string> characterColumns = BalanceSheet::CharacterColumns();
        // The row is as wide as the column list and blank except for positions 0 and 6. A change
        // to the order of CharacterColumns would silently move the 5 to another column.
        std::vector<std::string> tipper(characterColumns.size(), "");
        tipper[0] = "Arrived";
        tipper[6] = "5";
        Table characters = MakeTable("Character", {characterColumns, tipper});
        Workbook book{{actions, characters, states}};
        auto bytes = WriteWorkbook(book);
        WriteFile(folder / "Sheets/BalanceSheet.nkc", std::string(bytes.begin(), bytes.end()));
        // The result is dropped. The call has to follow WriteFile if it is to find this workbook.
        BalanceSheet::Instance();
    }

    /// Level settings and scenes: rows of id, time, character, items, animation,
    /// dialogue, action.
    void SetUpLevel(const std::string& scenesDelay, const std::string& scenesToPlay,
                    const std::vector<std::vector<std::string>>& movieRows) {
        level->SetSettingsSheet(Sheet(
            MakeTable("Settings", {{"#id", "#scenesDelay", "#setActorsDelay"}, {"0", scenesDelay, "0.5"}}),
            "Levels/test"));
        LevelInfoData info;
        info.scenesToPlay = scenesToPlay;
        level->SetLevelInfo(info);
        std::vector<std::vector<std::string>> rows = {
            {"#id", "#time", "#character", "#items", "#animation", "#dialogue", "#action"}};
        // Taken by value because the row is resized. Short rows are padded with empty cells:
        // {"1_1", "0", "director", "cart lights"} gets blank animation, dialogue and action. Cells
        // past the seventh are cut off.
        for (std::vector<std::string> row : movieRows) {
            row.resize(7);
            rows.push_back(row);
        }
        level->movieSet = std::make_shared<MovieSet>(Sheet(MakeTable("MovieSet", rows), "Levels/test"));
    }

    /// The set station with its controller; `withDirector` seats a director who waits.
    Usable& MovieSetStation(bool withDirector) {
        Object& root = world.CreateObject("MovieSet");
        // Stays inactive until the machine, node, controller and director are wired, so that
        // nothing on it starts half assembled.
        root.SetActive(false);
        Object& fsm = world.CreateObject("UsableFSM", &root);
        auto* machine = fsm.AddComponent<StateMachine>();
        machine->SetGraphPath("fsm/movieset.xml");
        Object& chair = world.CreateObject("Chair", &root);
        auto* node = chair.AddComponent<NodeUsable>();
        auto* usable = root.AddComponent<Usable>();
        usable->usableStateFSM = machine;
        usable->nodeNPC = node;
        controller = root.AddComponent<MovieSetController>();
        // Without a director the wait member stays null, so tests that use it must pass true. The
        // director is registered at the chair before the set becomes active.
        if (withDirector) {
            Object& director = world.CreateObject("Director");
            auto* character = director.AddComponent<Character>();
            wait = director.AddComponent<StubWait>();
            node->Register(*character);
        }
        root.SetActive(true);
        Frame();
        return *usable;
    }

    void Frame(double seconds = 1.0 / 60) { world.Step(seconds); }
    // Steps until the time is covered, so a remainder rounds up: Run(0.12) takes three steps of
    // 0.05. The small tolerance prevents an extra step when the sum lands just below the target.
    // The step must be positive or the loop never ends.
    void Run(double seconds, double step = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += step)
            Frame(step);
    }

    // Declaration order matters: assets takes its path from folder, and destruction in reverse
    // order removes the world before either of them.
    TempFolder folder;
    AssetFolder assets{folder.Path()};
    World world;
    LogCapture log;
    // These point to components that belong to objects in the world and must not be deleted here.
    TMLevel* level = nullptr;
    MovieSetController* controller = nullptr;
    StubWait* wait = nullptr;
};

}  // namespace nk::testing
