/*
 * Checks how Probe::Instance() finds, creates and replaces the one Probe of the current world. It
 * returns a Probe already in the world, or else creates one and runs Init(), while InstanceIfAny()
 * creates nothing. The inits counter tells the two apart: 0 for a found Probe, 1 for a created
 * one. The fixture makes its own world current, since without a current world there is no
 * instance.
 */
#include "framework/core/BaseManager.h"
#include "framework/core/Singleton.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

class Probe : public BaseManager<Probe> {
public:
    void Init() override { ++inits; }
    int inits = 0;
};

/// Asks for the Probe while being destroyed, as destroy hooks of other managers do.
class AsksOnDestroy : public Component {
public:
    void OnDestroy() override { seen = Probe::Instance(); }
    // Static, so the answer can be read after the component is gone.
    static inline Probe* seen = nullptr;
};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        if (!Registry::Find(typeid(Probe)))
            Registry::Add<Probe>("Probe");
        World::SetCurrent(&world);
    }
    ~SingletonTest() override {
        // The world shuts down while still current, so destroy hooks that ask for an instance can
        // reach it.
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    World world;
};

TEST_F(SingletonTest, InstanceCreatesOneRootNamedAfterTheClassThatSurvivesASceneChange) {
    Scene& level = world.CreateScene("Level");
    Probe* probe = Probe::Instance();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetObject().Name(), "Probe");
    EXPECT_EQ(probe->inits, 1);
    EXPECT_EQ(Probe::Instance(), probe);
    EXPECT_EQ(probe->inits, 1);

    world.UnloadScene(level);
    world.CreateScene("Next");
    EXPECT_TRUE(probe->IsAlive());
    EXPECT_EQ(Probe::Instance(), probe);
}

TEST_F(SingletonTest, OneFoundInASceneIsUsedWithoutInitAndAChildDiesWithItsScene) {
    Scene& level = world.CreateScene("Level");
    Object& holder = world.CreateObject("Holder");
    // Placed below another object, so it stays in its scene and goes when that scene is unloaded.
    Probe* placed = world.CreateObject("Managers", &holder).AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), placed);
    EXPECT_EQ(placed->inits, 0);
    EXPECT_EQ(&placed->GetObject().GetScene(), &level);

    world.UnloadScene(level);
    EXPECT_EQ(Probe::InstanceIfAny(), nullptr);
    Probe* fresh = Probe::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetHandle(), Ref<Probe>(placed).GetHandle());
    EXPECT_EQ(fresh->inits, 1);
}

TEST_F(SingletonTest, TearDownGivesNullAndCreatesNothing) {
    Scene& level = world.CreateScene("Level");
    world.CreateObject("Asker").AddComponent<AsksOnDestroy>();
    // A marker that is not null: finding null afterwards proves that OnDestroy() ran and was given
    // null.
    AsksOnDestroy::seen = reinterpret_cast<Probe*>(1);
    world.UnloadScene(level);
    EXPECT_EQ(AsksOnDestroy::seen, nullptr);
    EXPECT_EQ(world.FindByName("Probe"), nullptr);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedOnTheNextRequest) {
    Probe* first = Probe::Instance();
    world.Destroy(first->GetObject());
    // The destroyed Probe is disregarded at once, before any frame has run.
    EXPECT_EQ(Probe::InstanceIfAny(), nullptr);
    Probe* second = Probe::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

TEST(SingletonWithoutWorldTest, GivesNull) {
    World::SetCurrent(nullptr);
    EXPECT_EQ(Probe::Instance(), nullptr);
}

}  // namespace
}  // namespace nk
