/*
 * Checks the numbers behind the view: the camera size and position CameraFit gives for screens of
 * different shapes, the scale factor and aspect ScaleFactorController picks, and how CameraScaller
 * moves its zoom value over time. The first two are plain calculations that need no world; the
 * zoom test registers the classes, builds a world and steps it.
 */
#include "ui/camera/CameraScaller.h"
#include "ui/effects/RegisterUiEffects.h"

#include "engine/app/RegisterEngine.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace nk::testing {
namespace {

TEST(CameraFit, ScreensOfEveryShapeShowThePlayField) {
    using Case = CameraFit::Case;
    struct Row {
        float width, height;
        bool noBand;
        Case fitCase;
        float size, x, y;
    };
    // Size is half the view's height in world units. In a Wide row without margins the view's
    // right edge meets the field's at 20.48: at 1920x1080 half the width is 6.9 * 16 / 9 = 12.267,
    // so x is 20.48 - 12.267 = 8.213. In a Narrow row the field spans the view's width, so size is
    // 10.24 / aspect, and y = -size keeps the view's top at 0.
    const Row rows[] = {
        {1920, 1080, false, Case::Wide, 6.9f, 8.2133f, -6.9f},
        {1280, 800, false, Case::Wide, 6.9f, 9.44f, -6.9f},  // exactly 1.6 is above the band
        {1440, 960, false, Case::Band, 7.36f, 9.44f, -6.9f},
        {2048, 1536, false, Case::Narrow, 7.68f, 10.24f, -7.68f},
        {1350, 1000, false, Case::Narrow, 10.24f / 1.35f, 10.24f,
         -10.24f / 1.35f},  // 1.35 is not in the band
        {1590, 1000, false, Case::Wide, 6.9f, 10.24f - (1590 - 1484.058f) * 10.24f / 1484.058f, -6.9f},
        {1440, 960, true, Case::Wide, 6.9f, 10.24f - (1440 - 1424.696f) * 10.24f / 1424.696f, -6.9f},
        {1400, 1000, true, Case::Narrow, 10.24f / 1.4f, 10.24f, -10.24f / 1.4f},
        // 21:9 and 32:9: band (432 px) and field (1602.8 px) in the middle, seen from the same place.
        {2560, 1080, false, Case::Wide, 6.9f, 20.48f - (1602.78f + 432) / 2 * 20.48f / 1602.78f, -6.9f},
        {3840, 1080, false, Case::Wide, 6.9f, 20.48f - (1602.78f + 432) / 2 * 20.48f / 1602.78f, -6.9f},
    };
    for (const Row& row : rows) {
        const CameraFit fit = CameraFit::For(row.width, row.height, row.noBand);
        SCOPED_TRACE(::testing::Message()
                     << row.width << "x" << row.height << (row.noBand ? " no band" : ""));
        EXPECT_EQ(fit.fitCase, row.fitCase);
        EXPECT_NEAR(fit.size, row.size, 1e-3);
        EXPECT_NEAR(fit.position.x, row.x, 1e-3);
        EXPECT_NEAR(fit.position.y, row.y, 1e-3);
    }
    // At 1440 px wide an aspect of 1.6 takes 900 px of height; the difference is the 60 px left
    // over.
    EXPECT_NEAR(CameraFit::For(1440, 960, false).heightDifference, 60, 1e-3);
    // The view's left edge at 16:9: the extra width shows left of the field.
    const CameraFit wide = CameraFit::For(1920, 1080, false);
    EXPECT_NEAR(wide.position.x - wide.size * 1920 / 1080, -4.0533f, 1e-3);
    // Only screens wider than the field and the widest band get margins.
    const std::pair<float, float> margins[] = {
        {1920, 0}, {1080 * (PlayField::kRatio + 0.4f), 0}, {2560, 262.6f}, {3840, 902.6f}};
    for (auto [width, margin] : margins)
        EXPECT_NEAR(CameraFit::For(width, 1080, false).margin, margin, 0.1) << width;
}

TEST(ScaleFactor, RisesInStepsWithTheScreenWidth) {
    struct Row {
        int width, offset;
        float factor;
    };
    // A factor is a step width over 2048. With offset 0, a width between two steps takes the lower
    // one: 1279 still gives 1024 / 2048 = 0.5. With offset 1, 2048 gives 1.125 and 2049 already
    // 1.25.
    const Row rows[] = {{800, 0, 0.390625f}, {1024, 0, 0.5f},   {1025, 0, 0.5f},  {1279, 0, 0.5f},
                        {1280, 0, 0.625f},   {1920, 0, 0.875f}, {2048, 0, 1.0f},  {2560, 0, 1.25f},
                        {3840, 0, 1.875f},   {2048, 1, 1.125f}, {2049, 1, 1.25f}, {3840, 1, 2.25f}};
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(ScaleFactorController::ScaleFactorFor(row.width, row.offset), row.factor)
            << row.width << " offset " << row.offset;
    }
    EXPECT_FLOAT_EQ(ScaleFactorController::GetScaleFactorForResolution(2049), 1.0f);
}

