/*
 * Checks when the scene manager runs its callbacks around loads that span several frames.
 * Callbacks write the frame number and a label into one trace, so a single comparison covers both
 * order and timing. A load asked for between frames raises its event and releases the all-loaded
 * actions in the next frame; the scene's own queue runs, and the scene counts as loaded, one frame
 * after that. The expected numbers follow from the Frame() calls, so adding or removing one shifts
 * them.
 */
#include "framework/scenes/BaseSceneManager.h"
#include "framework/scenes/TMSceneManager.h"
#include "game/startup/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nk {
namespace {

class SceneManagerTest : public testing::SceneFixture {
protected:
    SceneManagerTest() {
        for (std::string name : {"Level", "Location", "Hud", "GUI"})
            WriteScene(name, name + "Root");
        // This file exists and is well-formed XML, so it covers a load that fails on its content,
        // while "Nowhere", which has no file, covers a missing scene.
        testing::WriteFile(folder / "scenes/Broken.xml", "<scene>\n<object>\n<Nothing/></object></scene>");
        manager = world.CreateObject("SceneManager").AddComponent<BaseSceneManager>();
        // The event is a static member and the lambda holds `this`, so the subscription must not
        // be called after the fixture is gone.
        BaseSceneManager::OnLevelLoaded.Subscribe(
            manager, [this](const std::string& name) { Note("loaded event " + name); });
        BaseSceneManager::OnHUDLoaded.Subscribe(manager, [this] { Note("HUD event"); });
    }
    void Note(const std::string& what) { trace.push_back(std::to_string(FrameNumber()) + " " + what); }
    // The label is captured by value because the action outlives this call. The frame number is
    // read when the action runs, not when it is queued.
    BaseSceneManager::Action Noting(const std::string& what) {
        return [this, what] { Note(what); };
    }

