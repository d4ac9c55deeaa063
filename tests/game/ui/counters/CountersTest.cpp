/*
 * Checks the small displays that turn a number into something visible: fills, an hourglass, a
 * dial, digit sprites, counting numbers, a clock and a row layout. Calculations such as
 * SmoothNumber::Step and ClockPresenter::FormatTimer are tested without a world. The component
 * tests share the fixture's world and step it only where a component has to start first or works
 * over time.
 */
#include "ui/counters/Counters.h"
#include "ui/counters/Presenters.h"
#include "ui/effects/RegisterUiEffects.h"

#include "engine/app/RegisterEngine.h"
#include "engine/base/Log.h"
#include "engine/motion/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace nk::testing {
namespace {

class CounterTest : public ::testing::Test {
protected:
    CounterTest() {
        RegisterEngineClasses();
        RegisterUiEffects();
        World::SetCurrent(&world);
    }
    ~CounterTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }
    void FixedSteps(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(world.GetTime().fixedDeltaTime);
    }

    World world;
};

TEST_F(CounterTest, FractionsShowOnTheirDisplays) {
    Object& bar = world.CreateObject("Bar");
    Object& fill = world.CreateObject("Fill", &bar);
    auto* counter = bar.AddComponent<FillCounter>();
    counter->fill = Ref<Object>(fill);
    counter->SetValue(0.25f);
    EXPECT_EQ(fill.LocalScale(), Vec2(0.25f, 1));

    Object& glass = world.CreateObject("Hourglass");
    auto* top = world.CreateObject("Top", &glass).AddComponent<UiImage>();
    auto* bottom = world.CreateObject("Bottom", &glass).AddComponent<UiImage>();
    auto* hourglass = glass.AddComponent<HourglassCounter>();
    hourglass->_topHalf = Ref<UiImage>(top);
    hourglass->_bottomHalf = Ref<UiImage>(bottom);
    // The halves add up to 1: the bottom takes the value, 0.3, and the top keeps the remaining
    // 0.7.
    hourglass->SetValue(0.3f);
    EXPECT_FLOAT_EQ(top->FillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(bottom->FillAmount(), 0.3f);

    EXPECT_FLOAT_EQ(CutoutCounter::AngleFor(90, -90, 0.5f), 0);

    Object& dial = world.CreateObject("Dial");
    Object& arrow = world.CreateObject("Arrow", &dial);
    auto* rotating = dial.AddComponent<RotatingCounter>();
    rotating->arrow = Ref<Object>(arrow);
    // A full value is one whole turn in the negative direction: -360 * 0.25 = -90.
    rotating->SetValue(0.25f);
    EXPECT_FLOAT_EQ(arrow.LocalRotation(), -90);
}

TEST_F(CounterTest, ADigitWithoutSpriteKeepsTheSpriteShown) {
    Object& meter = world.CreateObject("StockerMeter");
    auto* renderer = meter.AddComponent<SpriteRenderer>();
    auto* counter = meter.AddComponent<SpriteCounter>();
    counter->spriteToChange = Ref<SpriteRenderer>(renderer);
    for (int i = 0; i < 10; ++i) {
        auto digit = std::make_shared<Sprite>();
        digit->name = std::to_string(i);
        counter->spriteNumbers.push_back(digit);
    }
    counter->SetCount(3);
    int warnings = 0;
    // Added after the valid SetCount(3), so it counts only the warnings from 10 and -1, which have
    // no sprite among the ten digits. It refers to the local counter and must be removed before
    // that goes out of scope.
    const int sink =
        Log::AddSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    counter->SetCount(10);
    counter->SetCount(-1);
    Log::RemoveSink(sink);
    EXPECT_EQ(renderer->GetSprite()->name, "3");
    EXPECT_EQ(warnings, 2);
}

TEST(SmoothNumber, ArrivesExactlyWithoutOvershootWhateverTheStep) {
    struct Row {
        int target;
        float finish, dt;
    };
    // Finish times that are and are not whole numbers of steps; the last step of the
    // first kind once divided by zero.
    const Row rows[] = {{100, 2.0f, 0.02f}, {100, 0.05f, 0.02f}, {-40, 0.3f, 0.07f}, {7, 0.02f, 0.02f}};
    for (const Row& row : rows) {
        SmoothNumber number;
        number.target = row.target;
        number.finish = row.finish;
        int steps = 0;
        // Step returns false once the number has arrived. The cap of 10000 turns a number that
        // never arrives into a failed check below instead of an endless loop.
        while (number.Step(row.dt) && steps < 10000) {
            ++steps;
            // The number counts from 0, so 0 and the target are its bounds, in whichever order:
            // for -40 they are -40 and 0.
            const float low = std::min(0.f, float(row.target));
            const float high = std::max(0.f, float(row.target));
            ASSERT_TRUE(std::isfinite(number.shown));
            ASSERT_GE(number.shown, low - 1e-3f);
            ASSERT_LE(number.shown, high + 1e-3f);
        }
        EXPECT_FLOAT_EQ(number.shown, float(row.target));
        EXPECT_FLOAT_EQ(number.timer, 0);
    }
}

TEST(ClockText, ShowsMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(ClockPresenter::FormatTimer(75, true), "1:15");
    EXPECT_EQ(ClockPresenter::FormatTimer(4, true), "0:04");
    EXPECT_EQ(ClockPresenter::FormatTimer(0, true), "0:00");
    EXPECT_EQ(ClockPresenter::FormatTimer(75, false), "75");
}

TEST_F(CounterTest, ACountdownShowsItsFirstStepAndStopsAtZero) {
    Object& object = world.CreateObject("Clock");
    auto* text = object.AddComponent<Text>();
    auto* clock = object.AddComponent<ClockPresenter>();
    clock->initTimeInSeconds = 5;
    clock->showMinutes = true;
    world.Step(0);  // starts it
    clock->StartClock();
    // One step takes a little off the 5 s, and the rest is shown rounded down to 4. The 300 steps
    // after it outlast the countdown as long as a fixed step is at least about 1/60 s.
    FixedSteps(1);
    EXPECT_EQ(text->GetText(), "0:04");
    FixedSteps(300);
    EXPECT_EQ(text->GetText(), "0:00");
    EXPECT_FALSE(clock->IsPlaying());
    EXPECT_FLOAT_EQ(clock->GetTimer(), 0);
}

TEST_F(CounterTest, NumbersMoveOnlyWhenTheTargetChanges) {
    Object& object = world.CreateObject("Score");
    auto* presenter = object.AddComponent<NumberPresenter>();
    presenter->realValue = 40;
    world.Step(0);
    // This equals the number already held, so no tween may start on the object.
    presenter->SetNumber(40);
    EXPECT_FALSE(Tween::IsTweening(object));
    // The 10 is below the held 40, so the result is 40 - 10 = 30.
    presenter->ChangeNumber(10);
    EXPECT_EQ(presenter->GetNumber(), 30) << "a change below the target is taken away";
    presenter->SetNumber(70);
    // No step has run since SetNumber, so GetNumber reports the new target and not a number still
    // on its way there.
    EXPECT_EQ(presenter->GetNumber(), 70);
}

TEST_F(CounterTest, TheRowLayoutSkipsInactiveChildren) {
    Object& row = world.CreateObject("Row");
    auto* layout = row.AddComponent<TransformLayout>();
    layout->leftBorder = 1;
    layout->spacingX = 2;
    Object& a = world.CreateObject("A", &row);
    Object& b = world.CreateObject("B", &row);
    Object& c = world.CreateObject("C", &row);
    a.SetActive(false);
    for (Object* child : {&a, &b, &c})
        layout->childrenObjects.emplace_back(*child);
    // Each active child moves on by one spacing, the first included: B lands at 1 + 2 = 3 and C at
    // 5. If the inactive A took up a place, they would land at 5 and 7.
    layout->Arrange();
    EXPECT_FLOAT_EQ(b.LocalPosition().x, 3);
    EXPECT_FLOAT_EQ(c.LocalPosition().x, 5);
}

}  // namespace
}  // namespace nk::testing
