/*
 * Checks where bubbles stand on the screen for a given camera view. The first test compares
 * BubbleCanvas::WorldToCanvasAnchor with fractions worked out by hand; the other two use that
 * function as the yardstick for the anchors an ImageBubble gives its RectTransform. Fit moves the
 * shared camera without telling the bubble, so the anchors are read only after a world step.
 */
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UiContext.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/camera/CameraScaller.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

/// A level camera fitted to a screen the way the level fits it, drawn last at
/// another size (as it is in the frame a window changes shape).
class BubblePlacementTest : public ::testing::Test {
protected:
    BubblePlacementTest() {
        World::SetCurrent(&world);
        camera = world.CreateObject("Main Camera").AddComponent<Camera>();
        // Fit leaves this pixel size alone. In the rows for other screens the expected anchors
        // therefore follow the screen size passed to WorldToCanvasAnchor, not the camera's own.
        camera->SetPixelSize(1920, 1080);
    }
    ~BubblePlacementTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    void Fit(Vec2 screen) {
        const CameraFit fit = CameraFit::For(screen.x, screen.y, false);
        camera->GetObject().SetLocalPosition(Vec3(fit.position, -10));
        camera->SetSize(fit.size);
    }

    World world;
    Camera* camera = nullptr;
};

TEST_F(BubblePlacementTest, FieldCornersLandWhereTheFieldShowsOnEveryScreen) {
    struct Case {
        const char* name;
        Vec2 screen;
        Vec2 lowerLeft;   // where the field's lower-left corner shows, 0..1 of the screen
        Vec2 upperRight;  // and its upper-right corner
    };
    // At 21:9 band and field stand in the middle, between margins of 262.6 px.
    const float wideRight = 1 - 262.6087f / 2560;
    // The right edge is 1 - 262.6 / 2560 = 0.897. The field is 1080 * kRatio = 1602.8 px wide,
    // 0.626 of the screen, so its left edge shows at 0.271.
    const float wideLeft = wideRight - 1080 * PlayField::kRatio / 2560;
    const float bandLeft = 1 - 800 * PlayField::kRatio / 1280;
    // Here the field fills the width instead: 1024 / kRatio = 690 px of the 768, so its bottom
    // edge stands 0.102 of the screen height up.
    const float narrowBottom = 1 - 1024 / PlayField::kRatio / 768;
    const Case cases[] = {
        {"16:10 band", {1280, 800}, {bandLeft, 0}, {1, 1}},
        {"16:9, field beside the HUD band", {1920, 1080}, {1 - 1080 * PlayField::kRatio / 1920, 0}, {1, 1}},
        {"21:9, band and field in the middle", {2560, 1080}, {wideLeft, 0}, {wideRight, 1}},
        {"4:3, HUD strip below", {1024, 768}, {0, narrowBottom}, {1, 1}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Fit(row.screen);
        const Vec2 lowerLeft =
            BubbleCanvas::WorldToCanvasAnchor(*camera, {0, -PlayField::kHeight}, row.screen);
        const Vec2 upperRight =
            BubbleCanvas::WorldToCanvasAnchor(*camera, {PlayField::kWidth, 0}, row.screen);
        EXPECT_NEAR(lowerLeft.x, row.lowerLeft.x, 1e-3);
        EXPECT_NEAR(lowerLeft.y, row.lowerLeft.y, 1e-3);
        EXPECT_NEAR(upperRight.x, row.upperRight.x, 1e-3);
        EXPECT_NEAR(upperRight.y, row.upperRight.y, 1e-3);
    }
}

TEST_F(BubblePlacementTest, AStationBubbleKeepsOverItsSpotWhenTheViewChanges) {
    Object& spot = world.CreateObject("CustomerNode");
    spot.SetLocalPosition(Vec3(1.5f, -8, 0));
    Object& object = world.CreateObject("Bubble_QueueSpot_1");
    auto* rect = object.AddComponent<RectTransform>();
    auto* bubble = object.AddComponent<ImageBubble>();
    bubble->spot = Ref<Object>(&spot);
    bubble->spotOffset = Vec2(0, 2.5f);
    world.Step(0.02);  // starts hidden

    const Vec2 screen = UiContext::Of(world).screenSize;
    Fit(screen);
    bubble->CallThinkBubble(*bubble);
    // Only the camera changes in this loop. The bubble is not called again, so the step alone has
    // to bring its anchors to the new view, while screen stays the size UiContext reported.
    for (Vec2 fittedFor : {Vec2(1280, 800), Vec2(2560, 1080), Vec2(1024, 768)}) {
        SCOPED_TRACE(fittedFor.x);
        Fit(fittedFor);
        world.Step(0.02);
        // The tip belongs at the spot plus its offset: y is -8 + 2.5 = -5.5.
        const Vec2 expected = BubbleCanvas::WorldToCanvasAnchor(*camera, {1.5f, -5.5f}, screen);
        EXPECT_NEAR(rect->AnchorMin().x, expected.x, 1e-4);
        EXPECT_NEAR(rect->AnchorMin().y, expected.y, 1e-4);
        EXPECT_EQ(rect->AnchorMin(), rect->AnchorMax());
    }
}

TEST_F(BubblePlacementTest, ABubbleOverAVacantNodeComesDownByItsDrop) {
    Object& spot = world.CreateObject("DirectorNode");
    spot.SetLocalPosition(Vec3(2, -6, 0));
    auto* node = spot.AddComponent<NodeUsable>();
    Object& sitter = world.CreateObject("Director");
    auto* director = sitter.AddComponent<Character>();
    Object& object = world.CreateObject("Bubble_MovieSet");
    auto* rect = object.AddComponent<RectTransform>();
    auto* bubble = object.AddComponent<ImageBubble>();
    bubble->spot = Ref<Object>(&spot);
    bubble->spotOffset = Vec2(0, 2.2f);
    world.Step(0.02);
    const Vec2 screen = UiContext::Of(world).screenSize;
    Fit(screen);

    struct Case {
        const char* name;
        float drop;
        bool seated;
        float tipY;  // world height of the tip
    };
    // The node is at y -6 and the offset adds 2.2, which gives -3.8. A drop of 0.7 lowers that to
    // -4.5 while nobody is registered; with the director seated the drop does not count.
    const Case cases[] = {
        {"no drop, empty", 0, false, -3.8f},
        {"drop, empty", 0.7f, false, -4.5f},
        {"drop, seated", 0.7f, true, -3.8f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        bubble->vacantDrop = row.drop;
        if (row.seated)
            node->Register(*director);
        else
            node->Clear(*director);
        // Called again for each row once the drop and the seat are set, so that the step places
        // the bubble for this row's state.
        bubble->CallThinkBubble(*bubble);
        world.Step(0.02);
        const Vec2 expected = BubbleCanvas::WorldToCanvasAnchor(*camera, {2, row.tipY}, screen);
        EXPECT_NEAR(rect->AnchorMin().x, expected.x, 1e-4);
        EXPECT_NEAR(rect->AnchorMin().y, expected.y, 1e-4);
    }
}

}  // namespace
}  // namespace nk
