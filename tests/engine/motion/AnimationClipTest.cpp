/*
 * Parses clips from XML text and checks what they yield: sampled values, wrapped local time,
 * events in a time window, and errors that name the file and line. Most tests need nothing but the
 * parsed clip. Apply is the exception: it takes a small object tree from MotionTest to write into.
 * The last test reads a real clip from the content folder.
 */
#include "engine/motion/AnimationClip.h"

#include "MotionFixtures.h"
#include "engine/base/Error.h"

namespace nk::motion_test {
namespace {

// Tests index the tracks in document order, so a new track belongs at the end. A key's
// interpolation governs the stretch from that key to the next: the step key at 1 holds 10 until
// 1.5, and the smooth key at 1.5 eases from 20 to 40.
constexpr const char* kSampled = R"(<clip length="2" loop="true">
  <track property="position.x">
    <key time="0" value="0"/>
    <key time="1" value="10" interpolation="step"/>
    <key time="1.5" value="20" interpolation="smooth"/>
    <key time="2" value="40"/>
  </track>
  <track path="Child" property="color">
    <key time="0" value="#000000ff"/>
    <key time="2" value="#ffffffff"/>
  </track>
  <track path="Child" property="active">
    <key time="0" value="true"/>
    <key time="1" value="false"/>
  </track>
</clip>)";

TEST(AnimationClipTest, SamplesLinearStepAndSmoothKeys) {
    auto clip = AnimationClip::Parse("animations/sampled.clip.xml", kSampled);
    // The name is the file name without its folder and without .clip.xml.
    EXPECT_EQ(clip->Name(), "sampled");
    const AnimationTrack& x = clip->Tracks()[0];
    struct Case {
        double time;
        float expected;
    };
    const Case cases[] = {
        {-1, 0},     // before the first key
        {0.5, 5},    // linear half-way
        {1, 10},     // exactly on a key
        {1.25, 10},  // a step key holds
        {1.75, 30},  // smooth is symmetric at its middle
        {2, 40},     // the last key
        {9, 40},     // after the last key
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(x.SampleFloat(c.time), c.expected) << "at " << c.time;
    EXPECT_FLOAT_EQ(clip->Tracks()[1].SampleColor(1).r, 0.5f);
    // The key in force is the last one at or before the time, so the flag flips exactly at 1 and
    // not a moment earlier.
    EXPECT_TRUE(clip->Tracks()[2].StepKey(0.99).flag);
    EXPECT_FALSE(clip->Tracks()[2].StepKey(1).flag);
}

TEST(AnimationClipTest, LocalTimeWrapsWhenLoopingAndHoldsOtherwise) {
    auto clip = AnimationClip::Parse("c.clip.xml", R"(<clip length="1.2"/>)");
    EXPECT_NEAR(clip->LocalTime(1.5, true), 0.3, 1e-9);
    // The end of a looping clip is already the start of the next pass.
    EXPECT_NEAR(clip->LocalTime(1.2, true), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(clip->LocalTime(1.5, false), 1.2);
    // At such a large time rounding is coarse, yet the result must stay below the length, or
    // sampling would land on the end pose.
    EXPECT_LT(clip->LocalTime(1e11, true), 1.2);
}

TEST_F(MotionTest, ApplyWritesTheObjectAndItsDescendants) {
    auto clip = AnimationClip::Parse("sampled.clip.xml", kSampled);
    Object& root = world.CreateObject("Root");
    Object& child = world.CreateObject("Child", &root);
    auto* swatch = child.AddComponent<Swatch>();
    // At 1.5 the position sits on its key of 20, the colour is three quarters of the way from 0 to
    // 1, and the active track has been false since 1.
    clip->Apply(root, 1.5);
    EXPECT_FLOAT_EQ(root.LocalPosition().x, 20);
    EXPECT_FLOAT_EQ(swatch->color.g, 0.75f);
    EXPECT_FALSE(child.IsActiveSelf());
}

TEST(AnimationClipTest, EventWindowsAreHalfOpenUnlessTheEndIsIncluded) {
    auto clip = AnimationClip::Parse("e.clip.xml", R"(<clip length="1">
      <event time="0" handler="OnTick"/><event time="0.5" handler="OnTick"/><event time="1" handler="OnTick"/>
    </clip>)");
    // The window from 0 to 0.5 leaves out the event at 0.5, which the next window picks up.
    // Adjoining windows thus neither lose nor repeat an event; including the end adds the one at
    // 1.
    EXPECT_EQ(clip->EventsIn(0, 0.5, false).size(), 1u);
    EXPECT_EQ(clip->EventsIn(0.5, 1, false).size(), 1u);
    EXPECT_EQ(clip->EventsIn(0.5, 1, true).size(), 2u);
}

TEST(AnimationClipTest, MalformedClipsNameFileAndLine) {
    // The number is the line of the faulty element, counted from 1, including blank lines.
    const std::pair<const char*, int> cases[] = {
        {"<clip length=\"1\">\n  <track property=\"rotation\"/>\n</clip>", 2},  // no keys
        {"<clip length=\"1\">\n\n  <event time=\"0.5\"/>\n</clip>", 3},         // no handler
        {"<clip length=\"x\"/>", 1},                                            // not a number
        {"<clip length=\"1\">\n<track property=\"color\"><key time=\"0\" value=\"red\"/></track></clip>", 2},
        {"<clip length=\"1\"><event time=\"0\" handler=\"A\" int=\"1\" text=\"b\"/></clip>",
         1},  // two arguments
        {"<animator/>", 1},
    };
    for (const auto& [text, line] : cases) {
        try {
            AnimationClip::Parse("bad.clip.xml", text);
            // Reached when Parse accepts the text. An exception of another type isn't caught here
            // and fails the test too.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const LoadError& error) {
            EXPECT_EQ(error.File(), "bad.clip.xml");
            EXPECT_EQ(error.Line(), line) << text;
        }
    }
}

TEST(AnimationClipTest, TheLoadingReelTurnsOnceIn1200Milliseconds) {
    auto clip =
        AnimationClip::Parse("animations/loading_reel.clip.xml", ContentFile("loading_reel.clip.xml"));
    EXPECT_DOUBLE_EQ(clip->Length(), 1.2);
    EXPECT_TRUE(clip->Loops());
    // The absolute value lets the reel turn in either direction.
    EXPECT_FLOAT_EQ(std::abs(clip->Tracks()[0].SampleFloat(1.2) - clip->Tracks()[0].SampleFloat(0)), 360);
}

}  // namespace
}  // namespace nk::motion_test