    BaseSceneManager* manager = nullptr;
    std::vector<std::string> trace;
};

TEST_F(SceneManagerTest, QueuedActionsRunInOrderTheFrameAfterTheLoadCompletes) {
    manager->LoadLevel("Level", Noting("first"), true);
    manager->DoWhenSceneLoaded("Level", Noting("second"), false);
    manager->DoWhenAllLoaded(Noting("all loaded"));
    EXPECT_TRUE(trace.empty());
    Frame();
    EXPECT_FALSE(manager->IsSceneLoaded("Level"));
    // The load has finished but its queue has not run yet, so this action joins the queue behind
    // "second" instead of running at once.
    manager->DoWhenSceneLoaded("Level", Noting("asked while just loaded"), true);
    Frame();
    EXPECT_TRUE(manager->IsSceneLoaded("Level"));
    // The scene counts as loaded now, so the action runs inside this call and is noted in frame 2
    // without a further frame.
    manager->DoWhenSceneLoaded("Level", Noting("asked when loaded"), true);
    EXPECT_TRUE(manager->IsDoneLoading());
    EXPECT_EQ(trace, (std::vector<std::string>{"1 loaded event Level", "1 all loaded", "2 first", "2 second",
                                               "2 asked while just loaded", "2 asked when loaded"}));
    EXPECT_TRUE(world.FindByName("LevelRoot"));
}

TEST_F(SceneManagerTest, ScenesFinishingInDifferentFramesRunTheirQueuesInTheirOwnNextFrames) {
    manager->LoadLevel("Level", Noting("level"), true);
    manager->DoWhenAllLoaded(Noting("all loaded"));
    Frame();
    manager->LoadLevel("Location", Noting("location"), true);
    Frame();
    Frame();
    // Frame 2 serves both scenes: "Location" finishes loading, then the queue of "Level" from the
    // frame before runs. "all loaded" appears once, since an action is used up when it runs and
    // the second load does not repeat it.
    EXPECT_EQ(trace, (std::vector<std::string>{"1 loaded event Level", "1 all loaded",
                                               "2 loaded event Location", "2 level", "3 location"}));
}

TEST_F(SceneManagerTest, AllLoadedWaitsForTheHudAndRunsBeforeTheHudQueue) {
    // Nothing is pending yet, so this runs within the call, in frame 0.
    manager->DoWhenAllLoaded(Noting("at once"));
    manager->LoadHUD(Noting("hud"));
    manager->DoWhenAllLoaded(Noting("all loaded"));
    EXPECT_FALSE(manager->IsDoneLoading());
    Frame();
    EXPECT_FALSE(manager->IsHUDLoaded());
    Frame();
    EXPECT_TRUE(manager->IsHUDLoaded());
    manager->DoWhenHUDLoaded(Noting("hud when loaded"));
    EXPECT_EQ(trace, (std::vector<std::string>{"0 at once", "1 HUD event", "1 all loaded", "2 hud",
                                               "2 hud when loaded"}));
    manager->UnloadHUD();
    EXPECT_FALSE(manager->IsHUDLoaded());
    EXPECT_EQ(world.FindScene("Hud"), nullptr);
}

TEST_F(SceneManagerTest, AFailingActionIsLoggedAndTheRestOfItsQueueStillRuns) {
    testing::LogCapture log;
    auto failing = [] { throw std::runtime_error("no such station"); };
    manager->LoadLevel("Level", failing, true);
    manager->DoWhenSceneLoaded("Level", Noting("after"), false);
    manager->LoadHUD(failing);
    manager->DoWhenHUDLoaded(Noting("hud after"));
    Frame();
    Frame();
    EXPECT_TRUE(log.Has({"Resolve on scene 'Level'"}));
    // Two lines are expected, one from the level's queue and one from the HUD's.
    EXPECT_EQ(
        std::count_if(log.lines.begin(), log.lines.end(),
                      [](const std::string& line) { return line.find("no such station") != line.npos; }),
        2);
    // The HUD comes ahead of the level in both frames although the level was asked for first.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"1 HUD event", "1 loaded event Level", "2 hud after", "2 after"}));
    manager->DoWhenSceneLoaded("Level", failing, false);
    EXPECT_TRUE(log.Has({"no such station"}));
}

TEST_F(SceneManagerTest, LoadsOfASceneAlreadyUnderWayAreRefusedWithAWarning) {
    struct Case {
        int framesBefore;  // after the first load was asked for
        const char* warning;
    };
    // The three cases stop the first load in its three stages: asked for, finished with its queue
    // still waiting, and fully loaded.
    for (Case c : {Case{0, "Scene 'Level' already loading"}, Case{1, "Scene 'Level' just loaded"},
                   Case{2, "Scene 'Level' already loaded"}}) {
        SCOPED_TRACE(c.warning);
        manager->LoadLevel("Level", true);
        for (int i = 0; i < c.framesBefore; ++i)
            Frame();
        testing::LogCapture log;
        manager->LoadLevel("Level", true);
        EXPECT_TRUE(log.Has({c.warning}));
        Frame();
        Frame();
        EXPECT_EQ(int(world.Scenes().size()), 2);  // the persistent scene and one "Level"
        // Unloading lets the next case begin with a fresh load of the same name.
        manager->UnloadLevel("Level");
        EXPECT_EQ(world.FindScene("Level"), nullptr);
    }
}

TEST_F(SceneManagerTest, ARefusedOrFailedLoadIsAnErrorAndNeverCountsAsLoaded) {
    for (const char* name : {"Nowhere", "Broken"}) {
        SCOPED_TRACE(name);
        testing::LogCapture log;
        trace.clear();
        manager->LoadLevel(name, Noting("ran"), true);
        manager->DoWhenAllLoaded(Noting("all loaded"));
        Frame();
        Frame();
        EXPECT_TRUE(log.Has({"Scene '" + std::string(name) + "' failed to load"}));
        EXPECT_FALSE(manager->IsSceneLoaded(name));
        EXPECT_TRUE(manager->IsDoneLoading());
        // Failed loads stop counting as pending in the first of the two frames: "Nowhere" gives "1
        // all loaded" and "Broken", starting at frame 2, gives "3 all loaded". The scene's own
        // action, "ran", is dropped.
        EXPECT_EQ(trace, (std::vector<std::string>{std::to_string(FrameNumber() - 1) + " all loaded"}));
    }
}

TEST_F(SceneManagerTest, UnloadingLeavesPendingScenesAlone) {
    manager->LoadLevel("GUI", true);
    // "GUI" is still loading and "Level" was never asked for, so both calls change nothing and the
    // load goes on to complete.
    manager->UnloadLevel("GUI");
    manager->UnloadLevel("Level");
    Frame();
    Frame();
    EXPECT_TRUE(manager->IsSceneLoaded("GUI"));
    manager->UnloadLevel("GUI");
    EXPECT_FALSE(manager->IsSceneLoaded("GUI"));
    EXPECT_EQ(world.FindScene("GUI"), nullptr);
    manager->LoadLevel("GUI", true);
    Frame();
    EXPECT_TRUE(world.FindScene("GUI"));
}

TEST(SceneManagerInstance, IsTheStartUpScenesManagerWhenThereIsOne) {
    World world;
    World::SetCurrent(&world);
    // The manager placed here is of a derived class, and Instance() has to find it rather than
    // create a plain one.
    auto* placed = world.CreateObject("Managers").AddComponent<TMSceneManager>();
    EXPECT_EQ(BaseSceneManager::Instance(), placed);
    World::SetCurrent(nullptr);
}

}  // namespace
}  // namespace nk
