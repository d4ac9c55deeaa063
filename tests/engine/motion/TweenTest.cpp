/*
 * Checks the easing curves and the life of a tween from creation to its end. A test creates tweens
 * on an object with the static Tween functions, advances the world with Step or Run(frames,
 * seconds), and then looks at the object or at what the callbacks recorded. Tweens are counted per
 * world and tied to an object, so the tests also cover stopping, destruction and callbacks that
 * change the set of tweens while it is being updated.
 */
#include "engine/motion/Tween.h"

#include "MotionFixtures.h"

namespace nk::motion_test {
namespace {

TEST(EasingTest, EveryEaseRunsFromZeroToOneThroughItsMiddle) {
    struct Case {
        Ease ease;
        float middle;
    };
    // OutExpo gives 1 - 2^-5 = 0.96875 and OutCubic 1 - 0.5^3 = 0.875. The Back curves leave the
    // range 0 to 1 on the way, so a middle above 1 or below 0 is right. The ends are compared
    // exactly, because OutExpo's plain formula would stop at 1 - 2^-10.
    const Case cases[] = {
        {Ease::Linear, 0.5f},     {Ease::OutExpo, 0.96875f},   {Ease::InOutCubic, 0.5f},
        {Ease::OutCubic, 0.875f}, {Ease::OutBack, 1.0876975f}, {Ease::InBack, -0.0876975f},
        {Ease::InOutCirc, 0.5f},  {Ease::InOutQuad, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Evaluate(c.ease, 0), 0.f) << int(c.ease);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.middle, 1e-5) << int(c.ease);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.f) << int(c.ease);
    }
}

class TweenTest : public MotionTest {
protected:
    Object& object = world.CreateObject("Card");
};

TEST_F(TweenTest, DurationZeroStepsOnceToTheExactEndAndCompletes) {
    const Vec3 end{0.1f, 1.0f / 3.0f, 0};
    int completions = 0;
    std::vector<float> updates;
    Tween::MoveTo(object, end,
                  {.duration = 0,
                   .onUpdate = [&](float v) { updates.push_back(v); },
                   .onComplete = [&] { ++completions; }});
    EXPECT_EQ(object.WorldPosition(), Vec3(0));
    world.Step(0.016);
    EXPECT_EQ(object.WorldPosition(), end);
    // A single update with progress 1: a zero duration must neither divide by zero nor report a
    // step at 0 first.
    EXPECT_EQ(updates, std::vector<float>{1.f});
    EXPECT_EQ(completions, 1);
    Run(3, 0.016);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsTweening(object));
}

TEST_F(TweenTest, TheLastStepDeliversTheExactEndValue) {
    for (Ease ease : {Ease::Linear, Ease::OutExpo, Ease::OutBack, Ease::InOutCirc}) {
        float last = 0;
        Tween::Value(object, 0.3f, 0.7f, [&](float v) { last = v; }, {.duration = 0.1, .ease = ease});
        // Steps of 0.03 do not divide 0.1: the fourth lands on 0.12, past the end. Progress has to
        // be held at 1 there, or the curve would be evaluated outside its range.
        Run(10, 0.03);
        EXPECT_EQ(last, 0.7f) << int(ease);
    }
}

TEST_F(TweenTest, TheStartValueIsWrittenAtCreation) {
    auto* swatch = object.AddComponent<Swatch>();
    std::vector<float> steps;
    Tween::Value(object, 3, 7, [&](float v) { steps.push_back(v); }, {.delay = 1});
    // The delay is 1 s and no frame has run, so this value can only come from the creating call.
    EXPECT_EQ(steps, std::vector<float>{3.f});
    swatch->color = Color::White();
    Tween::AlphaTo(object, 0, {.duration = 1, .ease = Ease::Linear});
    Run(1, 0.25);
    EXPECT_FLOAT_EQ(swatch->color.a, 0.75f);
}

