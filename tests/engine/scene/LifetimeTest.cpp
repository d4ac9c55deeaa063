#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk {
namespace {

std::vector<std::string> journal;

/// Writes each hook it receives into the journal, and runs a chosen action from its update.
class Probe : public Component {
public:
    std::string label = "probe";
    std::function<void(Probe&)> onUpdate;

protected:
    void OnCreate() override { journal.push_back(label + ".create"); }
    void OnEnable() override { journal.push_back(label + ".enable"); }
    void OnStart() override { journal.push_back(label + ".start"); }
    void OnUpdate() override {
        journal.push_back(label + ".update");
        if (onUpdate)
            onUpdate(*this);
    }
    void OnDisable() override { journal.push_back(label + ".disable"); }
    void OnDestroy() override { journal.push_back(label + ".destroy"); }
};

class LifetimeTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    World world;
};

TEST_F(LifetimeTest, HooksRunInOrderAndStartWaitsForTheFrame) {
    Object& object = world.CreateObject("A");
    auto* probe = object.AddComponent<Probe>();
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.create", "probe.enable"}));
    world.Step(0.016);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"probe.create", "probe.enable", "probe.start", "probe.update"}));
    journal.clear();
    world.DestroyNow(object);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.disable", "probe.destroy"}));
    EXPECT_FALSE(Ref<Probe>(probe));
}

TEST_F(LifetimeTest, ComponentRemovedBeforeItsFirstFrameNeverStarts) {
    Object& object = world.CreateObject("A");
    auto* probe = object.AddComponent<Probe>();
    world.Destroy(*probe);
    EXPECT_FALSE(probe->IsEnabled());  // doomed counts as disabled
    world.Step(0.016);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"probe.create", "probe.enable", "probe.disable", "probe.destroy"}));
}

TEST_F(LifetimeTest, ComponentDestroyingItselfObjectOrSceneInsideItsUpdate) {
    for (int variant = 0; variant < 3; ++variant) {
        Scene& scene = world.CreateScene("Level");
        Object& object = world.CreateObject("A", nullptr, &scene);
        auto* probe = object.AddComponent<Probe>();
        Ref<Probe> ref(probe);
        probe->onUpdate = [&, variant](Probe& self) {
            if (variant == 0)
                world.DestroyNow(self);
            if (variant == 1)
                world.DestroyNow(self.GetObject());
            if (variant == 2)
                world.UnloadScene(self.GetObject().GetScene());
            // Memory stays until the frame's end, so this handler can go on reading itself.
            journal.push_back(self.label + ".after");
        };
        world.Step(0.016);
        EXPECT_FALSE(ref) << variant;
        EXPECT_EQ(journal.back(), "probe.after") << variant;
        EXPECT_EQ(world.GraveyardSize(), 0u);
        if (variant < 2)
            world.UnloadScene(scene);
        journal.clear();
    }
}

TEST_F(LifetimeTest, DeferredDestroyKeepsObjectFindableUntilFrameEnd) {
    Object& object = world.CreateObject("Target");
    Ref<Object> ref(object);
    world.Destroy(object);
    EXPECT_EQ(world.FindByName("Target"), &object);
    world.EndFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.FindByName("Target"), nullptr);
}

TEST_F(LifetimeTest, DeactivationDelaysCreationAndStopsWaits) {
    Object& parent = world.CreateObject("Parent");
    parent.SetActive(false);
    Object& child = world.CreateObject("Child", &parent);
    auto* probe = child.AddComponent<Probe>();
    EXPECT_TRUE(journal.empty());
    int fired = 0;
    parent.SetActive(true);
    probe->After(0.5, [&] { ++fired; });
    parent.SetActive(false);
    parent.SetActive(true);
    for (int i = 0; i < 60; ++i)
        world.Step(0.016);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(journal[0], "probe.create");
}

TEST_F(LifetimeTest, DeadReferenceThrowsOnArrow) {
    Object& object = world.CreateObject("A");
    Ref<Object> ref(object);
    world.DestroyNow(object);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW((void)ref->Name(), DeadReferenceError);
}

}  // namespace
}  // namespace nk
