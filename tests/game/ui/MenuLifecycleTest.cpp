/*
 * Checks showing, hiding and input blocking of menu screens by calling them directly instead of
 * sending state machine events. Frames advance by a fixed 1/60 s, so the checks sit a little
 * before and after the moment something is due. Blocking goes through a static flag and list in
 * BaseMenu that the screens share; the fixture's constructor resets both, so what one test leaves
 * set does not reach the next. The last class repeats the timing with an animator, whose clip
 * lengths replace the fixed times.
 */
#include "game/ui/MenuFixture.h"

#include "engine/motion/Animator.h"
#include "engine/motion/MotionAssets.h"

namespace nk::testing {
namespace {

/// Screens shown and hidden by hand, after the manager's start has run.
class MenuLifecycleTest : public MenuFixture {
protected:
    MenuLifecycleTest() : menu(AddMenu("Window", world.CreateObject("Canvas"))) {
        Frame();  // the manager starts and hides every screen
        // No state leads to this screen, so its start step is called by hand.
        menu.OnMenuStart();
    }

    float Alpha() const { return menu.GetComponent<CanvasGroup>()->alpha; }
    bool Active() const { return menu.GetObject().IsActive(); }

    RecordingMenu& menu;
};

TEST_F(MenuLifecycleTest, ShowAtOnceSetsAlphaAndBlocksInputBriefly) {
    ASSERT_FALSE(Active());
    menu.Show(0);
    EXPECT_TRUE(Active());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(BaseMenu::_changingState);
    // The block ends between 12 frames (0.2 s) and 18 frames (0.3 s) after the show.
    Run(0.2);
    EXPECT_TRUE(BaseMenu::_changingState);
    Run(0.1);
    EXPECT_FALSE(BaseMenu::_changingState);
}

TEST_F(MenuLifecycleTest, FadeInCompletesOnRealTimeWhileTheGameIsPaused) {
    world.SetTimeScale(0);
    menu.Show(0.5f);
    Run(0.25);
    EXPECT_GT(Alpha(), 0);
    EXPECT_FALSE(Saw("shown Window"));
    // The total is now 33 frames, or 0.55 s, just past the 0.5 s fade. With the time scale at 0, a
    // fade on game time would not have moved.
    Run(0.3);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(Saw("shown Window"));
}

TEST_F(MenuLifecycleTest, ScreenWithoutCanvasGroupCannotBeShown) {
    Object& bare = world.CreateObject("Bare");
    auto* plain = bare.AddComponent<RecordingMenu>();
    // The manager hid its screens before this one existed, so it is switched off by hand;
    // otherwise the check below could not tell whether Show had activated it.
    bare.SetActive(false);
    plain->Show(0);
    EXPECT_FALSE(bare.IsActive());
    EXPECT_FALSE(BaseMenu::_changingState);
}

TEST_F(MenuLifecycleTest, HideDeactivatesAfterOneSecondWhateverTheFadeLength) {
    struct Case {
        float fade;
        bool completeBeforeDeactivation;
    };
    for (Case c : {Case{0.5f, true}, Case{2.0f, false}}) {
        SCOPED_TRACE(c.fade);
        RecordingMenu::journal.clear();
        menu.Show(0);
        // This outlasts the show's own block, so the flag checked after Hide comes from the hide.
        Run(0.5);
        menu.Hide(c.fade);
        EXPECT_TRUE(BaseMenu::_changingState);
        Run(0.3);
        EXPECT_FLOAT_EQ(Alpha(), 1);  // the fade waits for the hide's delay
        Run(0.65);
        EXPECT_TRUE(Active());
        // At 0.95 s the 0.5 s fade is done and the 2 s fade is not, yet both screens are still
        // active. At 1.05 s both are inactive.
        EXPECT_EQ(Saw("hidden Window"), c.completeBeforeDeactivation);
        Run(0.1);
        EXPECT_FALSE(Active());
        EXPECT_FALSE(BaseMenu::_changingState);
        // The longer fade goes on after the object is inactive and still reports its end, by 3.05
        // s at the latest.
        Run(2);
        EXPECT_TRUE(Saw("hidden Window"));
        EXPECT_FLOAT_EQ(Alpha(), 0);
    }
}

TEST_F(MenuLifecycleTest, HideBeforeTheFirstStartOnlySetsTheFlag) {
    auto& fresh = AddMenu("Fresh", world.CreateObject("Other"));
    fresh.Hide(0);
    EXPECT_TRUE(BaseMenu::_changingState);
    Run(1.5);
    EXPECT_TRUE(fresh.GetObject().IsActive());
    EXPECT_FALSE(Saw("hidden Fresh"));
}

TEST_F(MenuLifecycleTest, FlagClearsOnlyWhenTheLastBlockEnds) {
    auto& other = AddMenu("Other", world.CreateObject("Canvas2"));
    menu.Show(0);
    menu.UserInputBlocker(0.2f, false);
    other.UserInputBlocker(0.5f, false);
    // At 0.3 s the 0.2 s block is over, but the other screen's 0.5 s block holds the shared flag.
    Run(0.3);
    EXPECT_TRUE(BaseMenu::_changingState);
    Run(0.3);
    EXPECT_FALSE(BaseMenu::_changingState);
    EXPECT_TRUE(BaseMenu::AnimatingMenus.empty());
}

// A screen switched off or destroyed during its block used to stay listed forever,
// keeping every screen's input blocked.
TEST_F(MenuLifecycleTest, ScreenLeavingMidBlockReleasesTheInput) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        auto& doomed = AddMenu("Doomed", world.CreateObject("Holder"));
        doomed.UserInputBlocker(1, false);
        Run(0.2);
        if (destroy)
            world.Destroy(doomed.GetObject());
        else
            doomed.GetObject().SetActive(false);
        // One frame has to be enough: about 0.22 s have passed, so the block of 1 s cannot have
        // run out by itself.
        Frame();
        EXPECT_FALSE(BaseMenu::_changingState);
        EXPECT_TRUE(BaseMenu::AnimatingMenus.empty());
    }
}

