/*
 * Drives an Animator through a small graph whose clips and layers come from strings in the
 * fixture's file map. Tests set parameters or call Play, move time with Advance or with world
 * steps, and then check the current state, the object's pose or the calls in the Journal. Since
 * files are looked up when they are asked for, a test that wants another graph changes the map
 * before it creates the animator.
 */
#include "engine/motion/Animator.h"

#include "MotionFixtures.h"

#include <functional>

namespace nk::motion_test {
namespace {

// position.x goes 0 -> 10 over 1 s; "spin" loops with an event half-way.
constexpr const char* kSlide = R"(<clip length="1">
  <track property="position.x"><key time="0" value="0" interpolation="linear"/><key time="1" value="10"/></track>
  <event time="1" handler="OnText" text="slid"/>
</clip>)";
constexpr const char* kSpin = R"(<clip length="1" loop="true">
  <track property="rotation"><key time="0" value="0"/><key time="1" value="360"/></track>
  <event time="0.5" handler="OnTick"/>
</clip>)";
// A track with a single key gives the same value at all times, which makes the blend results below
// easy to work out.
constexpr const char* kHoldTwo =
    R"(<clip length="1"><track property="position.x"><key time="0" value="2"/></track></clip>)";
constexpr const char* kHoldTen =
    R"(<clip length="1"><track property="position.x"><key time="0" value="10"/></track></clip>)";

// Spin can leave for Slide in three ways: by the trigger, by mode reaching 2, or by finish after
// three passes. Rest has no clip, so the pose that Slide left stays. The second layer has weight 0
// and so doesn't disturb position.x. Spin's onEnter gives no text, which the Journal records as a
// bare text: entry.
constexpr const char* kGraph = R"(<animator>
  <layer name="Base" default="Spin">
    <state name="Spin" clip="spin.clip.xml" onEnter="OnText"/>
    <state name="Slide" clip="slide.clip.xml"/>
    <state name="Rest"/>
    <transition from="Spin" to="Slide" trigger="go"/>
    <transition from="Spin" to="Slide" int="mode" op="ge" value="2"/>
    <transition from="Spin" to="Slide" exitTime="3" bool="finish"/>
    <transition from="Slide" to="Rest" exitTime="1"/>
  </layer>
  <layer name="Over" default="Ten" weight="0">
    <state name="Ten" clip="ten.clip.xml"/>
  </layer>
</animator>)";

class AnimatorTest : public MotionTest {
protected:
    AnimatorTest() {
        files = {{"slide.clip.xml", kSlide},
                 {"spin.clip.xml", kSpin},
                 {"two.clip.xml", kHoldTwo},
                 {"ten.clip.xml", kHoldTen},
                 {"graph.xml", kGraph}};
    }

    // The active flag is set before the components are added, so with false the animator has never
    // run when the test gets it. The Journal sits on the same object, where it receives the
    // handler calls.
    Animator& Make(bool active = true) {
        object.SetActive(active);
        journal = object.AddComponent<Journal>();
        auto* animator = object.AddComponent<Animator>();
        animator->SetGraphPath("graph.xml");
        return *animator;
    }

    Object& object = world.CreateObject("Reel");
    Journal* journal = nullptr;
};

TEST_F(AnimatorTest, LoopingEventsFireOncePerPass) {
    Animator& animator = Make();
    animator.Advance(0);  // the entry handler
    // Twelve steps of 0.25 s are three passes, with the event at 0.5, 1.5 and 2.5. The exit at
    // three passes isn't taken because finish is unset.
    for (int i = 0; i < 12; ++i)
        animator.Advance(0.25);
    EXPECT_EQ(journal->Count("tick"), 3u);
    EXPECT_EQ(animator.CurrentStateName(), "Spin");
}

TEST_F(AnimatorTest, HugeSpeedReachesTheEndPoseInOneStepWithoutRepeatingEvents) {
    Animator& animator = Make();
    animator.SetBool("finish", true);
    // One frame of 0.016 s becomes about 1.6 billion seconds, and as many passes of Spin. The tick
    // must be reported once and not once per pass, or this update would practically never end.
    animator.SetSpeed(1e11f);
    world.Step(0.016);  // the looping state, its exit, the slide and its exit in one update
    EXPECT_EQ(animator.CurrentStateName(), "Rest");
    EXPECT_EQ(journal->Count("tick"), 1u);
    EXPECT_EQ(journal->Count("text:slid"), 1u);
    // Slide runs to its end and on to Rest within the step, so its end pose has to be written
    // before the state is left.
    animator.Play("Slide");
    world.Step(0.016);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 10);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateDoesNotRestartIt) {
    Animator& animator = Make();
    animator.Advance(0.4);
    // Without a start time, playing the current state changes nothing. The explicit 0 further down
    // restarts it and calls the entry handler again.
    animator.Play("Spin");
    EXPECT_NEAR(animator.NormalizedTime(), 0.4, 1e-9);
    EXPECT_EQ(journal->Count("text:"), 1u);  // the first entry only
    animator.Play("Spin", 0, 0.f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.0, 1e-9);
    EXPECT_EQ(journal->Count("text:"), 2u);
}

TEST_F(AnimatorTest, TransitionsFollowParameters) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"trigger", [](Animator& a) { a.SetTrigger("go"); }, "Slide"},
        {"int first set", [](Animator& a) { a.SetInt("mode", 2); }, "Slide"},
        {"int too small", [](Animator& a) { a.SetInt("mode", 1); }, "Spin"},
        {"bool before exit time", [](Animator& a) { a.SetBool("finish", true); }, "Spin"},
        {"nothing", [](Animator&) {}, "Spin"},
    };
    for (const Case& c : cases) {
        Object& holder = world.CreateObject(c.name);
        auto* animator = holder.AddComponent<Animator>();
        animator->SetGraphPath("graph.xml");
        // Parameters are set before the first Advance, so they must be accepted before the graph
        // has run at all.
        c.set(*animator);
        animator->Advance(0.1);
        EXPECT_EQ(animator->CurrentStateName(), c.expected) << c.name;
    }
}

