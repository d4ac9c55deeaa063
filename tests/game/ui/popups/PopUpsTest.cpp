/*
 * Exercises the pop-ups on small hand-made objects: single panels, the hub that owns them, and the
 * frame that queues achievements and products. AddPopUp puts a pop-up on its own object, with an
 * animator if wanted; a test then pops it and runs world time to see when it closes or moves on.
 * The waits run on game time, so a time scale of 0 holds them. The hub is driven by static events
 * of TMLevel, which need no level in the scene.
 */
#include "game/ui/MenuFixture.h"

#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorGraph.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "level/core/TMLevel.h"
#include "ui/popups/BasePopUp.h"
#include "ui/popups/PopUp.h"
#include "ui/popups/PopupFrame.h"
#include "ui/popups/RegisterPopups.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace nk::testing {
namespace {

/// An animator whose graph holds the named states, each without a clip.
std::shared_ptr<AnimatorGraph> GraphWith(std::initializer_list<const char*> states) {
    // One layer is enough, and states without clips can still be looked up by name.
    auto graph = std::make_shared<AnimatorGraph>();
    AnimatorLayer& layer = graph->AddLayer("Base");
    for (const char* state : states)
        layer.states.push_back({.name = state});
    return graph;
}

class PopUpsTest : public MenuFixture {
protected:
    PopUpsTest() { RegisterPopups(); }

    // Creates the object active and returns a reference to the component it now holds. Without an
    // animator the reference in the pop-up stays unset, which is a case of its own: such a pop-up
    // does not close by itself.
    template <typename T>
    T& AddPopUp(const std::string& name, bool withAnimator) {
        Object& object = world.CreateObject(name);
        T& popUp = *object.AddComponent<T>();
        if (withAnimator) {
            Animator* animator = object.AddComponent<Animator>();
            // The three states are the clips that the pop-ups of this test play. A pop-up with
            // another clip needs its name added here.
            animator->SetGraph(GraphWith({PopUp::kStarClip, PopUp::kDayEndClip, "AchiPopupPop"}));
            popUp.animator = Ref<Animator>(animator);
        }
        return popUp;
    }

