/*
 * Drives an ImageBubble through orders, thoughts, timed fills and closes, and checks whether its
 * object is active and where its anchors are. A call on the bubble begins a show, a drain or a
 * hide, and Run steps the world so that it plays out. Tests about animated shows and hides attach
 * clips of known length through GiveClips; the others go without an animator. A bubble hides
 * itself when it starts, so the fixture runs one step before a test begins.
 */
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorGraph.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "ui/bubbles/ImageBubble.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nk {
namespace {

/// The customer an order is shown for.
class Customer : public Component {};

/// An order bubble with a body, a fill ring and a kid placement, and two customers.
class ImageBubbleTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    ImageBubbleTest() {
        World::SetCurrent(&world);
        Object& object = world.CreateObject("Bubble_Counter");
        rect = object.AddComponent<RectTransform>();
        rect->SetAnchors(Vec2(0.5f, 0.7f), Vec2(0.5f, 0.7f));
        bubble = object.AddComponent<ImageBubble>();
        Object& body = world.CreateObject("Background", &object);
        bubble->background = Ref<RectTransform>(body.AddComponent<RectTransform>());
        Object& ring = world.CreateObject("Fill", &object);
        ring.AddComponent<RectTransform>();
        bubble->fill = Ref<UiImage>(ring.AddComponent<UiImage>());
        Object& kid = world.CreateObject("KidPivot", &object);
        bubble->kidPivot = Ref<RectTransform>(kid.AddComponent<RectTransform>());
        bubble->kidPivot->SetAnchors(Vec2(0.2f), Vec2(0.2f));
        // Both customers are of the same class and set up alike except for the object name, so the
        // name is what has to tell the kid from the adult.
        adult = world.CreateObject("Customer_1").AddComponent<Customer>();
        child = world.CreateObject("KIDDO").AddComponent<Customer>();
        Run(kStep);  // starts hidden
    }
    ~ImageBubbleTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    void Run(double seconds) {
        // The 1e-9 keeps a rounding error in the summed t from adding a step: Run(0.1) takes five.
        // A time that is not a multiple of 0.02 is rounded up to a whole step.
        for (double t = 0; t < seconds - 1e-9; t += kStep)
            world.Step(kStep);
    }
    bool Shown() const { return bubble->GetObject().IsActiveSelf(); }

    /// Show and hide clips of the given lengths, in seconds, on the bubble's animator.
    void GiveClips(double show, double hide) {
        auto graph = std::make_shared<AnimatorGraph>();
        AnimatorLayer& layer = graph->AddLayer("Base");
        layer.states = {
            {.name = "Idle"}, {.name = ImageBubble::kShowState}, {.name = ImageBubble::kHideState}};
        auto* clips = bubble->GetObject().AddComponent<Animator>();
        clips->SetGraph(graph);
        // The clips carry nothing but a length, so all they decide is how long a state lasts.
        auto clip = [](double length) {
            return AnimationClip::Parse("bubble.clip.xml", fmt::format(R"(<clip length="{}"/>)", length));
        };
        clips->OverrideClip(ImageBubble::kShowState, clip(show));
        clips->OverrideClip(ImageBubble::kHideState, clip(hide));
        bubble->bubbleAnimator = Ref<Animator>(clips);
    }

    World world;
    RectTransform* rect = nullptr;
    ImageBubble* bubble = nullptr;
    Customer* adult = nullptr;
    Customer* child = nullptr;
};

TEST_F(ImageBubbleTest, AFillDrainsOverItsTimeThenCloses) {
    ASSERT_FALSE(Shown());
    bubble->CallFillBubble(*adult, 5);
    // Half of the 5 s leaves the ring at 0.5. One step drains 0.004, so the allowance of 0.02 is
    // worth five steps. The bubble must still be up at 4.9 s and gone by 5.2 s.
    Run(2.5);
    EXPECT_NEAR(bubble->fill->FillAmount(), 0.5, 0.02);
    Run(2.4);
    EXPECT_TRUE(Shown());
    Run(0.3);
    EXPECT_FALSE(Shown());
}

TEST_F(ImageBubbleTest, StopFillFreezesTheRing) {
    bubble->CallFillBubble(*adult, 5);
    Run(1);
    bubble->StopFill();
    float frozen = bubble->fill->FillAmount();
    // The ring stands near 0.8 when it is stopped. With these 6 s the total is 7 s, past the 5 s
    // of the fill, so a drain still running would have closed the bubble.
    Run(6);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bubble->fill->FillAmount(), frozen);
}

TEST_F(ImageBubbleTest, ANewCallEndsTheOldDrain) {
    std::vector<std::string> order{"tea", "pie"};
    using Call = void (*)(ImageBubble&, Customer&, std::vector<std::string>&);
    const Call calls[] = {
        [](ImageBubble& b, Customer& c, std::vector<std::string>&) { b.CallBubble(c, "tea", false); },
        [](ImageBubble& b, Customer& c, std::vector<std::string>& ids) { b.CallBubble(c, ids, false); },
        [](ImageBubble& b, Customer& c, std::vector<std::string>&) { b.CallThinkBubble(c); },
        [](ImageBubble& b, Customer& c, std::vector<std::string>&) { b.CallFillBubble(c, 30); },
    };
    for (Call call : calls) {
        bubble->CallFillBubble(*adult, 1);
        Run(0.5);
        call(*bubble, *adult, order);
        // The old drain would have ended at 1 s and closed the bubble; this wait goes on to 2 s.
        // The new 30 s fill is still far from its own end by then.
        Run(1.5);
        EXPECT_TRUE(Shown());
        bubble->CloseBubble(false);
        bubble->StopFill();
    }
}

