/*
 * Pins down when component hooks run and how long objects, components and references live. Probe
 * components write their hooks into a shared journal, which the tests compare with the expected
 * sequence after adding, destroying, deactivating or unloading something. DestroyNow runs the
 * closing hooks at once, while Destroy leaves the removal to the end of the frame, which Step and
 * EndFrame both reach. Later tests count the per-frame hooks along a small class hierarchy and
 * compare the list of live sprites with a search of the world.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nk {
namespace {

// Shared by all probes and longer-lived than a single test, so the fixture empties it in SetUp.
std::vector<std::string> journal;

/// Writes each hook it receives into the journal, and runs a chosen action from its update.
class Probe : public Component {
public:
    std::string label = "probe";
    // Receives the probe itself, so that a test can destroy it, its object or its scene from
    // inside the update.
    std::function<void(Probe&)> onUpdate;

protected:
    void OnCreate() override { journal.push_back(label + ".create"); }
    void OnEnable() override { journal.push_back(label + ".enable"); }
    void OnStart() override { journal.push_back(label + ".start"); }
    void OnUpdate() override {
        // Written before the action runs, so hooks that the action sets off come after this line.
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
    // GoogleTest builds a new fixture for each test, so no objects carry over from one to the
    // next.
    World world;
};

TEST_F(LifetimeTest, HooksRunInOrderAndStartWaitsForTheFrame) {
    Object& object = world.CreateObject("A");
    auto* probe = object.AddComponent<Probe>();
    // Both hooks have run inside AddComponent, before any frame. Start comes with the first step,
    // just ahead of the first update.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.create", "probe.enable"}));
    world.Step(0.016);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"probe.create", "probe.enable", "probe.start", "probe.update"}));
    journal.clear();
    world.DestroyNow(object);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.disable", "probe.destroy"}));
    // No frame has ended since DestroyNow, so the component's memory is still there and a Ref can
    // be made from the old pointer. It reads as empty because the component is dead.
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
        // Taken before the step, since the raw pointer can't tell afterwards whether the component
        // is still alive.
        Ref<Probe> ref(probe);
        // The three variants destroy ever more around the running handler: the component, its
        // object, its whole scene.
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
        // This line being last shows that no closing hook was held back until the frame's end.
        EXPECT_EQ(journal.back(), "probe.after") << variant;
        // Step has ended the frame, so the memory kept for the handler is released by now.
        EXPECT_EQ(world.GraveyardSize(), 0u);
        // Variant 2 has already unloaded the scene from inside the update, and the reference to it
        // must not be used again.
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
    // The pending destroy is carried out here, without running a whole step.
    world.EndFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.FindByName("Target"), nullptr);
}

TEST_F(LifetimeTest, DeactivationDelaysCreationAndStopsWaits) {
    Object& parent = world.CreateObject("Parent");
    parent.SetActive(false);
    Object& child = world.CreateObject("Child", &parent);
    auto* probe = child.AddComponent<Probe>();
    // The child is active itself, but its parent is not, and that is enough to hold back the
    // creation hook.
    EXPECT_TRUE(journal.empty());
    int fired = 0;
    parent.SetActive(true);
    // The wait is set while the object is active. Switching the parent off drops it, and switching
    // it on again does not bring it back.
    probe->After(0.5, [&] { ++fired; });
    parent.SetActive(false);
    parent.SetActive(true);
    // 60 steps of 0.016 make 0.96 seconds, well past the 0.5 of the timer, so a surviving timer
    // would have fired.
    for (int i = 0; i < 60; ++i)
        world.Step(0.016);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(journal[0], "probe.create");
}

TEST_F(LifetimeTest, DeadReferenceThrowsOnArrow) {
    Object& object = world.CreateObject("A");
    Ref<Object> ref(object);
    world.DestroyNow(object);
    // Get reports a dead target as null, while the arrow operator throws instead of handing out a
    // null pointer.
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW((void)ref->Name(), DeadReferenceError);
}

/// Counts the per-frame hooks of the classes below.
struct HookCounts {
    int fixed = 0, update = 0, late = 0;
    // Compares the three counts in the order they are declared, which is also the order of the
    // braces in the cases: {4, 0, 4} is fixed, update, late.
    bool operator==(const HookCounts&) const = default;
};

class UpdatesOnly : public Component {
public:
    HookCounts counts;

protected:
    void OnUpdate() override { ++counts.update; }
};

class LateAndFixed final : public Component {
public:
    HookCounts counts;

protected:
    void OnFixedStep() override { ++counts.fixed; }
    void OnLateUpdate() override { ++counts.late; }
};

/// Overrides nothing itself; its base's update must still run.
class InheritsUpdates final : public UpdatesOnly {};

/// Adds a late update and calls on to its base's update.
class ExtendsUpdates final : public UpdatesOnly {
protected:
    // The base does the counting, so a count of 4 also shows that the call up the hierarchy
    // happened once a frame.
    void OnUpdate() override { UpdatesOnly::OnUpdate(); }
    void OnLateUpdate() override { ++counts.late; }
};

TEST_F(LifetimeTest, PerFrameHooksRunEveryFrameWhereverAClassOrItsBasesDefineThem) {
    Object& object = world.CreateObject("Hooks");
    auto* lateAndFixed = object.AddComponent<LateAndFixed>();
    auto* inherits = object.AddComponent<InheritsUpdates>();
    auto* extends = object.AddComponent<ExtendsUpdates>();
    auto* plain = object.AddComponent<UpdatesOnly>();
    // Equal to the step length used below, so one frame holds one fixed step and four frames give
    // four.
    world.SetFixedDeltaTime(0.02);
    for (int i = 0; i < 4; ++i)
        world.Step(0.02);
    struct Case {
        const char* name;
        HookCounts actual, expected;
    };
    const Case cases[] = {
        {"late and fixed", lateAndFixed->counts, {4, 0, 4}},
        {"inherits updates", inherits->counts, {0, 4, 0}},
        {"extends updates", extends->counts, {0, 4, 4}},
        {"updates only", plain->counts, {0, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    // Disabled and enabled again, a skipped hook stays skipped and a used one comes back.
    lateAndFixed->SetEnabled(false);
    world.Step(0.02);
    lateAndFixed->SetEnabled(true);
    world.Step(0.02);
    // The step taken while disabled adds nothing: the counts stay at 4, and the one after enabling
    // makes them 5. The update count stays 0.
    EXPECT_EQ(lateAndFixed->counts, (HookCounts{5, 0, 5}));
}

TEST_F(LifetimeTest, LiveSpritesOfAWorldAreWhatASearchOfItsActiveObjectsFinds) {
    // The two lists may hold the same sprites in different orders, so both are sorted by address
    // before they are compared.
    auto sorted = [](std::vector<SpriteRenderer*> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    auto sprite = [&](World& in, const char* name, Object* parent = nullptr) {
        return in.CreateObject(name, parent).AddComponent<SpriteRenderer>();
    };
    sprite(world, "Shown");
    Object& hidden = world.CreateObject("Hidden");
    sprite(world, "UnderHidden", &hidden);
    hidden.SetActive(false);
    Object& shownLater = world.CreateObject("ShownLater");
    shownLater.SetActive(false);
    // Added under an inactive object, so its creation hook is still pending when the first
    // comparison is made.
    sprite(world, "NeverCreatedYet", &shownLater);
    SpriteRenderer* gone = sprite(world, "Gone");
    world.DestroyNow(gone->GetObject());
    SpriteRenderer* leaving = sprite(world, "Leaving");
    // Only marked here and removed by the EndFrame below, so the first two comparisons run with a
    // sprite on its way out.
    world.Destroy(leaving->GetObject());
    Object& twoSprites = world.CreateObject("TwoSprites");
    twoSprites.AddComponent<SpriteRenderer>();
    twoSprites.AddComponent<SpriteRenderer>();
    // The live list covers more than one world. This second one holds a single sprite, which must
    // not leak into the results for the first.
    World other;
    sprite(other, "Elsewhere");

    auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(sorted(SpriteRenderer::Live().ActiveIn(world)), sorted(world.FindAll<SpriteRenderer>()));
        EXPECT_EQ(SpriteRenderer::Live().ActiveIn(other).size(), 1u);
    };
    expectSame("as built");
    shownLater.SetActive(true);
    hidden.SetActive(true);
    expectSame("after activation");
    world.EndFrame();
    expectSame("after the frame's destroys");
    // Left are Shown, UnderHidden, NeverCreatedYet and the two on TwoSprites. Gone and Leaving
    // have been destroyed.
    EXPECT_EQ(SpriteRenderer::Live().ActiveIn(world).size(), 5u);
}

}  // namespace
}  // namespace nk