TEST_F(TweenTest, StopAllEndsWithoutCompleting) {
    int completions = 0;
    Tween::MoveTo(object, {5, 0, 0}, {.onComplete = [&] { ++completions; }});
    Tween::ScaleTo(object, {2, 2}, {.onComplete = [&] { ++completions; }});
    Object& other = world.CreateObject("Other");
    Tween::RotateTo(other, 90, {.duration = 0.1, .onComplete = [&] { ++completions; }});
    EXPECT_TRUE(Tween::IsTweening(object));
    Tween::StopAll(object);
    EXPECT_FALSE(Tween::IsTweening(object));
    EXPECT_TRUE(Tween::IsTweening(other));
    Run(20, 0.05);
    EXPECT_EQ(completions, 1);  // the other object's
    Tween::MoveTo(other, {1, 1, 0}, {.onComplete = [&] { ++completions; }});
    Tween::StopAll(world);
    Run(20, 0.05);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::Count(world), 0u);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    std::vector<std::string> order;
    Tween::MoveTo(object, {1, 0, 0},
                  {.duration = 0.1, .onComplete = [&] {
                       order.push_back("first");
                       // This adds a tween while the world is still updating tweens, so the update
                       // must cope with its collection growing under it. The new tween starts from
                       // (1, 0, 0), where the first one ended.
                       Tween::MoveTo(object, {1, 2, 0},
                                     {.duration = 0.1, .onComplete = [&] { order.push_back("second"); }});
                   }});
    Run(10, 0.05);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(object.WorldPosition(), Vec3(1, 2, 0));
}

TEST_F(TweenTest, CallbacksMayStopTheirOwnTweenOrDestroyItsObject) {
    int completions = 0;
    // Declared ahead of the call because the callback captures it by reference and needs the value
    // that Value returns. The first update then stops the tween, so it never reaches completion.
    TweenId id = 0;
    id = Tween::Value(object, 0, 1, [](float) {},
                      {.onUpdate = [&](float) { Tween::Stop(id); }, .onComplete = [&] { ++completions; }});
    Object& doomed = world.CreateObject("Doomed");
    // The object is gone when this callback returns; the update must not touch it or the tween's
    // completion afterwards.
    Tween::MoveTo(
        doomed, {3, 0, 0},
        {.onUpdate = [&](float) { world.DestroyNow(doomed); }, .onComplete = [&] { ++completions; }});
    Run(30, 0.05);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(Tween::IsRunning(id));
}

TEST_F(TweenTest, ATweenDiesWithItsObject) {
    int completions = 0;
    Tween::MoveTo(object, {5, 0, 0}, {.duration = 1, .onComplete = [&] { ++completions; }});
    Run(2, 0.1);
    world.Destroy(object);
    Run(20, 0.1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Count(world), 0u);
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistance) {
    // A distance of 10 at speed 5 takes 2 s, so four steps of 0.25 s reach the halfway point, x =
    // 5.
    Tween::MoveTo(object, {10, 0, 0}, {.speed = 5, .ease = Ease::Linear});
    Run(4, 0.25);
    EXPECT_NEAR(object.WorldPosition().x, 5, 1e-4);
    Run(8, 0.25);
    EXPECT_FLOAT_EQ(object.WorldPosition().x, 10);
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZero) {
    world.SetTimeScale(0);
    Object& other = world.CreateObject("Other");
    // At time scale 0 game time stands still, so the second tween, which keeps the default clock,
    // must not move.
    Tween::MoveTo(object, {1, 0, 0}, {.duration = 0.2, .time = TimeKind::Real});
    Tween::MoveTo(other, {1, 0, 0}, {.duration = 0.2});
    Run(5, 0.1);
    EXPECT_FLOAT_EQ(object.WorldPosition().x, 1);
    EXPECT_FLOAT_EQ(other.WorldPosition().x, 0);
}

TEST_F(TweenTest, HandlersByNameHearStartAndCompletion) {
    auto* journal = object.AddComponent<Journal>();
    Tween::ScaleTo(object, {2, 2},
                   {.duration = 0.1,
                    .startHandler = "OnTick",
                    .completeHandler = "OnText",
                    .handlerArgument = {"done", {}}});
    Run(5, 0.05);
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"tick", "text:done"}));
}

TEST_F(TweenTest, APathPassesThroughItsMiddlePoint) {
    bool passed = false;
    const std::array<Vec3, 3> points{Vec3(0), Vec3(1, 1, 0), Vec3(2, 0, 0)};
    // The callback reads the object's position, so the tween has to move the object before calling
    // it. Both legs are equally long, which puts the middle point at t = 0.5. Steps of 0.125 add
    // up to 0.5 exactly in binary; with steps that miss it, `passed` would stay false.
    Tween::MovePath(object, points, {.duration = 1, .ease = Ease::Linear, .onUpdate = [&](float t) {
                                         if (std::abs(t - 0.5f) < 1e-6f)
                                             passed = glm::length(object.WorldPosition() - points[1]) < 1e-5f;
                                     }});
    Run(4, 0.125);
    EXPECT_TRUE(passed);
    Run(8, 0.125);
    EXPECT_EQ(object.WorldPosition(), points[2]);
}

}  // namespace
}  // namespace nk::motion_test
