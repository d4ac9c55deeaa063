/*
 * Checks how a rig's view picks the picture, joint and layer of its parts, and that the shipped
 * clips fit the shipped rigs. The fixture builds a small rig in memory, and its tests turn it by
 * SetView, by a world step or by a clip writing the view property. The last test works on the
 * built content instead: it loads the clips first, then builds one rig at a time and resolves the
 * tracks of the matching clips against it. Both set the current world and render assets, which are
 * global, so both have to reset the world pointer when they finish.
 */
#include "actors/rig/RegisterRig.h"
#include "actors/rig/RigView.h"
#include "ui/effects/RegisterUiEffects.h"

#include "engine/app/RegisterEngine.h"
#include "engine/app/SceneLoader.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/MotionAssets.h"
#include "engine/render/FolderAssetSource.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace nk {
namespace {

using testing::LogCapture;

/// Any file decodes as a one-texel picture, so rigs load without real pictures.
class AnyPictureCodec : public ImageCodec {
public:
    Image Decode(std::span<const uint8_t>, std::string_view) const override {
        return testing::Solid(1, 1, 0, 0, 0);
    }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

/// A two-part rig: an arm that changes picture, joint and layer with the view, above a shadow.
class RigViewTest : public ::testing::Test {
protected:
    RigViewTest() {
        RegisterEngineClasses();
        RegisterRig();
        // Made current before the first object is created, and cleared again in the destructor.
        World::SetCurrent(&world);
        for (const char* view : {"front", "back", "side"})
            files.Put(std::string("Sprites/Actors/T/arm_") + view + ".png", "picture");
        Object& root = world.CreateObject("Rig");
        // Inactive while the folder, base and part are filled in, so that the rig is activated
        // only with its full description.
        root.SetActive(false);
        shadow = world.CreateObject("Shadow", &root).AddComponent<SpriteRenderer>();
        // The base layer. The part orders below are offsets from it: 40 + 8 = 48 in front view, 40
        // + 3 = 43 from the back, 40 + 1 = 41 from the side.
        shadow->SetSortingOrder(40);
        arm = world.CreateObject("arm", &root).AddComponent<SpriteRenderer>();
        rig = root.AddComponent<RigView>();
        rig->folder = "Sprites/Actors/T";
        rig->base = shadow;
        RigView::Part part;
        part.name = "arm";
        part.renderer = arm;
        // The three joints differ from each other, so a joint left over from the previous view
        // shows up in the comparison.
        part.front = Vec2(0.2f, 1.5f);
        part.back = Vec2(-0.2f, 1.5f);
        part.side = Vec2(0.01f, 1.4f);
        part.frontOrder = 8;
        part.backOrder = 3;
        part.sideOrder = 1;
        rig->parts.push_back(part);
        root.SetActive(true);
    }
    ~RigViewTest() override {
        // Objects are shut down while the pictures, device and asset scope still exist, and before
        // the current pointer is cleared. Members are destroyed only after this body has run.
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    // Declaration order is significant: assets is built from files, codec and device, and the
    // scope from assets, so each must come after what it uses. Destruction then runs the other
    // way, with the world gone before the assets.
    MemoryAssets files;
    AnyPictureCodec codec;
    NullGraphicsDevice device;
    RenderAssets assets{files, codec, device};
    RenderAssets::Scope current{assets};
    World world;
    SpriteRenderer* shadow = nullptr;
    SpriteRenderer* arm = nullptr;
    RigView* rig = nullptr;
};

TEST_F(RigViewTest, EachViewSetsPictureJointAndLayer) {
    struct Case {
        const char* view;
        const char* picture;
        Vec2 joint;
        int order;
    };
    const Case cases[] = {
        {"side", "Sprites/Actors/T/arm_side", {0.01f, 1.4f}, 41},
        {"back", "Sprites/Actors/T/arm_back", {-0.2f, 1.5f}, 43},
        {"front", "Sprites/Actors/T/arm_front", {0.2f, 1.5f}, 48},
    };
    for (const Case& c : cases) {
        rig->SetView(c.view);
        EXPECT_EQ(RigView::ViewName(rig->CurrentView()), c.view);
        EXPECT_EQ(arm->SpriteName(), c.picture) << c.view;
        // The conversion to Vec2 drops the depth, so only the joint's x and y are compared.
        EXPECT_EQ(Vec2(arm->GetObject().LocalPosition()), c.joint) << c.view;
        EXPECT_EQ(arm->SortingOrder(), c.order) << c.view;
    }
}

TEST_F(RigViewTest, AnUnknownViewIsRefusedAndTheRigKeepsItsLook) {
    rig->SetView("side");
    // Capturing starts after the valid turn to "side", so the three expected lines are one warning
    // for each refused name.
    LogCapture warnings(LogLevel::Warning);
    // Names must match exactly: a different case, a longer word beginning with "side" and an empty
    // name are all refused.
    for (const char* wrong : {"Side", "sideways", ""}) {
        rig->SetView(wrong);
        EXPECT_EQ(rig->CurrentView(), RigView::View::Side) << wrong;
        EXPECT_EQ(arm->SpriteName(), "Sprites/Actors/T/arm_side") << wrong;
    }
    EXPECT_EQ(warnings.lines.size(), 3u);
}

TEST_F(RigViewTest, LayersFollowTheBaseAfterEachFrame) {
    shadow->SetSortingOrder(-250);  // as a depth sort does during the frame's updates
    // No view has been set in this test, so the front offset applies: -250 + 8 = -242. The arm
    // gets its new layer within the step, without another SetView call.
    world.Step(1.0 / 60);
    EXPECT_EQ(arm->SortingOrder(), -242);
}

TEST_F(RigViewTest, AClipTurnsTheRigThroughItsViewProperty) {
    // Text cannot be blended, so a key's value holds until the next key. At 0.2 the key from 0
    // still gives "back"; at 0.7 the key from 0.5 has taken over with "side".
    auto clip = AnimationClip::Parse("turn.clip.xml", R"(<clip length="1">
        <track property="view" type="text"><key time="0" value="back"/><key time="0.5" value="side"/></track>
      </clip>)");
    clip->Apply(rig->GetObject(), 0.2);
    EXPECT_EQ(arm->SpriteName(), "Sprites/Actors/T/arm_back");
    clip->Apply(rig->GetObject(), 0.7);
    EXPECT_EQ(arm->SpriteName(), "Sprites/Actors/T/arm_side");
}

/// The rigs and clips the build ships: every clip, shared or a person's own, must move
/// only parts that every rig has, and show only views the rigs know. A rig of another
/// build (the dog) brings its own graph and clips beside them, and those must fit it.
TEST(ShippedRigs, EveryClipDrivesOnlyWhatEveryRigHas) {
    namespace fs = std::filesystem;
    const fs::path data = NELKA_BUILD_DATA;
    const fs::path rigs = data / "templates/Prefabs/Actors/Rigs";
    const fs::path clips = data / "Prefabs/Actors/Animator";
    // Without built content there is nothing to iterate, so the test stops here with a hint.
    ASSERT_TRUE(fs::is_directory(rigs)) << "build the content first";
    RegisterEngineClasses();
    RegisterRig();
    RegisterUiEffects();
    AssetFolder folder(data);
    FolderAssetSource source(folder);
    AnyPictureCodec codec;
    NullGraphicsDevice device;
    RenderAssets assets(source, codec, device);
    RenderAssets::Scope current(assets);
    World world;
    World::SetCurrent(&world);
    SceneLoader loader(world, folder, true);
    MotionAssets::UseFolder(folder);

    // Clips are keyed by their path relative to the data folder, with forward slashes on any
    // platform, which is also the form handed to MotionAssets::Clip. Loading them once up front
    // lets the rigs share them.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clipFiles;
    for (const auto& entry : fs::recursive_directory_iterator(clips)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".clip.xml"))
            continue;
        const std::string path = fs::relative(entry.path(), data).generic_string();
        clipFiles[path] = MotionAssets::Clip(path);
        ASSERT_NE(clipFiles[path], nullptr) << path;
    }
    std::set<std::string> people;
    // The file name without its extension is the person's name, used below both for the template
    // path and for finding a graph folder.
    for (const auto& entry : fs::directory_iterator(rigs))
        people.insert(entry.path().stem().string());
    // Lower bounds keep the loops below from passing merely because the folders hold little or
    // nothing.
    EXPECT_GE(people.size(), 10u);
    EXPECT_GE(clipFiles.size(), 30u);