// A close that comes while the bubble is still popping up is carried out once it is up,
// unless a newer order asks for the bubble again: a lost brawl blocks and closes every
// bubble, including those that just began to show.
TEST_F(ImageBubbleTest, AnAnimatedCloseDuringTheShowClosesOnceTheShowHasEnded) {
    constexpr double kShow = 0.3, kHide = 0.2;
    GiveClips(kShow, kHide);
    using Step = void (*)(ImageBubble&, Customer&);
    struct Case {
        const char* name;
        Step duringShow;
        bool shownAtEnd;
    };
    const Case cases[] = {
        {"a close", [](ImageBubble& b, Customer&) { b.CloseBubble(true); }, false},
        {"a close, then a new order",
         [](ImageBubble& b, Customer& c) {
             b.CloseBubble(true);
             b.CallBubble(c, "pie", false);
         },
         true},
        {"a close, then a thought",
         [](ImageBubble& b, Customer& c) {
             b.CloseBubble(true);
             b.CallThinkBubble(c);
         },
         true},
        // Last, as it blocks the bubble for good.
        {"blocked and closed",
         [](ImageBubble& b, Customer& c) {
             b.Block();
             b.CloseBubble(true);
             b.CallBubble(c, "pie", false);  // blocked: ignored
         },
         false},
    };
    for (const Case& c : cases) {
        bubble->CallBubble(*adult, "tea", false);
        // The action comes 0.1 s into the 0.3 s show, and the next check at 0.2 s is still inside
        // it. The last wait reaches 0.6 s, which is 0.1 s more than show and hide take together.
        Run(kShow / 3);
        ASSERT_TRUE(bubble->IsShowing()) << c.name;
        c.duringShow(*bubble, *adult);
        Run(kShow / 3);
        EXPECT_TRUE(Shown()) << c.name << ": the show plays to its end";
        Run(kShow / 3 + kHide + 0.1);
        EXPECT_EQ(Shown(), c.shownAtEnd) << c.name;
        EXPECT_FALSE(bubble->IsDisappearing()) << c.name;
        // Rows that end with the bubble up are closed here without the hide clip, so the next
        // row's show begins from a hidden bubble.
        bubble->CloseBubble(false);
        Run(kStep);
    }
}

TEST_F(ImageBubbleTest, AnOrderDuringTheHideBringsTheBubbleBack) {
    GiveClips(0.3, 0.2);
    bubble->CallBubble(*adult, "tea", false);
    Run(0.4);
    bubble->CloseBubble(true);
    // This stops halfway through the 0.2 s hide, so the new order interrupts it. The 0.6 s that
    // follow outlast the rest of the hide and a full show, so a hide that carried on would be
    // noticed.
    Run(0.1);
    EXPECT_TRUE(bubble->IsDisappearing());
    bubble->CallBubble(*adult, "pie", false);
    Run(0.6);
    EXPECT_TRUE(Shown());
    // Having been brought back must not keep a later close from working; 0.3 s covers the whole
    // hide.
    bubble->CloseBubble(true);
    Run(0.3);
    EXPECT_FALSE(Shown());
}

TEST_F(ImageBubbleTest, ABlockedBubbleStillThinks) {
    // Block holds off the single order, the list and the fill, but not the thought. No step runs
    // in this test: the thought shows the bubble within the call.
    bubble->Block();
    std::vector<std::string> order{"tea", "tea", "pie"};
    bubble->CallBubble(*adult, "tea", false);
    bubble->CallBubble(*adult, order, false);
    bubble->CallFillBubble(*adult, 3);
    EXPECT_FALSE(Shown());
    bubble->CallThinkBubble(*adult);
    EXPECT_TRUE(Shown());
}

TEST_F(ImageBubbleTest, KidsTakeTheKidPlacement) {
    bubble->CallBubble(*child, "tea", false);
    EXPECT_EQ(rect->AnchorMin(), Vec2(0.2f));
    // The adult comes second on purpose: the kid placement must not stick, and the anchors have to
    // return to the authored ones.
    bubble->CallBubble(*adult, "tea", false);
    EXPECT_EQ(rect->AnchorMin(), Vec2(0.5f, 0.7f));
}

// A station whose first state shows a wish starts before its bubble: the bubble's own
// start must neither hide the wish nor lose its authored place.
TEST_F(ImageBubbleTest, AWishShownBeforeTheBubbleStartsStaysUp) {
    Object& object = world.CreateObject("Bubble_Fire");
    auto* place = object.AddComponent<RectTransform>();
    place->SetAnchors(Vec2(0.3f, 0.4f), Vec2(0.3f, 0.4f));
    auto* early = object.AddComponent<ImageBubble>();
    early->background =
        Ref<RectTransform>(world.CreateObject("Background", &object).AddComponent<RectTransform>());
    // This object was created after the fixture's step, so the bubble has not started yet; the Run
    // below is what starts it.
    early->CallBubble(*adult, "Wood", true);
    Run(kStep);
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_EQ(place->AnchorMin(), Vec2(0.3f, 0.4f));
    early->CloseBubble(false);
    // Showing it again after the start checks that the authored anchors are still the ones the
    // bubble returns to.
    early->CallBubble(*adult, "Wood", true);
    EXPECT_EQ(place->AnchorMin(), Vec2(0.3f, 0.4f));
}

}  // namespace
}  // namespace nk
