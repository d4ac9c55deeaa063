/*
 * Checks how a HUD picks one of four layouts from the shape of the screen, and what it carries
 * over when that shape changes. The fixture builds the HUD by hand in a bare world; the tests then
 * drive it through Resize, which sets a screen size and runs one frame, after which the new layout
 * has to be current. Levels, items and fades are given to the HUD before a resize and read back
 * from whichever layout is current afterwards. The shop flags are static, so they are shared state
 * that has to be cleared before each test.
 */
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiContext.h"
#include "framework/startup/TMInitManager.h"
#include "level/products/InventorySlot.h"
#include "ui/hud/HUD.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace nk {
namespace {

constexpr HudLayout kLayouts[] = {HudLayout::Horizontal, HudLayout::Vertical, HudLayout::VerticalNarrow,
                                  HudLayout::VerticalWide};

/// A HUD filling the screen, with three small layouts: a level number, shop and play
/// groups, two canvas groups (one named "Overlay") and three tray slots each.
class HudLayoutSwitch : public ::testing::Test {
protected:
    // The world is made current before any object exists, and every layout is filled in before the
    // first frame runs, since nothing here steps the world.
    HudLayoutSwitch() {
        World::SetCurrent(&world);
        _savedScreen = UiContext::Of(world).screenSize;
        // These flags outlive a test, and some tests below leave one of them set.
        TMInitManager::showShopHUD = false;
        TMInitManager::isShopModeActivated = false;
        Object& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvas = canvasObject.AddComponent<Canvas>();
        Object& hudObject = world.CreateObject("HUD", &canvasObject);
        auto* rect = hudObject.AddComponent<RectTransform>();
        rect->SetAnchors(Vec2(0), Vec2(1));
        rect->SetSizeDelta(Vec2(0));
        hud = hudObject.AddComponent<HUD>();
        // The ratio 2048 / 1380 is about 1.484; a screen aspect below it, such as 1024 / 768 =
        // 1.333, gives the horizontal layout.
        hud->GameView = {2048, 1380};
        for (HudLayout layout : kLayouts)
            Build(hud->Layout(layout), hudObject, std::to_string(int(layout)));
        Object& field = world.CreateObject("FieldArea", &hudObject);
        auto* fieldRect = field.AddComponent<RectTransform>();
        fieldRect->SetAnchors(Vec2(0), Vec2(1));
        fieldRect->SetSizeDelta(Vec2(0));
        hud->fieldArea = Ref<Object>(field);
    }
    ~HudLayoutSwitch() override {
        // The context is looked up through the world, so the size is put back before Shutdown. The
        // current world is cleared last, so it is still set while the objects are torn down.
        UiContext::Of(world).screenSize = _savedScreen;
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    // Fills the HUD's own record in place through the reference; a copy would leave the HUD with
    // empty layouts. The objects are named after the layout's number, so the four roots stay
    // distinct under one parent.
    void Build(HUD::HudElements& layout, Object& parent, const std::string& name) {
        Object& root = world.CreateObject("Layout" + name, &parent);
        root.AddComponent<RectTransform>();
        root.AddComponent<CanvasGroup>();
        layout.root = Ref<Object>(root);
        Object& overlay = world.CreateObject("Overlay", &root);
        overlay.AddComponent<CanvasGroup>();
        Object& number = world.CreateObject("Number", &root);
        layout.levelNumber = Ref<Text>(number.AddComponent<Text>());
        layout.shopMode = Ref<Object>(world.CreateObject("Shop", &root));
        layout.gameMode = Ref<Object>(world.CreateObject("Game", &root));
        for (int i = 0; i < 3; ++i) {
            Object& slot = world.CreateObject("ItemSlot_" + std::to_string(i), &root);
            layout.inventory.slots.emplace_back(slot.AddComponent<InventorySlot>());
        }
    }

    // Setting the size alone does not mark the canvas for a new layout pass, so both happen before
    // the frame. Rectangles read after this call belong to the new screen.
    void Resize(Vec2 screen) {
        UiContext::Of(world).screenSize = screen;
        canvas->MarkDirty();  // the window system does this when the screen changes
        world.Step(1.0 / 60);
    }
    // An empty reference counts as inactive. Only the object's own flag is read, not its parents',
    // so a group inside a hidden layout can still be checked.
    bool Active(const Ref<Object>& object) const { return object && object->IsActiveSelf(); }

    World world;
    Canvas* canvas = nullptr;
    HUD* hud = nullptr;

private:
    Vec2 _savedScreen{0};
};

TEST_F(HudLayoutSwitch, TheScreenAspectPicksOneLayout) {
    // The aspects are 1.333, 1.6, 1.778 and 2.370. 1920x1080 stands twice in a row so that a
    // resize to the same size is seen to keep its layout.
    const std::pair<Vec2, HudLayout> cases[] = {{{1024, 768}, HudLayout::Horizontal},
                                                {{1280, 800}, HudLayout::VerticalNarrow},
                                                {{1920, 1080}, HudLayout::Vertical},
                                                {{1920, 1080}, HudLayout::Vertical},
                                                {{2560, 1080}, HudLayout::VerticalWide}};
    for (auto [screen, expected] : cases) {
        Resize(screen);
        EXPECT_EQ(hud->CurrentLayout(), expected) << screen.x << "x" << screen.y;
        for (HudLayout layout : kLayouts)
            EXPECT_EQ(Active(hud->Layout(layout).root), layout == expected);
    }
    // The vertical band takes the width the game view leaves...
    Resize({1920, 1080});
    auto* root = hud->Layout(HudLayout::Vertical).root->GetComponent<RectTransform>();
    // At a height of 1080 the game view takes 1080 * 1.484 = 1602.8 units, which leaves a band of
    // about 317.2. The field still spans the full 1920.
    EXPECT_NEAR(root->Size().x, 1920 - 2048.f / 1380 * 1080, 0.5);
    auto* field = hud->fieldArea->GetComponent<RectTransform>();
    EXPECT_NEAR(field->Size().x, 1920, 0.5);
    // ... up to its widest, beyond which band and field stand in the middle.
    for (Vec2 screen : {Vec2(2560, 1080), Vec2(3840, 1080)}) {
        Resize(screen);
        auto* wide = hud->Layout(HudLayout::VerticalWide).root->GetComponent<RectTransform>();
        // Game view and widest band both scale with the height of 1080, so a wider screen only
        // adds margin, split evenly between the two sides.
        const float margin = (screen.x - 1080 * (2048.f / 1380 + HUD::kWideBand)) / 2;
        EXPECT_NEAR(wide->Size().x, 1080 * HUD::kWideBand, 0.5) << screen.x;
        EXPECT_NEAR(wide->AnchoredPosition().x, margin, 0.5) << screen.x;
        // What keeps to the field's corners stays out of the dark margins.
        EXPECT_NEAR(field->Size().x, screen.x - 2 * margin, 0.5) << screen.x;
    }
}

// Everything is set while the narrow vertical layout is current, then read from the horizontal
// one, which was hidden at the time.
TEST_F(HudLayoutSwitch, EveryLayoutIsFilledAndASwitchKeepsThePlayDisplay) {
    Resize({1280, 800});
    hud->InitLevel("1_3", {100, 200, 300, 350}, 120, 0, 0, 2, false);
    hud->UpdateTime(30);
    // Two items for three slots, so the last slot has to be hidden in the new layout too.
    hud->RefreshItems({"tea", "coffee"}, {false, true});
    hud->CurrentHUD().ToggleHUD(false, 0);

    Resize({1024, 768});
    ASSERT_EQ(hud->CurrentLayout(), HudLayout::Horizontal);
    // Taken after the resize, because a reference from before it would still name the old layout.
    HUD::HudElements& now = hud->CurrentHUD();
    EXPECT_EQ(now.levelNumber->GetText(), "3");
    EXPECT_EQ(now.maxTime, 120);
    EXPECT_TRUE(Active(now.gameMode));
    EXPECT_FALSE(Active(now.shopMode));
    EXPECT_TRUE(now.inventory.slots[1]->GetObject().IsActiveSelf());
    EXPECT_FALSE(now.inventory.slots[2]->GetObject().IsActiveSelf());
    EXPECT_EQ(now.inventory.slots[0]->itemId, "tea");
    EXPECT_EQ(now.inventory.slots[1]->itemId, "coffee");
    // The faded-out look comes along too.
    EXPECT_EQ(now.root->GetComponent<CanvasGroup>()->alpha, 0);
}

TEST_F(HudLayoutSwitch, TheShopDisplayReachesEveryLayout) {
    Resize({1920, 1080});
    TMInitManager::isShopModeActivated = true;
    TMInitManager::showShopHUD = true;
    hud->InitLevel("2_4", {100, 200, 300, 350}, 90, 0, 0, 3, false);
    // Three of the four roots are inactive here, so this relies on Active ignoring the parents.
    for (HudLayout layout : kLayouts) {
        EXPECT_TRUE(Active(hud->Layout(layout).shopMode));
        EXPECT_FALSE(Active(hud->Layout(layout).gameMode));
    }
    TMInitManager::showShopHUD = false;
    // Clearing the flag is followed by UpdateState, and the resize then moves to a layout that was
    // not current, which must show the play group as well.
    hud->UpdateState();
    Resize({1024, 768});
    EXPECT_TRUE(Active(hud->CurrentHUD().gameMode));
    EXPECT_FALSE(Active(hud->CurrentHUD().shopMode));
}

TEST_F(HudLayoutSwitch, APlayStartForgetsAShopLeftOpen) {
    TMInitManager::showShopHUD = true;  // a shop left through the pause window
    TMInitManager::isShopModeActivated = false;
    hud->InitLevel("1_2", {100, 200, 300, 350}, 90, 0, 0, 3, false);
    EXPECT_FALSE(TMInitManager::showShopHUD);
    EXPECT_TRUE(Active(hud->CurrentHUD().gameMode));
}

TEST_F(HudLayoutSwitch, HidingAtOnceInvertsTheOverlayGroup) {
    // The constructor runs no frame, so one runs before a reference to the current layout is held.
    world.Step(1.0 / 60);
    HUD::HudElements& layout = hud->CurrentHUD();
    layout.ToggleHUD(false, 0);
    EXPECT_EQ(layout.root->GetComponent<CanvasGroup>()->alpha, 0);
    EXPECT_EQ(layout.root->FindChild("Overlay")->GetComponent<CanvasGroup>()->alpha, 1);
    layout.ToggleHUD(true, 0);
    EXPECT_EQ(layout.root->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_EQ(layout.root->FindChild("Overlay")->GetComponent<CanvasGroup>()->alpha, 0);
}

}  // namespace
}  // namespace nk
