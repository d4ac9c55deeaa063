/*
 * Checks how a ProgressBar turns a value into a fill edge, completed points and events. The
 * fixture builds a canvas, a bar with fill, text and three markers in its own World, and records
 * the counts sent by the bar's two events. Tests set a value at once or, with false as the second
 * argument, as an animation that moves only while the World is stepped; then they read back the
 * edge, the point states and the recorded counts. Class registration and World::SetCurrent come
 * before the first object is created.
 */
#include "ui/counters/ProgressBar.h"
#include "ui/effects/RegisterUiEffects.h"

#include "engine/app/RegisterEngine.h"
#include "engine/motion/Tween.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nk::testing {
namespace {

/// A 300-unit horizontal bar whose near edge is its position, with points at 100,
/// 200 and 300 (the HUD's score bar: four ranges, three stars).
class BarTest : public ::testing::Test {
protected:
    static constexpr float kLength = 300;

    BarTest() {
        RegisterEngineClasses();
        RegisterUiEffects();
        World::SetCurrent(&world);
        Object& root = world.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        Object& barObject = world.CreateObject("Bar", &root);
        auto* rect = barObject.AddComponent<RectTransform>();
        rect->SetPivot({0, 0.5f});
        rect->SetSizeDelta({kLength, 20});
        Object& fillObject = world.CreateObject("Fill", &barObject);
        auto* fillRect = fillObject.AddComponent<RectTransform>();
        // The fill is stretched over the whole bar with no extra size, so a right offset of 0
        // means full and a negative one means shorter. FillEdge relies on this: an offset of -150
        // gives 300 - 150 = 150.
        fillRect->SetAnchors({0, 0}, {1, 1});
        fillRect->SetSizeDelta({0, 0});
        Object& amount = world.CreateObject("Amount", &barObject);
        amount.AddComponent<RectTransform>();
        bar = barObject.AddComponent<ProgressBar>();
        bar->Fill = Ref<UiImage>(fillObject.AddComponent<UiImage>());
        bar->AmountText = Ref<Text>(amount.AddComponent<Text>());
        for (float x : {100.f, 200.f, 300.f}) {
            Object& marker = world.CreateObject("Point", &barObject);
            auto* markerRect = marker.AddComponent<RectTransform>();
            markerRect->SetAnchors({0, 0.5f}, {0, 0.5f});
            markerRect->SetAnchoredPosition({x, 0});
            points.push_back(marker.AddComponent<ProgressBarPoint>());
            bar->Points.emplace_back(points.back());
        }
        // Both handlers write into members of the fixture, in the order the events arrive, so a
        // test can check the sequence as well as the number of events.
        bar->OnPointReached.Subscribe(nullptr, [this](int count) { reached.push_back(count); });
        bar->OnBarFilled.Subscribe(nullptr, [this](int count) { filled.push_back(count); });
        world.Step(0.02);
        bar->SetRanges({1000, 2000, 3000, 3100});
    }
    ~BarTest() override {
        // Shutdown runs in the destructor body, while the World is still current and the recording
        // lists still exist. Members declared after the World are destroyed before it, so leaving
        // this to the World's own destructor would be too late for them.
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    /// Where the fill's far edge stands, from the bar's near edge.
    float FillEdge() const { return kLength + bar->Fill->GetRect()->OffsetMax().x; }
    std::vector<bool> Completed() const {
        std::vector<bool> states;
        for (ProgressBarPoint* point : points)
            states.push_back(point->CompleteState());
        return states;
    }
    void RunUntilFilled() {
        // The limit of 600 steps of 0.02 s stops a bar that never reports being filled after 12
        // simulated seconds, so the test fails on its expectations instead of hanging.
        for (int i = 0; i < 600 && filled.empty(); ++i)
            world.Step(0.02);
    }

    World world;
    ProgressBar* bar = nullptr;
    std::vector<ProgressBarPoint*> points;
    std::vector<int> reached;
    std::vector<int> filled;
};

TEST_F(BarTest, TheFillMovesLinearlyBetweenMarkersAndCompletesOnePointPerSet) {
    struct Row {
        float value;
        int sets;
        float edge;
        std::vector<bool> completed;
        std::vector<int> reached;
    };
    // Between two thresholds the edge is interpolated between their markers: 1500 is halfway from
    // 1000 to 2000, so it stands halfway from 100 to 200. One SetValue completes at most one
    // point, which is why 2500 needs a second call to complete the point at 2000.
    const Row rows[] = {
        {1500, 1, 150, {true, false, false}, {1}},
        {2000, 1, 200, {true, false, false}, {1}},
        {2500, 1, 250, {true, false, false}, {1}},
        {2500, 3, 250, {true, true, false}, {1, 2}},
        {3050, 3, 300, {true, true, true}, {1, 2, 3}},
        // At and above the top range there is no fourth point: it is skipped, not addressed.
        {5000, 5, kLength, {true, true, true}, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.value << " set " << row.sets << " times");
        bar->Reset();
        // Reset belongs to the bar; the test's own record has to be emptied separately or counts
        // from the previous row would remain.
        reached.clear();
        for (int i = 0; i < row.sets; ++i)
            bar->SetValue(row.value);
        EXPECT_NEAR(FillEdge(), row.edge, 1e-3);
        EXPECT_EQ(Completed(), row.completed);
        EXPECT_EQ(reached, row.reached);
    }

    // The last row left the bar at 5000, so that is the value which must survive.
    bar->SetValue(-5.f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 5000) << "negative values are ignored";
}

TEST_F(BarTest, EqualNeighbouringThresholdsCountAsAFullSegment) {
    // The first two thresholds leave a segment of width zero. Dividing by that width would give a
    // NaN or infinite edge, hence the isfinite checks; at 1000 the edge must be at the first
    // marker, 100.
    bar->SetRanges({1000, 1000, 2000});
    bar->SetValue(1000.f);
    EXPECT_TRUE(std::isfinite(FillEdge()));
    EXPECT_NEAR(FillEdge(), 100, 1e-3);
    bar->SetValue(1500.f, false);
    RunUntilFilled();
    EXPECT_TRUE(std::isfinite(FillEdge()));
}

TEST_F(BarTest, AnAnimatedFillPastTheTopRaisesTheTopAndEndsOnce) {
    bar->UpdateDelay = 0.5f;
    // 3500 lies above the top range of 3100, so the top is raised to 3500 and the text ends on the
    // full score.
    bar->SetValue(3500.f, false);
    RunUntilFilled();
    EXPECT_FLOAT_EQ(bar->Ranges.back(), 3500);
    EXPECT_FLOAT_EQ(bar->GetValue(), 3500);
    EXPECT_EQ(filled, std::vector<int>{3});
    EXPECT_EQ(bar->AmountText->GetText(), "3500");
}

TEST_F(BarTest, AChallengeBarFillsToTheScoreNotBackToItsTop) {
    // With one point and two ranges, the top range has no marker of its own. The score of 1500
    // still replaces the top of 1000.
    bar->Points.resize(1);
    bar->SetRanges({500, 1000});
    bar->UpdateDelay = 0.5f;
    bar->SetValue(1500.f, false);
    RunUntilFilled();
    EXPECT_EQ(bar->AmountText->GetText(), "1500");
    EXPECT_FLOAT_EQ(bar->Ranges.back(), 1500);
    EXPECT_EQ(filled.size(), 1u);
}

TEST_F(BarTest, ForceSetCompletesEveryReachedPointAndLeavesOtherTweensRunning) {
    Object& overlay = world.CreateObject("Overlay");
    const TweenId fade = Tween::Value(overlay, 0, 1, [](float) {}, {.duration = 5});
    // The delay of 2 s is far longer than the single 0.02 s step, so ForceSet arrives while the
    // animated update is still pending. It must complete the points at 1000 and 2000 in one call,
    // unlike SetValue, and stop only the tweens of the bar's own object.
    bar->UpdateDelay = 2;
    bar->SetValue(2500.f, false);
    world.Step(0.02);

    bar->ForceSet(2500);
    EXPECT_EQ(Completed(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(Tween::IsTweening(bar->GetObject()));
    EXPECT_TRUE(Tween::IsRunning(fade));
}

}  // namespace
}  // namespace nk::testing
