/*
 * Builds small worlds, runs RenderSystem over them and checks the draw order, culling, camera
 * clipping, effects and batching. Probes log their names into a vector shared with the fixture,
 * which shows what was drawn and when. Sprite tests read the resulting DrawList instead: its
 * commands, indices and vertices. Build fills that list, and RenderFrame also passes a frame to
 * the null device.
 */
#include "engine/render/Camera.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace nk {
namespace {

using testing::LogCapture;

/// Notes the name of its object when drawn; with `emits`, also draws a plain quad.
class Probe : public Renderer {
public:
    // Draw writes through this without a check, so it must be set before the first build, as
    // AddProbe does.
    std::vector<std::string>* drawn = nullptr;
    bool screen = false;
    bool emits = false;

    void Draw(DrawBuilder& builder, const RenderView&) override {
        drawn->push_back(GetObject().Name());
        if (!emits)
            return;
        // Every probe uses the same state, so neighbouring quads can share a command unless
        // something else splits them.
        builder.SetState(0, nullptr);
        builder.AddQuad(Quad{});
    }
    // A unit square centred on the object; this is what culling compares with the camera's view.
    Rect WorldBounds() const override {
        const Vec2 at(GetObject().WorldPosition());
        return Rect{at.x - 0.5f, at.y - 0.5f, 1, 1};
    }
    bool IsScreenSpace() const override { return screen; }
};

// Sets up a world with one camera and a render system on a null device. Tests add objects and then
// call Build or RenderFrame.
class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() { camera = world.CreateObject("Camera").AddComponent<Camera>(); }

    // The position is local, so with a parent z is relative to it. A null parent makes a root
    // object.
    Probe* AddProbe(const std::string& name, const std::string& layer, int order, float z = 0,
                    Object* parent = nullptr) {
        Object& object = world.CreateObject(name, parent);
        object.SetLocalPosition(Vec3(0, 0, z));
        auto* probe = object.AddComponent<Probe>();
        probe->drawn = &drawn;
        probe->SetSortingLayer(layer);
        probe->SetSortingOrder(order);
        return probe;
    }

    World world;
    NullGraphicsDevice device;
    // Takes the device by reference while being built, so device has to be declared above it.
    RenderSystem system{device};
    Camera* camera = nullptr;
    std::vector<std::string> drawn;
};

// Probes are added in a jumbled order, so the creation order cannot pass for the sorted one.
TEST_F(RenderSystemTest, SortsByLayerOrderDepthThenHierarchy) {
    AddProbe("front", "Foreground", 0);
    AddProbe("late in layer", "Default", 5);
    Object& parent = AddProbe("parent", "Default", 0)->GetObject();
    AddProbe("sibling root", "Default", 0);
    AddProbe("far", "Default", 0, 2);
    AddProbe("child", "Default", 0, 0, &parent);  // made last, but walks right after its parent
    AddProbe("back", "Background", 3);
    AddProbe("overlay", "Background", 0)->screen = true;
    AddProbe("switched off", "Default", 0)->SetEnabled(false);
    AddProbe("inactive", "Default", 0)->GetObject().SetActive(false);
    // Set up before the unknown layers are named, so the warning is caught whether it comes on
    // setting the layer or on drawing.
    LogCapture warnings(LogLevel::Warning);
    AddProbe("unknown layer", "Nowhere", -1);
    AddProbe("unknown again", "Nowhere", -1);

    system.RenderFrame(world, 640, 480);
    // How the order comes about: an unknown layer sorts as Default, where order -1 puts it ahead
    // of the zeros. At order 0, z = 2 is drawn before z = 0, and equal depths follow the
    // hierarchy. "overlay" comes last despite its Background layer because it is in screen space.
    // The disabled and inactive probes are missing.
    const std::vector<std::string> expected = {"back",  "unknown layer", "unknown again", "far",   "parent",
                                               "child", "sibling root",  "late in layer", "front", "overlay"};
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(warnings.lines.size(), 1u);  // one warning per unknown name
    EXPECT_EQ(device.FramesRendered(), 1);

    drawn.clear();
    // With no frame wanted, RenderFrame returns false and no renderer is called.
    system.SetFrameWanted(false);
    EXPECT_FALSE(system.RenderFrame(world, 640, 480));
    EXPECT_TRUE(drawn.empty());
}