// Reopening a window soon after closing it (pause, continue, pause) used to let the
// old hide's fade and deactivation finish the new show off.
TEST_F(MenuLifecycleTest, ShowCancelsAPendingHide) {
    // Reopening after 0.2 s comes before the hide's fade begins; after 0.6 s the fade is under way
    // but the deactivation at one second is still to come.
    for (double reopenAfter : {0.2, 0.6}) {
        SCOPED_TRACE(reopenAfter);
        RecordingMenu::journal.clear();
        menu.Show(0);
        Run(0.5);
        menu.Hide(0.3f);
        Run(reopenAfter);
        menu.Show(0);
        // Runs well past the time at which the old hide would have deactivated the screen.
        Run(2);
        EXPECT_TRUE(Active());
        EXPECT_FLOAT_EQ(Alpha(), 1);
        EXPECT_FALSE(Saw("hidden Window"));
        EXPECT_FALSE(BaseMenu::_changingState);
    }
}

/// A window whose animator has an in clip of 0.5 s and an out clip of 0.8 s.
class AnimatedMenuTest : public MenuLifecycleTest {
protected:
    AnimatedMenuTest() {
        MotionAssets::UseFolder(assets);
        WriteFile(folder / "animations" / "in.clip.xml", "<clip length=\"0.5\"/>");
        WriteFile(folder / "animations" / "out.clip.xml", "<clip length=\"0.8\"/>");
        // Show and Hide play the states "WindowIn" and "WindowOut", so the graph must use these
        // names. The default state has no clip.
        WriteFile(folder / "animations" / "window.graph.xml",
                  "<animator><layer name=\"Base\" default=\"WindowHidden\">"
                  "<state name=\"WindowHidden\"/><state name=\"WindowIn\" clip=\"animations/in.clip.xml\"/>"
                  "<state name=\"WindowOut\" clip=\"animations/out.clip.xml\"/></layer></animator>");
        Animator* animator = menu.GetObject().AddComponent<Animator>();
        animator->SetGraphPath("animations/window.graph.xml");
        menu.windowAnimationController = Ref<Animator>(animator);
    }
    // The reader is static while the folder belongs to the fixture. This destructor runs before
    // the base class's members are destroyed, so the reader is dropped while the folder still
    // exists.
    ~AnimatedMenuTest() override { MotionAssets::SetReader({}); }
};

TEST_F(AnimatedMenuTest, ClipLengthsTimeTheBlocksAndTheDelayTimesTheHide) {
    menu.Show(0);
    EXPECT_EQ(menu.windowAnimationController->CurrentStateName(), "WindowIn");
    // The 0.5 s in clip sets the block: still held at 0.45 s, released by 0.55 s.
    Run(0.45);
    EXPECT_TRUE(BaseMenu::_changingState);
    Run(0.1);
    EXPECT_FALSE(BaseMenu::_changingState);
    menu.Hide(0);
    EXPECT_EQ(menu.windowAnimationController->CurrentStateName(), "WindowOut");
    // With no fade, the hide reports completion once its delay is over, by 0.4 s, while the 0.8 s
    // out clip keeps the object active. By 0.85 s it is inactive, sooner than the one second of a
    // screen without an animator.
    Run(0.4);
    EXPECT_TRUE(Saw("hidden Window"));
    EXPECT_TRUE(Active());
    Run(0.45);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(BaseMenu::_changingState);
    EXPECT_EQ(menu.windowAnimationController->CurrentStateName(), "WindowHidden");
}

}  // namespace
}  // namespace nk::testing