TEST(ScaleFactor, WindowsSnapToTheNearestSupportedAspect) {
    const std::vector<float> aspects = ScaleFactorController::DefaultAspects();
    // 1000 / 700 is 1.429, which is 0.095 from 4:3 and 0.171 from 16:10. The next one is close:
    // 1.69 is 0.088 from 16:9 and 0.090 from 16:10.
    EXPECT_FLOAT_EQ(ScaleFactorController::NearestAspect(aspects, 1000.f / 700.f), 1.3333334f);
    EXPECT_FLOAT_EQ(ScaleFactorController::NearestAspect(aspects, 1.69f), 1.7777778f);
    EXPECT_FLOAT_EQ(ScaleFactorController::NearestAspect(aspects, 1.6f), 1.6f);
    // Halfway between 16:10 and 4:3 the earlier entry wins.
    EXPECT_FLOAT_EQ(ScaleFactorController::NearestAspect({1.6f, 1.4f}, 1.5f), 1.6f);
}

class ZoomTest : public ::testing::Test {
protected:
    ZoomTest() {
        RegisterEngineClasses();
        RegisterUiEffects();
        World::SetCurrent(&world);
        scaller = world.CreateObject("CameraContainer").AddComponent<CameraScaller>();
        target = &world.CreateObject("Star");
    }
    ~ZoomTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }
    void Run(double seconds) {
        // The summed t has no allowance for rounding, so a run may take one step more than asked;
        // the checks leave room for that.
        for (double t = 0; t < seconds; t += 0.02)
            world.Step(0.02);
    }

    World world;
    CameraScaller* scaller = nullptr;
    Object* target = nullptr;
};

TEST_F(ZoomTest, ZoomsReachTheirEndAndAnInstantUnzoomKeepsTheTarget) {
    scaller->Zoom(target, 2);
    Run(1);
    EXPECT_GT(scaller->LerpValue(), 0.3f);
    EXPECT_LT(scaller->LerpValue(), 0.7f);
    Run(1.5);
    EXPECT_FLOAT_EQ(scaller->LerpValue(), 1);

    // No step runs before the next two checks, so a duration of 0 has to take effect within the
    // call.
    scaller->UnZoom(0);
    EXPECT_FLOAT_EQ(scaller->LerpValue(), 0);
    EXPECT_EQ(scaller->Target(), target);

    // The value is already 0, so letting go of the target is the change this timed unzoom has to
    // show.
    scaller->UnZoom(1);
    Run(1.5);
    EXPECT_FLOAT_EQ(scaller->LerpValue(), 0);
    EXPECT_EQ(scaller->Target(), nullptr) << "a timed unzoom lets the target go";
}

}  // namespace
}  // namespace nk::testing
