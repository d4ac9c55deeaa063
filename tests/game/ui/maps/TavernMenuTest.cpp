/*
 * Loads the tavern's menu from scene files the test writes itself, then follows its two ways out:
 * picking an evening and going back to the map. The constructor steps frames until the state
 * machine has led to the menu and its scene is loaded, so the tests start with the menu found.
 * Both tests compare the machine's state with the event the menu should have sent, and the second
 * also follows the scene until it is unloaded.
 */
#include "game/ui/MenuFixture.h"

#include "framework/startup/TMInitManager.h"
#include "ui/maps/NelkaLevelMenu.h"
#include "ui/maps/RegisterMaps.h"

#include <filesystem>
#include <fstream>

namespace nk::testing {
namespace {

/// The tavern's level menu in its own menu scene, reached from the machine's start.
class TavernMenuTest : public MenuFixture {
protected:
    TavernMenuTest() {
        RegisterMaps();
        MachineGraph& graph = machine->EditGraph();
        for (const char* state : {"TavernMenu", "Overlay_Play", "Overlay_Shop", "Overlay_Map"})
            graph.AddState(state);
        // Each way out of the menu has its own event and its own target state, so the active state
        // tells which event was sent.
        graph.AddTransition("Boot", "OnComplete", "TavernMenu");
        graph.AddTransition("TavernMenu", "OnLevelBtn", "Overlay_Play");
        graph.AddTransition("TavernMenu", "OnComplete", "Overlay_Shop");
        graph.AddTransition("TavernMenu", "OnBack", "Overlay_Map");
        AddListedMenu("Overlay", *menus);
        // Pairs the state with the scene that holds its screen, which is how the manager knows
        // what to load.
        manager->dictionary.push_back({"TavernMenu", TavernLevelMenu::kSceneName});
        Write("GUI_Tavern", R"(<scene>
  <object name="GUI_Tavern"><MenuSceneLinker menus="#menu"/></object>
  <object name="TavernMenu" id="menu"><CanvasGroup/><TavernLevelMenu/></object>
</scene>)");
        Write("PersistentUI", "<scene><object name=\"PersistentUI\"/></scene>");
        TMInitManager::GUI_SCENE_NAME = "GUI";
        // The machine's start leads to the menu, whose scene the manager loads.
        for (int frame = 0; frame < 20 && !tavern; ++frame) {
            Frame();
            tavern = world.FindFirst<TavernLevelMenu>();
        }
        Frame();
    }
    // The menu and its handlers write these statics, so they go back to their starting values for
    // the next test.
    ~TavernMenuTest() override {
        TMInitManager::GUI_SCENE_NAME = "GUI";
        TMInitManager::currentLevel.clear();
        TMInitManager::currentScene.clear();
        TMInitManager::codeRev = 0;
        TMInitManager::isShopModeActivated = false;
        TMInitManager::choosenTimeline = TimelineType::Intro;
    }

    void Write(const std::string& scene, const std::string& xml) {
        std::filesystem::create_directories(folder / "scenes");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream(folder / "scenes" / (scene + ".xml")) << xml;
    }

    TavernLevelMenu* tavern = nullptr;
};

TEST_F(TavernMenuTest, TheFirstEveningIsPlayedAndTheOthersOpenInTheShop) {
    ASSERT_NE(tavern, nullptr);
    ASSERT_EQ(machine->ActiveStateName(), "TavernMenu");
    // The constructor set this name to "GUI", so finding the tavern's scene here shows that it was
    // replaced on the way to the menu.
    EXPECT_EQ(TMInitManager::GUI_SCENE_NAME, TavernLevelMenu::kSceneName)
        << "a level load unloads the tavern's scene";
    struct Pick {
        int index;
        const char* level;
        bool shop;
        const char* state;
    };
    // The index becomes the level number in chapter 7: 3 gives "7_3". Only index 1 skips the shop.
    const Pick picks[] = {{1, "7_1", false, "Overlay_Play"},
                          {3, "7_3", true, "Overlay_Shop"},
                          {12, "7_12", true, "Overlay_Shop"}};
    for (const Pick& pick : picks) {
        machine->Reset();
        // Leads from the start into the menu again; the events for a pick have transitions only
        // from TavernMenu.
        machine->SendEvent("OnComplete");
        // Starts from the opposite of the expected value, so the handler has to write the flag in
        // both directions.
        TMInitManager::isShopModeActivated = !pick.shop;
        TMInitManager::choosenTimeline = TimelineType::Gameplay;
        tavern->OnLevelButton(pick.index);
        EXPECT_EQ(TMInitManager::currentLevel, pick.level);
        EXPECT_EQ(TMInitManager::currentScene, "07_tavern");
        EXPECT_EQ(TMInitManager::codeRev, 2);
        EXPECT_EQ(TMInitManager::isShopModeActivated, pick.shop) << pick.level;
        EXPECT_EQ(TMInitManager::choosenTimeline, TimelineType::Gameplay) << "the timeline is left as it was";
        EXPECT_EQ(machine->ActiveStateName(), pick.state) << pick.level;
    }
}

TEST_F(TavernMenuTest, TheWayBackFadesTheMenuLeadsToTheMapAndDropsTheScene) {
    ASSERT_NE(tavern, nullptr);
    Run(1);
    tavern->OnExitButton();
    // The machine moves on at once, while the menu is only expected to be hidden after the wait
    // below.
    EXPECT_EQ(machine->ActiveStateName(), "Overlay_Map");
    Run(1.5);
    EXPECT_FALSE(tavern->GetObject().IsActiveSelf()) << "hidden";
    ASSERT_NE(world.FindScene(TavernLevelMenu::kSceneName), nullptr)
        << "kept until the overlay covers the screen";
    // Called by hand to stand for the moment the overlay covers the screen; a frame later the
    // scene must be gone.
    manager->OnOverlayShowExecute();
    Frame();
    EXPECT_EQ(world.FindScene(TavernLevelMenu::kSceneName), nullptr);
}

}  // namespace
}  // namespace nk::testing
