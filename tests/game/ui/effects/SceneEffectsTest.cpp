/*
 * Checks the small visual helpers of a scene: sprite sorting, switching of objects and icons, the
 * brawl cloud, tap reactions, indexed and swapped objects, and icons that fly to a target. Tests
 * that need objects use a fixture with its own World and advance it in frames of 1/60 s, since
 * several components do their work only when stepped. Rules that are plain functions or simple
 * state, such as Choose, SlotIndexFor or Trigger, are called directly without a World.
 */
#include "ui/effects/AnimationComponents.h"
#include "ui/effects/ImageMover.h"
#include "ui/effects/RegisterUiEffects.h"
#include "ui/effects/SpriteSorting.h"

#include "engine/app/RegisterEngine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UiContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace nk::testing {
namespace {

class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        RegisterEngineClasses();
        RegisterUiEffects();
        World::SetCurrent(&world);
    }
    ~EffectsTest() override {
        // The World is shut down while it is still the current one; only then is the current
        // pointer cleared, so that it does not outlast the fixture.
        world.Shutdown();
        World::SetCurrent(nullptr);
    }
    // The position is local, so with a parent it is relative to that parent. The World owns the
    // object; the reference is valid only as long as the object lives.
    SpriteRenderer& Sprite(const std::string& name, Vec2 at, Object* parent = nullptr) {
        Object& object = world.CreateObject(name, parent);
        object.SetLocalPosition(at);
        return *object.AddComponent<SpriteRenderer>();
    }
    void Frame() { world.Step(1.0 / 60); }

    World world;
};

TEST_F(EffectsTest, TheDepthSortPutsLowerSpritesInFrontAndSparesTaggedOnes) {
    SpriteRenderer& high = Sprite("Customer", {3, 1.234f});
    SpriteRenderer& low = Sprite("Heroine", {5, -2});
    SpriteRenderer& slot = Sprite("Slot", {1, -3});
    slot.GetObject().SetTag("Slot");
    slot.SetSortingOrder(7);
    world.CreateObject("Sorter").AddComponent<SortingOrder>();
    Frame();
    // The order is the height times -100 as a whole number: 1.234 gives -123 and -2 gives 200, so
    // a lower sprite gets the higher order and is drawn in front. The tagged slot would get 300
    // but keeps its own 7.
    EXPECT_EQ(high.SortingOrder(), -123);
    EXPECT_EQ(low.SortingOrder(), 200);
    EXPECT_EQ(slot.SortingOrder(), 7);
}

TEST_F(EffectsTest, SpriteListsAndStationSpritesFollowTheirBase) {
    Object& list = world.CreateObject("Plates");
    list.SetLocalPosition(Vec2(0, 0.5f));
    auto* sorting = list.AddComponent<SlotSortingList>();
    std::vector<SpriteRenderer*> plates;
    for (int i = 0; i < 3; ++i) {
        plates.push_back(&Sprite("Plate", {0, 0}, &list));
        sorting->childrenSprites.emplace_back(plates.back());
    }
    // The list takes its base from its own height, here 0.5 for 50, and adds each plate's index:
    // 50, 51, 52. Refresh applies this at once, without a frame.
    sorting->Refresh();
    EXPECT_EQ(plates[0]->SortingOrder(), 50);
    EXPECT_EQ(plates[2]->SortingOrder(), 52);

    struct Linker final : Component, UpgradeLinkState {
        bool upgraded = false;
        bool IsUpgraded() const override { return upgraded; }
    };
    Object& station = world.CreateObject("Stove");
    auto* linker = station.AddComponent<Linker>();
    Object& sprites = world.CreateObject("Sprites", &station);
    SpriteRenderer& normal = Sprite("main", {0, 0}, &world.CreateObject("Normal", &sprites));
    SpriteRenderer& upgraded = Sprite("main", {0, 0}, &world.CreateObject("Upgraded", &sprites));
    normal.SetSortingOrder(10);
    upgraded.SetSortingOrder(20);
    // The follower is given only its target and an offset. It has to find the stove's base sprite
    // and upgrade state itself through the object tree, so the names and nesting built here
    // matter.
    Object& holder = world.CreateObject("Holder", &world.CreateObject("Slots", &station));
    auto* follower = holder.AddComponent<SlotSortingOrder>();
    SpriteRenderer& item = Sprite("Item", {0, 0}, &holder);
    follower->targetSprite = Ref<SpriteRenderer>(item);
    follower->sortingLayerOffset = 2;
    Frame();
    Frame();
    // The item is one above base plus offset: 10 + 2 + 1 = 13, and 20 + 2 + 1 = 23 once upgraded.
    // The second check shows that the upgrade state is read again while running, not just at the
    // start.
    EXPECT_EQ(item.SortingOrder(), 13);
    linker->upgraded = true;
    Frame();
    EXPECT_EQ(item.SortingOrder(), 23);
}