TEST_F(RenderSystemTest, CullsByViewAndLayerMask) {
    AddProbe("seen", "Default", 0);
    AddProbe("far away", "Default", 0)->GetObject().SetLocalPosition(Vec2(100, 0));
    AddProbe("hidden layer", "Default", 0)->GetObject().SetLayer(3);
    // Clears bit 3 alone, so objects on layer 3 vanish and the rest stay visible. The probe at x =
    // 100 is dropped by its bounds, which run from 99.5 to 100.5.
    camera->SetCullingMask(~(1u << 3));
    system.Build(world, 640, 480);
    EXPECT_EQ(drawn, std::vector<std::string>{"seen"});
}

// The camera of depth 1 draws first, so its background becomes the list's clear colour. The inset
// draws over it, so its background has to be a quad clipped to its own area. Both cameras see the
// probe, hence two names.
TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndLaterOnesClipToTheirViewport) {
    AddProbe("thing", "Default", 0);
    camera->SetBackground(Color{0, 1, 0, 1});
    camera->SetDepth(1);
    auto* inset = world.CreateObject("Inset").AddComponent<Camera>();
    inset->SetDepth(5);
    inset->SetViewport({0.5f, 0.5f, 0.5f, 0.5f});
    inset->SetBackground(Color{1, 0, 0, 1});
    const DrawList& list = system.Build(world, 200, 100);
    EXPECT_EQ(list.clearColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(drawn.size(), 2u);
    // The probe emits no quad, so nothing else can add a command.
    ASSERT_EQ(list.commands.size(), 1u);  // the inset's background
    // The viewport counts y upwards and the clip rectangle downwards: the upper right quarter of
    // 200x100 starts at (100, 0) and measures 100x50.
    EXPECT_EQ(list.commands[0].clip, (ClipRect{100, 0, 100, 50}));
    // The pixel width is that of the whole target, not the 100 pixels of the viewport.
    EXPECT_EQ(inset->PixelWidth(), 200);
}

TEST_F(RenderSystemTest, PhaseTimeAndEffectReachTheList) {
    camera->GetObject().SetTag("MainCamera");
    camera->SetEffect({true, 0.5f, 1.2f});
    world.Step(0.25);
    const DrawList& list = system.Build(world, 64, 64);
    EXPECT_FLOAT_EQ(list.time, float(world.GetTime().time));
    // The phase is derived from the list's own time, so both must come from the same build.
    EXPECT_FLOAT_EQ(list.phase, std::sin(5 * list.time));
    EXPECT_TRUE(list.effect.enabled);
    EXPECT_FLOAT_EQ(list.effect.zoom, 1.2f);
}

// Runs one scene with the effect off and on. Both quads have the same state, so the effect alone
// explains the second command.
TEST_F(RenderSystemTest, TheEffectCoversTheMainCameraAndNotTheScreenSpaceDrawnAfterIt) {
    camera->GetObject().SetTag("MainCamera");
    AddProbe("world", "Default", 0)->emits = true;
    Probe* ui = AddProbe("ui", "Default", 0);
    ui->screen = true;
    ui->emits = true;
    world.Step(0.1);
    for (bool shaking : {false, true}) {
        camera->SetEffect({.enabled = shaking, .zoom = 4});
        const DrawList& list = system.Build(world, 64, 64);
        if (!shaking) {
            EXPECT_EQ(list.commands.size(), 1u) << "quads of one state share a command";
            continue;
        }
        ASSERT_EQ(list.commands.size(), 2u) << "the UI's quad must not join the shaken command";
        // The effect applies to this many commands from the front of the list, so the UI quad,
        // drawn later, stays outside it.
        EXPECT_EQ(list.effect.commandCount, 1u);
        // The second command starts where the first ends, so no index is skipped or drawn twice.
        EXPECT_EQ(list.commands[1].firstIndex, list.commands[0].indexCount);
    }
}

TEST_F(RenderSystemTest, SpritesOfOnePageAndMaterialBatchIntoOneCommand) {
    // Makes a new Sprite on every call, so batching has to go by texture and material, not by
    // sprite identity or texture coordinates.
    auto sprite = [](float u) {
        auto made = std::make_shared<Sprite>();
        made->texture = 9;
        made->size = {32, 32};
        made->uvMin = {u, 0};
        made->uvMax = {u + 0.1f, 0.1f};
        return SpriteRef(made);
    };
    auto blink = std::make_shared<Material>();
    blink->shader = ShaderKind::Blink;
    std::vector<SpriteRenderer*> renderers;
    // An 8 by 5 grid, x from -4 to 3 and y from -2 to 2, which lies inside the view: the 240
    // indices below need all 40 sprites. With equal sorting keys they are drawn in creation order.
    for (int i = 0; i < 40; ++i) {
        auto* renderer = world.CreateObject("s" + std::to_string(i)).AddComponent<SpriteRenderer>();
        renderer->GetObject().SetLocalPosition(Vec2(float(i % 8) - 4, float(i / 8) - 2));
        renderer->SetSprite(sprite(float(i % 5) * 0.1f));
        renderers.push_back(renderer);
    }
    EXPECT_EQ(system.Build(world, 1280, 800).commands.size(), 1u);
    EXPECT_EQ(system.List().indices.size(), 40u * 6);

    // The runs are sprites 0 to 19, sprite 20 alone, and 21 to 39.
    renderers[20]->SetSharedMaterial(blink);  // splits the run in three
    EXPECT_EQ(system.Build(world, 1280, 800).commands.size(), 3u);
    renderers[20]->SetSortingOrder(1);  // drawn last: two runs
    EXPECT_EQ(system.Build(world, 1280, 800).commands.size(), 2u);
    renderers[21]->SetEnabled(false);
    // List returns the last built result, so disabling a renderer shows only after the next Build:
    // 240 indices before it, 234 after.
    EXPECT_EQ(system.List().indices.size(), 40u * 6);
    EXPECT_EQ(system.Build(world, 1280, 800).commands.size(), 2u);
    EXPECT_EQ(system.List().indices.size(), 39u * 6);
}

TEST_F(RenderSystemTest, SpriteSitsOnItsPivotAtTheCameraScale) {
    auto made = std::make_shared<Sprite>();
    made->texture = 4;
    made->size = {200, 100};
    made->pivot = {0, 0};
    auto* renderer = world.CreateObject("s").AddComponent<SpriteRenderer>();
    renderer->SetSprite(made);
    renderer->SetFill(0.75f);
    // Size is half the visible height in world units: 800 / (2 * 4) = 100.
    camera->SetSize(4);  // 800 px high: 100 px per unit
    const DrawList& list = system.Build(world, 1280, 800);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Pivot at the lower-left corner on the world origin, the screen's centre.
    EXPECT_FLOAT_EQ(list.vertices[3].x, 640);  // lower-left
    EXPECT_FLOAT_EQ(list.vertices[3].y, 400);
    // The sprite is 2 by 1 units, so its far corner is at 640 + 200 and 400 - 100; screen y runs
    // downwards while world y runs upwards.
    EXPECT_FLOAT_EQ(list.vertices[1].x, 840);  // upper-right
    EXPECT_FLOAT_EQ(list.vertices[1].y, 300);
    EXPECT_FLOAT_EQ(list.vertices[0].fill, 0.75f);
    EXPECT_EQ(renderer->WorldBounds(), (Rect{0, 0, 2, 1}));

    renderer->SetFlipX(true);  // mirrors about the pivot
    // Refills the list that the reference above already names, so the return value can be dropped.
    system.Build(world, 1280, 800);
    // The right edge moves from 640 + 200 to 640 - 200 but keeps its texture coordinate, which is
    // what mirrors the picture.
    EXPECT_FLOAT_EQ(list.vertices[1].x, 440);
    EXPECT_FLOAT_EQ(list.vertices[1].u, 1);
}

TEST_F(RenderSystemTest, MaterialCopyIsPrivate) {
    auto shared = std::make_shared<Material>();
    shared->shader = ShaderKind::Sepia;
    auto* a = world.CreateObject("a").AddComponent<SpriteRenderer>();
    auto* b = world.CreateObject("b").AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first call gives this renderer its own clone and later calls return the same one.
    // Writing through SharedMaterial instead would change every renderer that uses the material.
    a->GetMaterialCopy().fill = 0.3f;
    EXPECT_EQ(&a->GetMaterialCopy(), a->SharedMaterial().get());
    EXPECT_EQ(shared->fill, 0);
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_FLOAT_EQ(a->Fill(), 0.3f);
    // The clone starts with the shared material's values, so the shader carries over.
    EXPECT_EQ(a->SharedMaterial()->shader, ShaderKind::Sepia);
}

}  // namespace
}  // namespace nk
