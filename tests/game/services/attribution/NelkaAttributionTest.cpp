/*
 * Checks which lines game events leave on the attribution and game services clients. The fixture
 * gives the world two recording clients that write to one shared journal, starts the attribution
 * component with a frame and then empties the journal. A test raises static signals of the game's
 * classes, or calls a component directly, and compares the journal with the expected lines. The
 * comparison is exact in text and in order, so an extra, missing or misplaced line fails it, even
 * when the two lines come from different clients.
 */
#include "services/attribution/NelkaAttribution.h"

#include "actors/story/tutorial/TutorialActions.h"
#include "engine/app/NullPlatform.h"
#include "engine/widgets/Selectable.h"
#include "level/objectives/held/HeldObjectives.h"
#include "level/tutorial/Tutorial.h"
#include "level/upgrades/Upgradable.h"
#include "profile/AchievementManager.h"
#include "profile/rooms/AchievementRoom.h"
#include "profile/rooms/TrophyRoom.h"
#include "services/attribution/AttributionButton.h"
#include "services/gameservices/TMGameServicesManager.h"
#include "services/social/FacebookManager.h"
#include "ui/menus/ScreenLinks.h"

#include "game/level/LevelFixture.h"

#include <gmock/gmock.h>

namespace nk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A level with its profile at normal difficulty, the attribution component started on the null
/// platform's recording client, and the level's story events raised by hand.
class NelkaAttributionTest : public testing::LevelFixture {
protected:
    // The clients are registered before the component is added and the frame is run, so they are
    // in place when it starts. The journal is cleared last, so whatever starting up wrote does not
    // count in a test.
    NelkaAttributionTest() {
        world.SetService<AttributionClient>(&attribution);
        world.SetService<GameServicesClient>(&gameServices);
        level->SetEnabled(false);  // its story events are raised by the tests
        // This name is what the expected lines show as episode=2 level=13; changing it changes the
        // expected text of most tests here.
        level->SetLevelName("2_3");
        world.CreateObject("Attribution").AddComponent<NelkaAttribution>();
        Frame();
        journal.Clear();
    }

    // Declared before the two recorders because both take a reference to it, and members are
    // constructed in the order of their declaration.
    ServiceJournal journal;
    RecordingAttribution attribution{journal};
    RecordingGameServices gameServices{journal};
};

// Five signals give three lines. The intro's end adds nothing after its skip, and a gameplay
// timeline is no story scene. The outro's end and its skip are each raised by hand here, so both
// report, one with skipped=False and one with skipped=True.
TEST_F(NelkaAttributionTest, StoryScenesAreReportedOnceEachAndNeverForChallenges) {
    level->currentTimelineType = TimelineType::Intro;
    level->SkipCutscene();  // as the skip button does: raises OnIntroSkip
    TMLevel::OnTimelimeEnd.Raise(TimelineType::Intro);
    TMLevel::OnTimelimeEnd.Raise(TimelineType::Outro);
    TMLevel::OnOutroSkip.Raise();
    TMLevel::OnTimelimeEnd.Raise(TimelineType::Gameplay);
    EXPECT_THAT(
        journal.Lines(),
        ElementsAre("attribution event story_finished episode=2 level=13 position=before skipped=True",
                    "attribution event story_finished episode=2 level=13 position=after skipped=False",
                    "attribution event story_finished episode=2 level=13 position=after skipped=True"));
    journal.Clear();
    // The same kinds of signal as above, now with the challenge flag set on the running level: the
    // flag is read when an event arrives, not when the component starts.
    level->isChallenge = true;
    TMLevel::OnIntroSkip.Raise();
    TMLevel::OnTimelimeEnd.Raise(TimelineType::Outro);
    TMLevel::OnOutroSkip.Raise();
    EXPECT_THAT(journal.Lines(), IsEmpty());
}

