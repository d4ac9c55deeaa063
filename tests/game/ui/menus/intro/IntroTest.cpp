/*
 * Plays the splash and intro screens over simulated time and checks fades, end events, skipping
 * and the story's steps. The fixture counts the two end events through static links and loads the
 * intro from inline scene text. Leaving the splash goes to the intro or straight to the level
 * menu, depending on the selected profile. A test that loads the intro more than once unloads its
 * scene before the next round, since objects are looked up by path.
 */
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneFile.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/ui/menus/dialogs/DialogsFixture.h"
#include "ui/menus/intro/Intro.h"
#include "ui/menus/intro/IntroEvents.h"
#include "ui/menus/intro/RegisterIntro.h"
#include "ui/menus/intro/Splash.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nk {
namespace {

/// The menu fixture with keys, inline scenes, and the splash and intro screens.
class IntroFixture : public testing::DialogsFixture {
protected:
    IntroFixture() {
        RegisterIntro();
        // These flags are static and keep their values from one test to the next, so each fixture
        // puts them back to a known start.
        IntroLinks::WasIntroWatched = false;
        IntroLinks::overlayAtStart = true;
        listener = &world.CreateObject("Listener");
        IntroLinks::OnIntroEndEvent.Subscribe(listener, [this] { ++introEnds; });
        SplashLinks::OnSplashEnd.Subscribe(listener, [this] { ++splashEnds; });
        // The menu manager starts first, as in the game, so it leaves later screens alone.
        Frame();
    }

    /// The intro screen with a skip button whose parts start switched off, and a story
    /// object carrying the animation's steps.
    Intro& AddIntro() {
        Load("Intro", R"(<scene>
  <object name="Intro">
    <MenuSceneLinker menus="#intro"/>
    <object name="Intro" id="intro">
      <RectTransform/>
      <CanvasGroup/>
      <Intro skipBtn="#skip"/>
      <object name="Skip" id="skip">
        <RectTransform/>
        <Image enabled="false"/>
        <Button enabled="false"/>
        <object name="Label"><RectTransform/><Text enabled="false"/></object>
      </object>
      <object name="Story"><RectTransform/><IntroEvents introText="#caption"/></object>
      <object name="Caption" id="caption"><RectTransform/><Text/></object>
    </object>
  </object>
</scene>)");
        // The root object and the screen below it are both named "Intro", hence the doubled path.
        Object* object = world.FindByPath("Intro/Intro");
        // The cached pointers belong to the scene just loaded. They are good until that scene is
        // unloaded, and the next AddIntro() fills them again.
        group = object->GetComponent<CanvasGroup>();
        skip = object->FindChild("Skip");
        story = object->FindChild("Story")->GetComponent<IntroEvents>();
        return *object->GetComponent<Intro>();
    }

    // The button, its image and its label text start disabled in the scene. All three must be
    // enabled for the skip button to count as live.
    bool SkipButtonLive() const {
        return skip->GetComponent<Button>()->IsEnabled() && skip->GetComponent<UiImage>()->IsEnabled() &&
               skip->FindChild("Label")->GetComponent<Text>()->IsEnabled();
    }

    Object* listener = nullptr;
    CanvasGroup* group = nullptr;
    Object* skip = nullptr;
    IntroEvents* story = nullptr;
    int introEnds = 0;
    int splashEnds = 0;
};

TEST_F(IntroFixture, SplashFadesInHoldsAndFadesOutThenEndsOnce) {
    Object& object = AddMenu<Splash>("Splash", *menus).GetObject();
    auto* image = object.AddComponent<UiImage>();
    // Starts the group transparent, so the check for 1 at the end shows that the splash itself
    // raised it. The fades are read from the image's colour, not from this alpha.
    object.GetComponent<CanvasGroup>()->alpha = 0;
    struct Moment {
        // Measured from the start of the test, while Wait() takes a span. The second row therefore
        // waits 2.2 - 1.0 = 1.2.
        double at;
        // Equal bounds ask for an exact alpha, as in the held rows. The wide 0.05 to 0.95 range
        // proves a fade is under way without fixing its curve.
        float minAlpha, maxAlpha;
        int ends;
    };
    const Moment moments[] = {
        {1.0, 0.05f, 0.95f, 0},                          // fading in
        {2.2, 1, 1, 0},                                  // held
        {3.9, 1, 1, 0},         {5.0, 0.05f, 0.95f, 0},  // fading out
        {6.2, 0, 0, 1},                                  // gone, and the end raised
        {12.0, 0, 0, 1},                                 // and never again
    };
    double now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        Wait(m.at - now);
        now = m.at;
        EXPECT_GE(image->GetColor().a, m.minAlpha);
        EXPECT_LE(image->GetColor().a, m.maxAlpha);
        EXPECT_EQ(splashEnds, m.ends);
    }
    EXPECT_FLOAT_EQ(object.GetComponent<CanvasGroup>()->alpha, 1);
}