    // The folder of a rig that has a graph of its own, or "" for the shared build.
    const auto buildOf = [&](const std::string& person) {
        return fs::exists(clips / person / "rig.graph.xml") ? person : std::string();
    };
    // Gives a clip the same kind of key as buildOf gives a person: the name of its direct parent
    // folder if that holds a graph, otherwise "". A person's own clips in a folder without a graph
    // therefore count as shared and are checked against the other shared rigs too.
    const auto clipBuild = [&](const std::string& path) {
        const std::string folder = fs::path(path).parent_path().filename().string();
        return fs::exists(clips / folder / "rig.graph.xml") ? folder : std::string();
    };
    for (const std::string& person : people) {
        // A scene per rig lets the whole rig be unloaded before the next one is built, so the rigs
        // do not pile up in the world.
        Scene& scene = world.CreateScene("rig");
        auto document = loader.FindTemplate("Prefabs/Actors/Rigs/" + person);
        ASSERT_NE(document, nullptr) << person;
        Object& root = SceneBuilder(world, loader).BuildTemplate(*document, nullptr, &scene);
        for (const auto& [path, clip] : clipFiles) {
            if (clipBuild(path) != buildOf(person))
                continue;
            for (const AnimationTrack& track : clip->Tracks()) {
                // An empty track path means the rig's root itself; other paths are looked up below
                // it.
                Object* target = track.path.empty() ? &root : root.FindChild(track.path);
                // Fatal, unlike the checks after it, because the target is dereferenced on the
                // next statement.
                ASSERT_NE(target, nullptr) << person << " has no " << track.path << " for " << path;
                EXPECT_TRUE(BoundProperty::Resolve(*target, track.property).IsValid())
                    << person << ": " << track.path << "." << track.property << " in " << path;
                if (track.property != "view")
                    continue;
                // A view track can resolve and still hold a name the rig would refuse, so its key
                // texts are parsed as well.
                for (const Keyframe& key : track.keys)
                    EXPECT_TRUE(RigView::ParseView(key.text)) << key.text << " in " << path;
            }
        }
        world.UnloadScene(scene);
        world.EndFrame();
    }
    world.Shutdown();
    World::SetCurrent(nullptr);
    // The reader is global while the folder it was set up for is local to this test, so it is
    // replaced by an empty one before the folder goes away.
    MotionAssets::SetReader({});
}

}  // namespace
}  // namespace nk
