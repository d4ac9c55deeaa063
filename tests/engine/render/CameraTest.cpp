/*
 * Checks the mapping between world, screen and viewport coordinates, the choice of the main camera
 * and the layer mask. The conversions are compared with WorldToPixels, with their own inverses and
 * with known points of the view, so an error shared by a function and its inverse still shows.
 * Screen positions are pixels counted down from the top left, viewport positions fractions counted
 * up from the bottom left.
 */
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

// `size` is half the height of the view in world units, and `viewport` gives fractions of the
// framebuffer: width 0.3 of 800 pixels is 240.
struct CameraCase {
    const char* name;
    Vec2 position;
    float size;
    Rect viewport;
    Vec2 pixels;  // framebuffer size
};

TEST(Camera, ConversionsRoundTripAndAgreeWithTheMatrix) {
    const CameraCase cases[] = {
        {"centred full frame", {0, 0}, 4, {0, 0, 1, 1}, {1280, 800}},
        {"moved camera", {3.5f, -2}, 6.9f, {0, 0, 1, 1}, {1280, 800}},
        {"right half viewport", {1, 1}, 2, {0.5f, 0, 0.5f, 1}, {1920, 1080}},
        {"inset viewport", {-4, 7}, 10, {0.1f, 0.2f, 0.3f, 0.4f}, {800, 600}},
    };
    const Vec2 points[] = {{0, 0}, {1.25f, -3}, {-7, 2.5f}};
    for (const CameraCase& test : cases) {
        SCOPED_TRACE(test.name);
        World world;
        Object& object = world.CreateObject("Camera");
        object.SetLocalPosition(test.position);
        auto* camera = object.AddComponent<Camera>();
        camera->SetSize(test.size);
        camera->SetViewport(test.viewport);
        camera->SetPixelSize(int(test.pixels.x), int(test.pixels.y));
        const Mat3 matrix = camera->WorldToPixels();
        for (Vec2 world : points) {
            const Vec2 screen = camera->WorldToScreen(world);
            // The third component 1 makes the matrix's translation count; with 0 the camera's
            // position would drop out.
            const Vec2 byMatrix = Vec2(matrix * Vec3(world, 1));
            EXPECT_NEAR(screen.x, byMatrix.x, 1e-3f);
            EXPECT_NEAR(screen.y, byMatrix.y, 1e-3f);
            const Vec2 back = camera->ScreenToWorld(screen);
            EXPECT_NEAR(back.x, world.x, 1e-4f);
            EXPECT_NEAR(back.y, world.y, 1e-4f);
            const Vec2 again = camera->ViewportToWorld(camera->WorldToViewport(world));
            EXPECT_NEAR(again.x, world.x, 1e-4f);
            EXPECT_NEAR(again.y, world.y, 1e-4f);
        }
        // The camera's position is the viewport's centre; its top edge is `size` above.
        const ClipRect viewport = camera->PixelViewport();
        const Vec2 centre = camera->WorldToScreen(test.position);
        // Half a pixel of tolerance leaves room for a viewport rectangle rounded to whole pixels.
        EXPECT_NEAR(centre.x, viewport.x + viewport.width / 2.f, 0.5f);
        EXPECT_NEAR(centre.y, viewport.y + viewport.height / 2.f, 0.5f);
        EXPECT_NEAR(camera->WorldToScreen(test.position + Vec2(0, test.size)).y, float(viewport.y), 0.5f);
        const Vec2 lowerLeft = camera->WorldToViewport(camera->WorldView().Min());
        EXPECT_NEAR(lowerLeft.x, 0, 1e-5f);
        EXPECT_NEAR(lowerLeft.y, 0, 1e-5f);
        EXPECT_NEAR(camera->WorldView().height, 2 * test.size, 1e-4f);
    }
}

TEST(Camera, ScreenOriginIsTopLeftAndViewportOriginBottomLeft) {
    World world;
    auto* camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera->SetSize(5);
    camera->SetPixelSize(1000, 500);
    // Size 5 makes the view 10 units high, and 1000 by 500 pixels makes it twice as wide, 20
    // units. Centred on the origin, its left edge is at -10 and its top at 5.
    const Vec2 topLeft = camera->ScreenToWorld({0, 0});
    EXPECT_NEAR(topLeft.x, -10, 1e-4f);
    EXPECT_NEAR(topLeft.y, 5, 1e-4f);
    const Vec2 viewport = camera->WorldToViewport({-10, -5});
    EXPECT_NEAR(viewport.x, 0, 1e-5f);
    EXPECT_NEAR(viewport.y, 0, 1e-5f);
}

TEST(Camera, MainPrefersTheTaggedEnabledCamera) {
    World world;
    auto* first = world.CreateObject("First").AddComponent<Camera>();
    Object& tagged = world.CreateObject("Tagged");
    tagged.SetTag("MainCamera");
    auto* main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    tagged.SetActive(true);
    main->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), main);
    // `main` dangles from here on, so the last check compares with `first` alone.
    world.DestroyNow(tagged);
    EXPECT_EQ(Camera::Main(), first);
}

TEST(Camera, CullingMaskSelectsObjectLayers) {
    World world;
    auto* camera = world.CreateObject("Camera").AddComponent<Camera>();
    EXPECT_TRUE(camera->Sees(0));
    EXPECT_TRUE(camera->Sees(31));
    camera->SetCullingMask(1u << 5);
    EXPECT_TRUE(camera->Sees(5));
    EXPECT_FALSE(camera->Sees(0));
    // Layer 40 has no bit in a 32-bit mask. Shifting a 32-bit value that far is undefined in C++,
    // so the answer must not come from such a shift.
    EXPECT_FALSE(camera->Sees(40));
}

}  // namespace
}  // namespace nk