    /// An achievement's picture in the data folder, which makes its id an achievement.
    void AddAchievementPicture(const std::string& id) {
        std::filesystem::create_directories(folder / "Prefabs/Achievements");
        // The content is no real picture, as the presence of the file decides. The temporary
        // stream closes at the end of the statement, so the file is complete before the test goes
        // on.
        std::ofstream(folder / "Prefabs/Achievements" / (id + ".png")) << "png";
    }
};

// Needs no fixture, since StarTextFor is static. One star takes the singular key, two and three
// the plural. In a challenge the second star is shown with a key of its own and the number 1.
TEST(PopUpStarText, ChoosesTheKeyAndTheNumberShown) {
    struct Case {
        int star;
        bool challenge;
        const char* key;
        int param;
    };
    const Case cases[] = {
        {1, false, "popUp_starReached", 1},
        {2, false, "popUp_starsReached", 2},
        {3, false, "popUp_starsReached", 3},
        {2, true, "popUp_challengeStarReached", 1},
    };
    for (const Case& c : cases) {
        const PopUp::StarText text = PopUp::StarTextFor(c.star, c.challenge);
        EXPECT_EQ(text.key, c.key) << "star " << c.star;
        EXPECT_EQ(text.param, c.param) << "star " << c.star;
    }
}

// The text pop-up fills in the count and closes two seconds of game time later, so a
// paused game keeps it up.
TEST_F(PopUpsTest, TextPopUpShowsTheCountForTwoSecondsOfGameTime) {
    TextPopUp& popUp = AddPopUp<TextPopUp>("Star", true);
    Object& label = world.CreateObject("Label", &popUp.GetObject());
    popUp._text = Ref<Text>(label.AddComponent<Text>());
    // Hidden first, so that the later check proves that Pop shows it.
    popUp.GetObject().SetActive(false);

    // The number replaces {0} in the text, which gives "2 stars!".
    popUp.Pop(PopUp::kStarClip, "{0} stars!", 2);
    EXPECT_EQ(popUp._text->GetText(), "2 stars!");
    EXPECT_TRUE(popUp.GetObject().IsActive());
    // Three seconds would be enough to close it, but at scale 0 none of them count.
    world.SetTimeScale(0);
    Run(3);
    EXPECT_TRUE(popUp.GetObject().IsActive());
    world.SetTimeScale(1);
    // 1.9 seconds are still short of two; the further 0.2 make 2.1 and close it.
    Run(1.9);
    EXPECT_TRUE(popUp.GetObject().IsActive());
    Run(0.2);
    EXPECT_FALSE(popUp.GetObject().IsActive());
}

TEST_F(PopUpsTest, PopUpWithoutAnimationStaysUntilHidden) {
    BasePopUp& popUp = AddPopUp<BasePopUp>("DayEnd", false);
    popUp.GetObject().SetActive(false);
    popUp.Pop(PopUp::kDayEndClip, "", 0);
    // Well past the two seconds after which a pop-up with an animator closes.
    Run(5);
    EXPECT_TRUE(popUp.GetObject().IsActive());
}

// The hub puts its panels away when it starts, and a skipped intro takes down the
// chapter card and the streamed card that are still up.
TEST_F(PopUpsTest, HubHidesPanelsAtStartAndCardsOnIntroSkip) {
    Object& hubObject = world.CreateObject("PopUps");
    PopUp& hub = *hubObject.AddComponent<PopUp>();
    // The panels are linked before the first frame, because the hub hides them when it starts.
    // They are created active, so the checks after Frame() show the hub's doing.
    hub._dayEndPopUp = Ref<BasePopUp>(&AddPopUp<BasePopUp>("DayEnd", true));
    hub._starReachedPopUp = Ref<TextPopUp>(&AddPopUp<TextPopUp>("Star", true));
    hub._chapterIntroPopUp = Ref<BasePopUp>(&AddPopUp<IntroPopUp>("Chapter", true));
    hub._streamingPopUp = Ref<StreamingPopUp>(&AddPopUp<StreamingPopUp>("Streamed", true));
    Frame();
    EXPECT_FALSE(hub._dayEndPopUp->GetObject().IsActiveSelf());
    EXPECT_FALSE(hub._starReachedPopUp->GetObject().IsActiveSelf());
    EXPECT_FALSE(hub._chapterIntroPopUp->GetObject().IsActiveSelf());

    // The start has hidden the chapter card, so it is shown again to give the skip something to
    // take down. The streamed card needs no such step: the start leaves it up, as the next check
    // confirms.
    hub._chapterIntroPopUp->GetObject().SetActive(true);
    EXPECT_TRUE(hub._streamingPopUp->GetObject().IsActiveSelf());
    TMLevel::OnIntroSkip.Raise();
    EXPECT_FALSE(hub._chapterIntroPopUp->GetObject().IsActiveSelf());
    EXPECT_FALSE(hub._streamingPopUp->GetObject().IsActiveSelf());

    // The day's end shows its panel through the level's event.
    TMLevel::OnDayEnd.Raise();
    EXPECT_TRUE(hub._dayEndPopUp->GetObject().IsActiveSelf());
}

TEST_F(PopUpsTest, StreamedCardIsReadFromTheCulturesFolder) {
    // PATH is static and is set here so that the expected address does not depend on its default.
    StreamingPopUp::PATH = "Sprites/Objects/";
    // The culture goes between the folder and the file name: "i18n/Poster" with "de-DE" becomes
    // "i18n/de-DE/Poster" behind the path.
    EXPECT_EQ(StreamingPopUp::PictureAddress("i18n/Poster", "de-DE"), "Sprites/Objects/i18n/de-DE/Poster");
}

// Ids that arrive together follow one another a frame interval apart, and the frame
// is free again one interval after the last.
TEST_F(PopUpsTest, FrameQueuesIdsAndTellsAchievementsFromProducts) {
    // The first and third ids get a picture and "coffee" gets none, so it is treated as a product
    // and shows the product title.
    AddAchievementPicture("achi_first");
    AddAchievementPicture("achi_third");
    PopupFrame& frame = AddPopUp<PopupFrame>("PopupFrame", true);
    Object& titleObject = world.CreateObject("Title", &frame.GetObject());
    frame.title = Ref<Text>(titleObject.AddComponent<Text>());
    Object& iconObject = world.CreateObject("Icon", &frame.GetObject());
    frame.icon = Ref<UiImage>(iconObject.AddComponent<UiImage>());
    frame._imageScale = 0.8f;
    // Lets the frame start before the static Pop is used, which has to find it without a
    // reference.
    Frame();

    PopupFrame::Pop("achi_first");
    PopupFrame::Pop("coffee");
    PopupFrame::Pop("achi_third");
    // At 3.6 seconds an interval, the ids appear at 0, 3.6 and 7.2, and the frame is free at 10.8.
    const double interval = frame.Interval();
    ASSERT_NEAR(interval, 3.6, 1e-6);
    struct Step {
        double until;
        const char* title;
        bool busy;
    };
    // Each check sits 0.1 seconds beside a change: 3.5, 3.7, 7.3, 10.7 and 10.9. The last title
    // stays in place after the frame is free; what changes is the busy flag.
    const Step steps[] = {
        {interval - 0.1, "!achi_first_title", true},      {interval + 0.1, "!popUp_newProduct", true},
        {2 * interval + 0.1, "!achi_third_title", true},  {3 * interval - 0.1, "!achi_third_title", true},
        {3 * interval + 0.1, "!achi_third_title", false},
    };
    double now = 0;
    for (const Step& step : steps) {
        // The steps hold times since the start, while Run takes a duration, so the time already
        // run is subtracted.
        Run(step.until - now);
        now = step.until;
        EXPECT_EQ(frame.title->GetText(), step.title) << "at " << now;
        EXPECT_EQ(frame.isBusy, step.busy) << "at " << now;
    }
    EXPECT_TRUE(frame.popupQueue.empty());
}

TEST_F(PopUpsTest, ProductIconTakesTheProductScale) {
    PopupFrame& frame = AddPopUp<PopupFrame>("PopupFrame", false);
    Object& iconObject = world.CreateObject("Icon", &frame.GetObject());
    frame.icon = Ref<UiImage>(iconObject.AddComponent<UiImage>());
    frame._imageScale = 0.8f;
    frame._achievementScale = 1.2f;
    AddAchievementPicture("achi_first");
    // ShowOnce displays the id directly, so both scales can be checked without waiting for the
    // queue. "donut" has no picture and takes 0.8, the achievement takes 1.2.
    frame.ShowOnce("donut");
    EXPECT_FLOAT_EQ(iconObject.LocalScale().x, 0.8f);
    frame.ShowOnce("achi_first");
    EXPECT_FLOAT_EQ(iconObject.LocalScale().x, 1.2f);
}

// A paused game holds the queue: the frame's timers run on game time.
TEST_F(PopUpsTest, PausedGameHoldsTheFrameQueue) {
    PopupFrame& frame = AddPopUp<PopupFrame>("PopupFrame", false);
    Frame();
    frame.Show("coffee");
    // "coffee" is shown at once and leaves the queue, so "tea" is the one entry still waiting.
    frame.Show("tea");
    world.SetTimeScale(0);
    // Ten seconds would cover more than two intervals if the pause did not hold the timer.
    Run(10);
    EXPECT_EQ(frame.popupQueue.size(), 1u);
    world.SetTimeScale(1);
    // One interval of running time is enough to bring up the waiting id and empty the queue.
    Run(frame.Interval() + 0.1);
    EXPECT_TRUE(frame.popupQueue.empty());
}

}  // namespace
}  // namespace nk::testing