TEST_F(EffectsTest, SwitchesShowOnlyWhatTheirIdNames) {
    Object& fire = world.CreateObject("Fireplace");
    auto* changer = fire.AddComponent<GameObjectChanger>();
    Object& lit = world.CreateObject("Lit", &fire);
    Object& cold = world.CreateObject("Cold", &fire);
    changer->_linkers = {{"burning", Ref<Object>(lit)}, {"out", Ref<Object>(cold)}};
    changer->Change("burning");
    EXPECT_TRUE(lit.IsActiveSelf());
    EXPECT_FALSE(cold.IsActiveSelf());
    // An id that no entry has is not ignored: it switches every listed object off.
    changer->Change("unknown");
    EXPECT_FALSE(lit.IsActiveSelf());
    EXPECT_FALSE(cold.IsActiveSelf());

    ImageSwapper swapper;
    // The type needs its namespace here because the fixture's Sprite function hides the plain name
    // inside the test.
    swapper.achiIcons = {{"achi_over_500", std::make_shared<nk::Sprite>()}};
    EXPECT_NE(swapper.SwapAchiIcon("achi_over_500"), nullptr);
    EXPECT_EQ(swapper.SwapAchiIcon("achi_none"), nullptr);
}

TEST_F(EffectsTest, ABrawlCloudNeverRepeatsItsLastTwoChildren) {
    EXPECT_EQ(BrawlAnim::PickIndex(1, 0), 0);
    // The first argument is the number of entries and the second the draw. With four entries even
    // the highest draw, 3, is brought down to index 2; with a single entry the result stays 0.
    EXPECT_EQ(BrawlAnim::PickIndex(4, 3), 2) << "the last entry is never picked";

    Object& cloud = world.CreateObject("Cloud");
    for (int i = 0; i < 4; ++i)
        world.CreateObject("Puff" + std::to_string(i), &cloud);
    auto* brawl = cloud.AddComponent<BrawlAnim>();
    Frame();
    brawl->Begin();
    std::vector<std::string> shown;
    for (int i = 0; i < 600; ++i) {
        Frame();
        // A name is recorded only when it differs from the previous one, so neighbours in the list
        // always differ. That leaves the entry two places back to be compared below.
        if (Object* current = brawl->Current(); current && (shown.empty() || shown.back() != current->Name()))
            shown.push_back(current->Name());
    }
    ASSERT_GT(shown.size(), 10u);
    EXPECT_NE(shown.front(), "Puff3") << "the first child shown is never the object's last child";
    for (size_t i = 2; i < shown.size(); ++i)
        EXPECT_NE(shown[i], shown[i - 2]);
    brawl->End();
    EXPECT_FALSE(cloud.Child(0)->IsActiveSelf() && cloud.Child(1)->IsActiveSelf());
}

TEST(TapReaction, ChancesChooseTheFirstEntryWhoseSumReachesTheDraw) {
    // The chances add up to running sums of 30, 60 and 100. A draw of 30 still belongs to the
    // first entry, 31 to the second and 61 to the third.
    const std::vector<AnimateAndSoundOnClickStruct> entries = {{30, "a", ""}, {30, "", "b"}, {40, "c", "c"}};
    EXPECT_EQ(AnimateAndSoundOnClick::Choose(entries, 61), 2);
    EXPECT_EQ(AnimateAndSoundOnClick::Choose(entries, 30), 0);
    EXPECT_EQ(AnimateAndSoundOnClick::Choose(entries, 31), 1);
    EXPECT_TRUE(AnimateAndSoundOnClick::IsUsable(entries));
    // A list is usable only if its chances add up to 100, and these reach just 90. The next list
    // does reach 100, but its entry names neither of the two things a tap could set off.
    EXPECT_FALSE(AnimateAndSoundOnClick::IsUsable({{30, "a", ""}, {60, "b", ""}}));
    EXPECT_FALSE(AnimateAndSoundOnClick::IsUsable({{100, "", ""}}));
}

TEST(IndexedObject, ChainedMovesStepFromIndexToIndex) {
    AnimatedObject object;
    object._animationType = AnimationType::Indexed;
    object.isChained = true;
    object.startIndex = 0;
    object.endIndex = 5;
    object.currentIndex = 2;
    // The argument is the index to go to, not a number of steps: the first call moves from 2 to 3,
    // and the second leaves the object at 3 instead of moving on towards 5.
    object.Trigger(3);
    EXPECT_EQ(object.currentIndex, 3);
    object.Trigger(3);
    EXPECT_EQ(object.currentIndex, 3);

    AnimatedObject swap;
    swap._animationType = AnimationType::SpriteSwap;
    swap.Restore(0);
    EXPECT_FALSE(swap.IsSwaped()) << "restoring an unswapped object does nothing";
    swap.Trigger(0);
    EXPECT_TRUE(swap.IsSwaped());
    swap.Restore(0);
    EXPECT_FALSE(swap.IsSwaped());
}