// Runs one level through five results. With star limits of 1000, 2000 and 3000, a score of 2500
// passes two, so a regular level reports two stars and is won even with the side objective missed.
// In a challenge the same score reports one star, and won turns true only once the side objective
// is completed too.
TEST_F(NelkaAttributionTest, ALevelsResultIsReportedByItsKind) {
    LevelInfoData info;
    info.score0 = "1000", info.score1 = "2000", info.score2 = "3000";
    level->SetLevelInfo(info);
    // The level holds the objective as a plain component reference, so the typed pointer is kept
    // to flip its completed flag from case to case.
    auto* objective = level->GetObject().AddComponent<SideObjectivePointsByMood>();
    level->sideObjective = Ref<Component>(objective);
    // Stars only ever rise in a play, so the cases go up in score.
    struct Case {
        bool challenge;
        int score;
        bool side;
        const char* expected;
    } cases[] = {
        {false, 0, true,
         "level_type=regular mouse_found=false level=13 difficulty=Normal episode=2 "
         "event_achieved=True stars_achieved=0 won=false"},
        {true, 0, true,
         "level_type=challenge mouse_found=false level=13 difficulty=Normal episode=2 "
         "event_achieved=True stars_achieved=0 won=false"},
        {true, 2500, false,
         "level_type=challenge mouse_found=false level=13 difficulty=Normal episode=2 "
         "event_achieved=False stars_achieved=1 won=false"},
        {true, 2500, true,
         "level_type=challenge mouse_found=false level=13 difficulty=Normal episode=2 "
         "event_achieved=True stars_achieved=1 won=true"},
        {false, 2500, false,
         "level_type=regular mouse_found=false level=13 difficulty=Normal episode=2 "
         "event_achieved=False stars_achieved=2 won=true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The level and its component live through all the cases, so the journal is emptied each
        // time to leave just the line of the current one.
        journal.Clear();
        level->isChallenge = c.challenge;
        level->SetScore(c.score);
        objective->sideObjectiveInfo.sideObjectiveCompleted = c.side;
        TMLevel::OnGameplayEnd.Raise();
        EXPECT_THAT(journal.Lines(), ElementsAre("attribution event level_played score=" +
                                                 std::to_string(c.score) + " " + c.expected));
    }
}

// Neither a bad value nor a failing client may throw out of the signal into the game. Difficulty 5
// is refused before the client is called, so the journal stays empty and the reason goes to the
// log.
TEST_F(NelkaAttributionTest, AWrongDifficultyOrAFailingClientDropsTheEventAndPlayGoesOn) {
    profile->difficulty = 5;
    EXPECT_NO_THROW(TMLevel::OnGameplayStart.Raise());
    EXPECT_THAT(journal.Lines(), IsEmpty());
    EXPECT_THAT(log.lines,
                ::testing::Contains(::testing::HasSubstr("level_started not sent: wrong difficulty")));
    profile->difficulty = 2;
    // The failing recorder still writes its line, so the journal shows that the call was made with
    // difficulty 2 named Hard, while the raise itself ends without an exception.
    attribution.SetFailing(true);
    EXPECT_NO_THROW(TMLevel::OnGameplayStart.Raise());
    EXPECT_THAT(
        journal.Lines(),
        ElementsAre("attribution event level_started difficulty=Hard level=13 level_type=regular episode=2"));
}

// Eleven signals give ten lines, since the empty player name is not reported. Finishing and
// skipping the tutorial share one event name and differ in the skipped value. The tutorial lines
// carry episode=1 level=1 although the level is 2_3, whereas the shop line takes its episode from
// the level. The casing of the flags is part of the text: skipped=false here, but skipped=False
// for story scenes.
TEST_F(NelkaAttributionTest, EachGameEventBecomesItsOwnAttributionEvent) {
    AchievementData definition;
    PlayerProfileMenuLinks::OnPlayerNameSelectEv.Raise("Ann");
    PlayerProfileMenuLinks::OnPlayerNameSelectEv.Raise("");  // the last profile deleted
    CreditsMenuLinks::Finished.Raise();
    Tutorial::OnTutorialStart.Raise();
    Tutorial::OnTutorialFinish.Raise();
    ActionTutorialStart::OnTutorialSkip.Raise();
    AchievementManager::OnAchiUnlockedEv.Raise("achi_over_500", definition);
    AchievementInfoFrame::OnAchievementCheck.Raise("achi_over_500");
    Upgradable::OnUpgradeName.Raise("CoffeeUrnUpgradable");
    TrophyBuyFrame::OnBuy.Raise("trophy_camera");
    FacebookManager::LoggedIn.Raise();
    EXPECT_THAT(
        journal.Lines(),
        ElementsAre("attribution event player_name player_name=Ann", "attribution event credits_ended",
                    "attribution event tutorial_started episode=1 level=1",
                    "attribution event tutorial_finished episode=1 level=1 skipped=false",
                    "attribution event tutorial_finished episode=1 level=1 skipped=true",
                    "attribution event achievement_unlocked achievement_name=achi_over_500",
                    "attribution event achievement_read achievement_name=achi_over_500",
                    "attribution event shop_item_bought item_id=CoffeeUrnUpgradable episode=2",
                    "attribution event metagame_purchase item_name=trophy_camera",
                    "attribution event facebook_login"));
}

// The marked component goes by the state of the button on the same object. Two sends leave one
// line, because the second comes after the button was made non-interactable.
TEST_F(NelkaAttributionTest, AMarkedButtonSpeaksOnlyWhileItCanBePressed) {
    Object& object = world.CreateObject("Share");
    Button* button = object.AddComponent<Button>();
    auto* marked = object.AddComponent<AttributionButton>();
    marked->eventName = "share_pressed";
    marked->SendEvent();
    button->SetInteractable(false);
    marked->SendEvent();
    EXPECT_THAT(journal.Lines(), ElementsAre("attribution event share_pressed"));
}

// Follows the game services component from sign-in to its destruction, with the attribution
// component listening to the same unlock signal. For each unlock the attribution line comes first.
TEST_F(NelkaAttributionTest, GameServicesSignInOnceAndReportEachUnlockByItsPlatformId) {
    auto* services = world.CreateObject("GameServices").AddComponent<TMGameServicesManager>();
    // Two entries share the name achi_a; the expected progress line shows that the first one,
    // platform.a, is used.
    services->AchievementsList = {
        {"achi_a", "platform.a"}, {"achi_a", "platform.second"}, {"achi_b", "platform.b"}};
    std::string signedInAs;
    // Subscribed before the frame and the Init call, so a sign-in made by either is heard. The
    // lambda writes to a local variable by reference, which is why the static signal is cleared
    // before the test returns.
    TMGameServicesManager::LoggedIn.Subscribe(nullptr, [&](const std::string& id) { signedInAs = id; });
    Frame();
    // A frame has already run with the component in the world, yet the frame and this call
    // together leave one set of start-up lines and a single sign-in.
    services->Init();
    AchievementData definition;
    AchievementManager::OnAchiUnlockedEv.Raise("achi_a", definition);
    // A name that is not in the list is still passed on, and the journal shows it as (no id).
    AchievementManager::OnAchiUnlockedEv.Raise("achi_unknown", definition);
    world.Destroy(services->GetObject());
    Frame();
    // achi_b has a platform id, but the component was destroyed and a frame has passed, so only
    // the attribution line appears.
    AchievementManager::OnAchiUnlockedEv.Raise("achi_b", definition);
    TMGameServicesManager::LoggedIn.Clear();
    EXPECT_EQ(signedInAs, "local-player");
    EXPECT_THAT(
        journal.Lines(),
        ElementsAre("game services debug logging on", "game services activate", "game services sign in",
                    "attribution event achievement_unlocked achievement_name=achi_a",
                    "game services progress platform.a 100",
                    "attribution event achievement_unlocked achievement_name=achi_unknown",
                    "game services progress (no id) 100",
                    "attribution event achievement_unlocked achievement_name=achi_b"));
}

// Needs no level or world, as the function is static. 3 and -1 are the nearest values outside the
// accepted range of 0 to 2; the exception they raise is the kind of refusal that must not escape
// from an event.
TEST(NelkaAttributionDifficultyTest, NamesTheThreeDifficultiesAndRefusesOthers) {
    EXPECT_EQ(NelkaAttribution::DifficultyText(0), "Easy");
    EXPECT_EQ(NelkaAttribution::DifficultyText(1), "Normal");
    EXPECT_EQ(NelkaAttribution::DifficultyText(2), "Hard");
    EXPECT_THROW(NelkaAttribution::DifficultyText(3), std::invalid_argument);
    EXPECT_THROW(NelkaAttribution::DifficultyText(-1), std::invalid_argument);
}

}  // namespace
}  // namespace nk