TEST_F(AnimatorTest, TriggersAreUsedUpByTheirTransition) {
    Animator& animator = Make();
    animator.SetTrigger("go");
    animator.Advance(0.1);
    // A trigger left set would fire the same transition again as soon as Spin was entered once
    // more.
    EXPECT_EQ(animator.Parameter("go"), 0.f);
}

TEST_F(AnimatorTest, RealTimeModeMovesAtTimeScaleZero) {
    for (bool realTime : {false, true}) {
        Object& holder = world.CreateObject("R");
        auto* animator = holder.AddComponent<Animator>();
        animator->SetGraphPath("graph.xml");
        animator->SetRealTime(realTime);
        world.SetTimeScale(0);
        // Two frames of 0.25 s real time pass while game time stands still, so only the real-time
        // animator may turn.
        Run(2, 0.25);
        EXPECT_EQ(holder.LocalRotation() > 0, realTime) << "realTime " << realTime;
    }
}

TEST_F(AnimatorTest, ALayerOverridesWhatItAnimatesByItsWeight) {
    files["graph.xml"] = R"(<animator>
      <layer default="Two"><state name="Two" clip="two.clip.xml"/></layer>
      <layer default="Ten"><state name="Ten" clip="ten.clip.xml"/></layer>
    </animator>)";
    Animator& animator = Make();
    // The base layer gives 2 and the upper one 10, so the weights yield 10, 6, 2 and 6. Coming
    // back to 0.5 after 0 shows that no earlier blend is left over.
    for (float weight : {1.f, 0.5f, 0.f, 0.5f}) {
        animator.SetLayerWeight(1, weight);
        // If a blend started from its own last result instead of the base layer, weight 0.5 would
        // give 6, then 8, then 9.
        for (int i = 0; i < 3; ++i)
            animator.Advance(0.1);  // repeated blends do not creep
        EXPECT_FLOAT_EQ(object.LocalPosition().x, 2 + 8 * weight) << "weight " << weight;
    }
}

TEST_F(AnimatorTest, PlayOnAnInactiveObjectWaitsForActivation) {
    Animator& animator = Make(false);
    animator.Play("Slide", 0, 0.5f);
    // The state changes at once, but the pose is held back until the object is active; half of the
    // slide is then 5.
    EXPECT_TRUE(animator.IsInState(0, "Slide"));
    Run(1, 0.1);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 0);
    object.SetActive(true);
    // A step of zero seconds is enough to write the pose without moving past the requested time.
    world.Step(0);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 5);
}

TEST_F(AnimatorTest, ClipsCanBeOverriddenPerState) {
    Animator& animator = Make();
    EXPECT_DOUBLE_EQ(animator.ClipLength("Spin"), 1);
    EXPECT_DOUBLE_EQ(animator.ClipLength("slide"), 1);  // by clip name
    EXPECT_DOUBLE_EQ(animator.ClipLength("nothing"), 0);
    animator.OverrideClip("Spin", "two.clip.xml");
    animator.Advance(0.1);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 2);
    // The fixture's reader finds no such file, and the length is reported as 0 instead of an
    // error.
    EXPECT_DOUBLE_EQ(MotionAssets::ClipLength("absent.clip.xml"), 0);
}

TEST_F(AnimatorTest, ClipEventsPassTheirArgument) {
    struct Case {
        const char* attributes;
        const char* expected;
    };
    const Case cases[] = {
        {R"(handler="OnTick")", "tick"},
        {R"(handler="OnText" text="hello")", "text:hello"},
        {R"(handler="OnInt" int="42")", "int:42"},
        {R"(handler="OnFloat" float="0.5")", "float:0.5"},
        {R"(handler="OnObject" object="Part")", "object:Part"},
        {R"(handler="OnObject" object=".")", "object:Reel"},
    };
    // The object argument is looked up by name among the animator's children, and a dot means the
    // animator's own object, Reel.
    world.CreateObject("Part", &object);
    Animator& animator = Make();
    for (const Case& c : cases) {
        auto clip = AnimationClip::Parse(
            "e.clip.xml", fmt::format(R"(<clip length="1"><event time="0.5" {}/></clip>)", c.attributes));
        animator.OverrideClip("Spin", clip);
        // Spin may already be the current state, so the start time is needed to rewind it.
        // Entering calls onEnter, which is why the journal is cleared afterwards and not before.
        animator.Play("Spin", 0, 0.f);
        journal->calls.clear();
        animator.Advance(1);
        EXPECT_EQ(journal->calls, std::vector<std::string>{c.expected}) << c.attributes;
    }
}

TEST_F(AnimatorTest, TheLoadingGraphSpins) {
    files = {{"animations/loading.graph.xml", ContentFile("loading.graph.xml")},
             {"animations/loading_reel.clip.xml", ContentFile("loading_reel.clip.xml")}};
    auto* animator = object.AddComponent<Animator>();
    animator->SetGraphPath("animations/loading.graph.xml");
    // A quarter of the 1.2 s turn, hence 90 degrees in either direction.
    animator->Advance(0.3);
    EXPECT_TRUE(animator->IsInState(0, "Spin"));
    EXPECT_FLOAT_EQ(std::abs(object.LocalRotation()), 90);
}

}  // namespace
}  // namespace nk::motion_test