TEST(FlyingIcon, SlotNumbersPathsAndTimes) {
    // Slot numbers start at 1 and indexes at 0. Numbers outside 1 to 6 are held to the nearest
    // end, so 0 gives 0 and 9 gives 5, while -1 passes through unchanged.
    const std::pair<int, int> slots[] = {{1, 0}, {2, 1}, {6, 5}, {0, 0}, {9, 5}, {-1, -1}};
    for (auto [number, slot] : slots)
        EXPECT_EQ(ImageMover::SlotIndexFor(number), slot) << number;

    const Vec3 from(0, 0, 0), to(4, 0, 0);
    const Vec3 mid = ImageMover::Midpoint(from, to, false);
    EXPECT_NEAR(mid.x, 2, 1e-5);
    EXPECT_NEAR(mid.y, 0.6, 1e-5);
    // Each half of the path is 2 across and 0.6 up or down, so its length is the root of 4 + 0.36.
    // Both halves together are about 4.18 long, which at a speed of 80 takes about 0.05 s.
    EXPECT_NEAR(ImageMover::FlightTime(from, mid, to, false), 2 * std::sqrt(4.36f) / 80, 1e-5);
    // With the flag set, a path of 100 takes 0.5 s, so the speed of 80 does not apply.
    EXPECT_FLOAT_EQ(ImageMover::FlightTime(from, Vec3(50, 0, 0), Vec3(100, 0, 0), true), 0.5f);
    // With the flag set the midpoint's height is 0, not a value between the end heights 3 and 5.
    EXPECT_FLOAT_EQ(ImageMover::Midpoint(Vec3(0, 3, 0), Vec3(4, 5, 0), true).y, 0);
}

TEST_F(EffectsTest, ALandingRunsTheCallbackBeforeTheEventAndRemovesTheIcon) {
    Object& icon = world.CreateObject("MovingImage");
    icon.AddComponent<RectTransform>();
    icon.AddComponent<UiImage>();
    auto* mover = icon.AddComponent<ImageMover>();
    Object& station = world.CreateObject("Station");
    Object& stocker = world.CreateObject("Stocker");
    stocker.SetLocalPosition(Vec2(4, 0));
    std::vector<std::string> order;
    ImageMover::OnLandEvent.Subscribe(&station, [&] { order.push_back("land"); });
    mover->Launch(&station, &stocker, "coffee", false);
    mover->SetOnReachAction([&] { order.push_back("reach"); });
    // The reference turns false once the icon is destroyed, which ends the loop and is the proof
    // of removal. The 30 frames allow half a second, far more than a flight over a distance of 4
    // needs.
    Ref<Object> flying(icon);
    for (int i = 0; i < 30 && flying; ++i)
        Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"reach", "land"}));
    EXPECT_FALSE(flying);
}

TEST_F(EffectsTest, AnIconStartsOverItsStationOnTheScreenOfThisFrame) {
    // The camera has never drawn, so only the screen size of this frame can place the
    // icon right after a resize: a station in the middle of the view starts its icon in
    // the middle of the screen.
    Object& eye = world.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>()->SetSize(6.4f);
    Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    Object& station = world.CreateObject("Station");
    Object& stocker = world.CreateObject("Stocker");
    for (Vec2 screen : {Vec2(1280, 800), Vec2(1920, 1080), Vec2(1024, 768)}) {
        SCOPED_TRACE(screen.x);
        UiContext::Of(world).screenSize = screen;
        Frame();  // the canvas takes the new size; the camera, drawing nothing, keeps its old one
        Object& icon = world.CreateObject("MovingImage");
        icon.AddComponent<RectTransform>();
        icon.AddComponent<UiImage>();
        icon.AddComponent<ImageMover>()->Launch(&station, &stocker, "coffee", true);
        // The station and the camera both stand at the origin, so at 1920x1080 the icon must start
        // at (960, 540). Using the size of the previous round, 1280x800, would put it at (640,
        // 400).
        EXPECT_NEAR(icon.WorldPosition().x, screen.x / 2, 0.5f);
        EXPECT_NEAR(icon.WorldPosition().y, screen.y / 2, 0.5f);
        // The icon is removed before the next size is tried, so its flight cannot carry on into
        // the next round.
        world.DestroyNow(icon);
    }
}

}  // namespace
}  // namespace nk::testing
