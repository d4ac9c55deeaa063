/*
 * Follows a level from the start-up manager's InitLevel() to its removal, by way of the scene
 * manager that loads and unloads the scenes. The fixture writes four small scenes and a two-row
 * scene sheet, and passes the choice of level through static fields of the start-up manager.
 * InitLevel() queues work, so cases run a few frames before they look for the loaded scenes. What
 * can be removed depends on whether the level's scene holds a TMLevel object.
 */
#include "framework/scenes/TMSceneManager.h"
#include "framework/startup/TMInitManager.h"
#include "game/startup/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace nk {
namespace {

/// Level loading and removal. The start-up manager sits on an inactive object, so its
/// start-up (which needs the whole game's data) does not run; its level operations do.
class InitManagerTest : public testing::SceneFixture {
protected:
    InitManagerTest() {
        // The first level has a TMLevel object and the second has none, which decides whether
        // RemoveCurrentLevel() acts.
        WriteScene("01_studio", "01_studio", "<object name=\"TMLevel\"/>");
        WriteScene("02_bar", "02_bar");
        WriteScene("Hud", "HudRoot");
        WriteScene("GUI", "GuiRoot");
        scenes = world.CreateObject("TMSceneManager").AddComponent<TMSceneManager>();
        Object& host = world.CreateObject("TMInitManager");
        // The object must be inactive before the component is added, or the start-up could run.
        host.SetActive(false);
        init = host.AddComponent<TMInitManager>();
        // The empty "#coderev" of 2_1 is there to show that a blank cell reads as 0.
        Table table{
            "Scene", {"#id", "#scene", "#coderev"}, {{"1_1", "01_studio", "2"}, {"2_1", "02_bar", ""}}};
        init->sceneSheet = Sheet(table, "BalanceSheet");
        // These are static and keep their values from one test to the next, so each test sets them
        // anew.
        TMInitManager::currentLevel = "1_1";
        TMInitManager::currentScene = "";
        TMInitManager::codeRev = 0;
    }

    /// Loads the menu scene as the menus would, then level 1_1 up to the frame in which
    /// its queued actions have run.
    void LoadLevel() {
        scenes->LoadLevel("GUI", true);
        Frames(2);
        init->InitLevel();
        Frames(2);
    }

    TMSceneManager* scenes = nullptr;
    TMInitManager* init = nullptr;
};

TEST_F(InitManagerTest, InitLevelLoadsTheLevelAndTheHudAndUnloadsTheMenus) {
    testing::LogCapture log;
    scenes->LoadLevel("GUI", true);
    Frames(2);
    init->InitLevel();
    // The second call comes while the scene is still loading and must do no more than log that.
    init->InitLevel();
    EXPECT_TRUE(log.Has({"Scene '01_studio' already loading"}));
    // The scene name and code revision are set, and the menu scene is gone, before a single frame
    // has run.
    EXPECT_EQ(TMInitManager::currentScene, "01_studio");
    EXPECT_EQ(TMInitManager::codeRev, 2);
    EXPECT_EQ(world.FindScene("GUI"), nullptr);
    Frames(2);
    EXPECT_TRUE(scenes->IsSceneLoaded("01_studio"));
    EXPECT_TRUE(scenes->IsHUDLoaded());
    // Emptied so that the check below sees just the third call, which finds the level loaded and
    // must stay silent.
    log.lines.clear();
    init->InitLevel();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(scenes->IsDoneLoading());
}

TEST_F(InitManagerTest, AnUnknownLevelOrAMissingLevelListLoadsNothing) {
    struct Case {
        const char* level;
        bool withSheet;
        const char* error;
    };
    // The first two cases have a sheet but no matching row; the third has a valid level but an
    // empty sheet. Each must leave currentScene empty and no load pending.
    for (Case c : {Case{"9_9", true, "Level '9_9' has no scene"}, Case{"", true, "Level '' has no scene"},
                   Case{"1_1", false, "SCENE SHEET!"}}) {
        SCOPED_TRACE(c.error);
        testing::LogCapture log;
        TMInitManager::currentLevel = c.level;
        if (!c.withSheet)
            init->sceneSheet = Sheet();
        init->InitLevel();
        EXPECT_TRUE(log.Has({c.error}));
        EXPECT_EQ(TMInitManager::currentScene, "");
        EXPECT_TRUE(scenes->IsDoneLoading());
    }
}

TEST_F(InitManagerTest, RemovingTheLevelUnloadsItSoThatTheNextInitLevelLoadsItAnew) {
    LoadLevel();
    Object& iconManager = world.CreateObject("IconManager");
    // Being kept across loads, the icon manager would outlive the unloading of the scenes, so its
    // absence below shows that RemoveCurrentLevel() destroys it as well.
    world.KeepAcrossLoads(iconManager);
    init->RemoveCurrentLevel();
    EXPECT_EQ(world.FindScene("01_studio"), nullptr);
    EXPECT_EQ(world.FindScene("Hud"), nullptr);
    EXPECT_EQ(world.FindByName("IconManager"), nullptr);
    // The name is cleared along with the scene, so the next InitLevel() doesn't take the level for
    // one already loaded.
    EXPECT_EQ(TMInitManager::currentScene, "");
    init->InitLevel();
    Frames(2);
    EXPECT_TRUE(world.FindByName("01_studio"));
    EXPECT_TRUE(scenes->IsHUDLoaded());
}

TEST_F(InitManagerTest, RemovingDoesNothingWithoutALevelController) {
    // Level 2_1 uses 02_bar, the scene without a TMLevel object, so the removal has to leave both
    // the scene and currentScene untouched.
    TMInitManager::currentLevel = "2_1";
    LoadLevel();
    EXPECT_EQ(TMInitManager::codeRev, 0);
    init->RemoveCurrentLevel();
    EXPECT_TRUE(world.FindScene("02_bar"));
    EXPECT_EQ(TMInitManager::currentScene, "02_bar");
}

}  // namespace
}  // namespace nk