TEST_F(IntroFixture, SplashEndSkipsTheIntroOnlyForAProfileThatWatchedIt) {
    testing::InstallGameFactory();
    machine->EditGraph().AddTransition("Boot", "OnComplete", "Splash");
    machine->EditGraph().AddTransition("Splash", "OnComplete", "Intro");
    machine->EditGraph().AddTransition("Splash", "OnSkip", "LevelMenu");
    for (const char* name : {"Splash", "Intro", "LevelMenu"})
        AddListedMenu(name, *menus);
    struct Case {
        const char* profile;  // none when null
        bool watched;
        // The row without a profile has to come first, because the later rows create and select
        // one that stays selected.
        const char* state;
    } cases[] = {{nullptr, false, "Intro"}, {"Anna", false, "Intro"}, {"Ben", true, "LevelMenu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.profile) {
            PlayerProfile::Instance()->CreateProfile(c.profile);
            PlayerProfile::Instance()->SelectProfile(c.profile);
            // Written after the selection, because Data() is used here as the data of the selected
            // profile.
            PlayerProfile::Data()->introWatched = c.watched;
        }
        machine->Reset();
        machine->SendEvent("OnComplete");
        ASSERT_EQ(machine->ActiveStateName(), "Splash");
        // Called directly, so the routing is tested without waiting out the splash's own timing.
        Splash::OnSplashEnded(*manager);
        EXPECT_EQ(machine->ActiveStateName(), c.state);
    }
}

TEST_F(IntroFixture, ASkipEndsTheIntroOnceWhetherItCameDuringOrAfterTheFadeIn) {
    struct Case {
        const char* name;
        double at;
        std::function<void()> skip;
        // An Escape at 1.0 is held back until the fade-in is over, about 1.0 later. Once the
        // fade-in is done, the hide follows within a step.
        double hideStartsAfter;  // seconds from the skip to the start of the hide
        bool endedByStory;
    };
    const Case cases[] = {
        {"Escape during the fade-in", 1.0, [this] { Press(Key::Escape); }, 1.0, false},
        {"Escape after the fade-in", 3.0, [this] { Press(Key::Escape); }, kStep, true},
        {"the story's end, then Escape", 3.0,
         [this] {
             story->OnIntroEnd();
             Press(Key::Escape);
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Intro& intro = AddIntro();
        // The previous case left this flag true, which would make the check below pass without the
        // skip doing anything.
        IntroLinks::WasIntroWatched = false;
        introEnds = 0;
        Wait(c.at);
        c.skip();
        // Counted from the start of the hide, the three waits end at 0.2, 0.85 and 1.45: still
        // opaque, partly faded, and finished with the end raised.
        Wait(c.hideStartsAfter + 0.2);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        Wait(0.65);
        EXPECT_GT(group->alpha, 0);
        EXPECT_LT(group->alpha, 1);
        EXPECT_EQ(introEnds, 0);
        Wait(0.6);
        EXPECT_EQ(introEnds, 1);
        EXPECT_TRUE(IntroLinks::WasIntroWatched);
        EXPECT_FALSE(BaseMenu::_changingState);
        // A skip during the fade-in raises the end event yet leaves HasEnded() false, so the two
        // are not the same signal. The other two cases make it true.
        EXPECT_EQ(intro.HasEnded(), c.endedByStory);
        // The animation's own end, later, changes nothing.
        intro.OnIntroEnd();
        Wait(3);
        EXPECT_EQ(introEnds, 1);
        // Removes this round's screen so that the next lookup of "Intro/Intro" finds the newly
        // loaded one.
        world.UnloadScene(*world.FindScene("Intro"));
    }
}

TEST_F(IntroFixture, TheSkipButtonWaitsSixSecondsOfGameTimeEvenWhenShownAtOnce) {
    for (bool fadeIn : {true, false}) {
        SCOPED_TRACE(fadeIn);
        // Set before the screen is loaded, so that it applies from the screen's first step.
        IntroLinks::overlayAtStart = fadeIn;
        Intro& intro = AddIntro();
        Step();
        // Compares two booleans: after one step the alpha is 1 without a fade-in and something
        // else with one.
        EXPECT_EQ(group->alpha == 1, !fadeIn);
        // The two waits bracket the six seconds: 5.8 is still too early and 5.8 + 0.3 = 6.1 is
        // past it.
        Wait(5.8);
        EXPECT_FALSE(intro.SkipEnabled());
        EXPECT_FALSE(SkipButtonLive());
        Wait(0.3);
        EXPECT_TRUE(intro.SkipEnabled());
        EXPECT_TRUE(SkipButtonLive());
        world.UnloadScene(*world.FindScene("Intro"));
    }
}

TEST_F(IntroFixture, StoryStepsChangeTheCaptionAndCopyPatterns) {
    Intro& intro = AddIntro();
    Step();
    story->ChangeText("intro_missing_key");
    Text* caption = world.FindByPath("Intro/Intro/Caption")->GetComponent<Text>();
    // A key that has no text shows as the key itself behind an exclamation mark.
    EXPECT_EQ(caption->GetText(), "!intro_missing_key");
    Object& pattern = world.CreateObject("Puff", &intro.GetObject());
    // The pattern is switched off to show that the copy is activated on its own while the pattern
    // stays as it was.
    pattern.SetActive(false);
    story->PlayAnimation(&pattern);
    // Stops the test here if no copy was made, since the next line reads element 0.
    ASSERT_EQ(intro.animators.size(), 1u);
    EXPECT_TRUE(intro.animators[0]->IsActive());
    EXPECT_FALSE(pattern.IsActive());
}

}  // namespace
}  // namespace nk
