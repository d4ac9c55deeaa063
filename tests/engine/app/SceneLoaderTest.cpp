/*
 * Exercises scene loading and template copying against real XML files in a temporary folder. Each
 * test asks the loader for a scene or template, and background loads then need a call to Frame
 * before their outcome can be read. The order of steps inside Frame is what the completion test
 * relies on. Failures are checked through both the return value and the captured log.
 */
#include "engine/app/SceneLoader.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

/// Remembers whether it has started, so a load's completion can be checked against it.
class StartFlag : public Component {
public:
    bool started = false;

protected:
    void OnStart() override { started = true; }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    // The type is registered once for the whole suite, ahead of the first test, because the scene
    // and template files refer to StartFlag by name.
    static void SetUpTestSuite() { Registry::Add<StartFlag>("StartFlag"); }

    SceneLoaderTest() {
        testing::WriteFile(folder / "scenes/Menu.xml",
                           R"(<scene><object name="Menu"><StartFlag/></object></scene>)");
        testing::WriteFile(folder / "scenes/Hud.xml", R"(<scene><object name="Hud"/></scene>)");
        testing::WriteFile(folder / "scenes/Broken.xml", "<scene>\n<object>\n<Nothing/></object></scene>");
        testing::WriteFile(folder / "templates/Actors/Cat.xml",
                           R"(<template><object name="Cat"><StartFlag/></object></template>)");
    }

    /// Frames as the engine runs them, as far as loads are concerned.
    void Frame() {
        // Finished builds enter first so that RunStarts can reach their objects, and completion is
        // reported only after that. With CompleteBuilt ahead of RunStarts, a `completed` listener
        // would see objects that have not started.
        loader.BuildFinished();
        world.BeginFrame(1.0 / 60);
        world.RunStarts();
        loader.CompleteBuilt();
        world.RunUpdates();
        world.EndFrame();
    }

    // Members are built in this order and destroyed in reverse: the loader refers to the world and
    // the assets, and the assets refer to the folder, so each must outlive what uses it.
    testing::TempFolder folder;
    World world;
    AssetFolder assets{folder.Path()};
    SceneLoader loader{world, assets, true};
};

TEST_F(SceneLoaderTest, BackgroundLoadCompletesAfterTheNewScenesStartHooks) {
    auto load = loader.LoadAsync("Menu", LoadMode::Additive);
    ASSERT_TRUE(load);
    // Starts as false, so the test also fails if the callback never runs. The callback captures it
    // by reference, which holds because Frame runs within this scope.
    bool startedWhenDone = false;
    load->completed.Subscribe(nullptr, [&](Scene* scene) {
        ASSERT_TRUE(scene);
        startedWhenDone = world.FindByName("Menu")->GetComponent<StartFlag>()->started;
    });
    EXPECT_FALSE(load->IsDone());
    Frame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(startedWhenDone);
}

TEST_F(SceneLoaderTest, AdditiveKeepsScenesAndReplacingUnloadsThemButNotThePersistentOnes) {
    Object& manager = world.CreateObject("Manager");
    world.KeepAcrossLoads(manager);
    loader.LoadNow("Menu", LoadMode::Additive);
    loader.LoadAsync("Hud", LoadMode::Additive);
    Frame();
    EXPECT_TRUE(world.FindScene("Menu") && world.FindScene("Hud"));
    // Replacing is tried with a scene that is already loaded: Menu goes, a Hud is still found, and
    // the kept object survives.
    loader.LoadAsync("Hud", LoadMode::Replace);
    Frame();
    EXPECT_EQ(world.FindScene("Menu"), nullptr);
    EXPECT_TRUE(world.FindScene("Hud"));
    EXPECT_TRUE(world.FindByName("Manager"));
}

TEST_F(SceneLoaderTest, MissingOrBrokenScenesAreRefusedWithTheirFile) {
    testing::LogCapture log;
    // A scene without a file is refused at the call with null. A file that exists but cannot be
    // built yields a load that fails during a frame, and LoadNow throws for the same file.
    EXPECT_EQ(loader.LoadAsync("Nowhere", LoadMode::Additive), nullptr);
    EXPECT_TRUE(log.Has({"Nowhere", "scenes/Nowhere.xml"}));
    auto load = loader.LoadAsync("Broken", LoadMode::Additive);
    Frame();
    EXPECT_TRUE(load->Failed());
    // The logged position is the line of the unknown element: `<Nothing/>` follows two line breaks
    // in Broken.xml, hence 3.
    EXPECT_TRUE(log.Has({"scenes/Broken.xml:3", "Nothing"}));
    EXPECT_EQ(world.FindScene("Broken"), nullptr);
    EXPECT_THROW(loader.LoadNow("Broken", LoadMode::Additive), LoadError);
}

TEST_F(SceneLoaderTest, TemplatesAreCopiedByPathAndListedByFolder) {
    testing::LogCapture log;
    // The copy's name gets "(Clone)" added, so a lookup by the plain template name would not match
    // it.
    Object* cat = loader.Instantiate("Actors/Cat", nullptr, Vec3(2, 3, 0));
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->Name(), "Cat(Clone)");
    EXPECT_FLOAT_EQ(cat->LocalPosition().x, 2);
    EXPECT_EQ(loader.Instantiate("Actors/Dog"), nullptr);
    EXPECT_TRUE(log.Has({"Actors/Dog"}));
    EXPECT_EQ(loader.TemplatesIn("Actors"), (std::vector<std::string>{"Actors/Cat"}));
}

}  // namespace
}  // namespace nk
