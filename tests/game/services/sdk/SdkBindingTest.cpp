/*
 * Calls the SDK wrappers directly, without a world or manager, and compares what arrives in the
 * fake library's journal. Calls go from a wrapper through the native binding into the library,
 * while global ids, log lines and closed promotions come back through stored listeners. The chosen
 * library file is shared state, so each test first creates the object that points the binding at
 * the library it needs.
 */
#include "services/sdk/AppEvent.h"
#include "services/sdk/AppEventTracker.h"
#include "services/sdk/NativeLibrary.h"
#include "services/sdk/OrvantaSdk.h"
#include "services/sdk/Promotion.h"

#include "game/services/sdk/FakeSdk.h"

#include <gmock/gmock.h>

namespace nk {
namespace {

using namespace ovsdk;
using ::testing::ElementsAre;
using testing::FakeSdk;
using ::testing::HasSubstr;

TEST(SdkBindingTest, EventsReachTheLibraryWithTheirParametersInOrder) {
    FakeSdk sdk;
    // A level is written as its two numbers and a type suffix, so this one appears as 3_7_story.
    const Level story(3, 7, LevelType::kLevelStory);
    AppEventTracker::trackEvent(AppEvent::LevelCompleted(story, 3, true));
    AppEventTracker::trackEvent(AppEvent::LevelFailed(Level(4, 11, LevelType::kLevelChallenge)));
    // Values outside the enums are cast on purpose here and below. Moment 5 becomes errorMoment,
    // difficulty 7 becomes errorDifficulty, and level type 9 gives an empty suffix, which leaves
    // the trailing underscore in "0_0_". None of them stops the event from being sent.
    AppEventTracker::trackEvent(AppEvent::CinematicsStarted(story, LevelMoment(5)));
    AppEventTracker::trackEvent(AppEvent::DifficultyChanged(LevelDifficulty(1)));
    AppEventTracker::trackEvent(AppEvent::DifficultyChanged(LevelDifficulty(7)));
    AppEventTracker::trackEvent(AppEvent::StorySkipped(Level(0, 0, LevelType(9))));
    AppEventTracker::trackEvent("appClose");
    EXPECT_THAT(sdk.Journal(), ElementsAre("sdk event levelCompleted level=3_7_story stars=3 mouse=true",
                                           "sdk event levelFailed level=4_11_challenge",
                                           "sdk event cinematicsStarted where=3_7_story when=errorMoment",
                                           "sdk event difficultyChanged difficulty=medium",
                                           "sdk event difficultyChanged difficulty=errorDifficulty",
                                           "sdk event storySkipped where=0_0_", "sdk event appClose"));
}

TEST(SdkBindingTest, APromotionMomentCrossesAsItsRecordAndItsCallbackRunsOnce) {
    FakeSdk sdk;
    EXPECT_TRUE(Promotion::enforce(PromotionEvent::MainMenu()));
    EXPECT_TRUE(sdk.ClosePromotion());  // with no callback stored nothing runs
    int closed = 0;
    // A code other than the default shows that it crosses into the library: the first journal line
    // has error=-1, the second error=12.
    int32_t errorCode = 12;
    // The answer set here is what enforce returns. Even with false the callback is stored, and it
    // runs when the promotion closes.
    sdk.SetPromotionAnswer(false);
    EXPECT_FALSE(Promotion::enforce(
        PromotionEvent::LevelEndLost(Level(50, 50, LevelType::kLevelBonus)), [&] { ++closed; }, errorCode));
    EXPECT_TRUE(sdk.ClosePromotion());
    // The first close used up the open promotion, so a second finds nothing to close and the count
    // stays at 1.
    EXPECT_FALSE(sdk.ClosePromotion());
    EXPECT_EQ(closed, 1);
    EXPECT_THAT(sdk.Journal(), ElementsAre("sdk promotion type=4 status=2 level=0_0 kind=3 error=-1",
                                           "sdk promotion type=3 status=1 level=50_50 kind=1 error=12"));
}

TEST(SdkBindingTest, StartingRegistersTheListenersAndTheLibraryReachesThem) {
    FakeSdk sdk;
    std::string globalId;
    // One call registers the id listener and starts both the tracker and the promotion module,
    // which makes up the first three journal lines.
    OrvantaSdk::sdkInitialize([&](const std::string& id) { globalId = id; });
    // The listener's answer is handed back to the library. Below, level 4 with tag "net" gives
    // true, level 5 is the debug level and gives false, and the tag "quiet" gives false at level
    // 4.
    OrvantaSdk::setLogLevel(LogLevel::kLogLevelAll,
                            [](LogLevel level, const std::string& tag, const std::string&) {
                                return level != LogLevel::kLogLevelDebug && tag != "quiet";
                            });
    OrvantaSdk::enableDebugMode();
    EXPECT_THAT(sdk.Journal(), ElementsAre("sdk global-id listener", "sdk tracker initialize",
                                           "sdk promotion initialize", "sdk log level 6", "sdk debug mode"));
    // The id listener runs only when the library announces an id, so globalId is still empty up to
    // this point.
    sdk.AnnounceGlobalId("player-42");
    EXPECT_EQ(globalId, "player-42");
    EXPECT_TRUE(sdk.Log(4, "net", "hello"));
    EXPECT_FALSE(sdk.Log(5, "net", "hello"));
    EXPECT_FALSE(sdk.Log(4, "quiet", "hello"));
    // A listener that throws must not unwind into the library.
    OrvantaSdk::setLogLevel(LogLevel::kLogLevelError,
                            [](LogLevel, const std::string&, const std::string&) -> bool {
                                throw std::runtime_error("listener broke");
                            });
    // This call reaches the listener that throws. The exception is caught on the way back and the
    // library gets true, as if the listener had agreed.
    EXPECT_TRUE(sdk.Log(2, "net", "hello"));
    EXPECT_EQ(OrvantaSdk::toHumanReadable(-3), "error -3");
    EXPECT_EQ(OrvantaSdk::GetVersionString(), "3.6.2");
    EXPECT_EQ(OrvantaSdk::GetVersionVerboseString(), "Orvanta SDK v3.6.2 (build 5)");
}

TEST(SdkBindingTest, AMissingLibraryOrEntryRaisesAndAModuleThatFailedStaysDown) {
    {
        // The block ends before the partial library is selected, so the two setups cannot overlap.
        testing::MissingSdk missing;
        EXPECT_FALSE(NativeLibrary::IsPresent());
        try {
            AppEventTracker::trackEvent("appClose");
            ADD_FAILURE() << "no error";
        } catch (const NotSupportedError& error) {
            // The first failure names the entry point that could not be found.
            EXPECT_STREQ(error.what(), "Unable to find method for p/invoke: 'AppEventTracker_Functions'");
        }
        // A repeated call meets a module that has already failed. Its error says that the tracker
        // could not start and still contains the missing entry from the first failure, so the
        // cause is not lost.
        try {
            AppEventTracker::trackEvent("appClose");
            ADD_FAILURE() << "no error";
        } catch (const NotSupportedError& error) {
            EXPECT_THAT(error.what(), HasSubstr("event tracker could not start"));
            EXPECT_THAT(error.what(), HasSubstr("'AppEventTracker_Functions'"));
        }
        EXPECT_THROW(OrvantaSdk::enableDebugMode(), NotSupportedError);
    }
    // A library without the promotion module: events go, moments raise.
    FakeSdk partial(FakeSdk::kWithoutPromotion);
    // The tracker failed under the missing library yet works here, so choosing another file must
    // let a failed module start afresh.
    AppEventTracker::trackEvent("appClose");
    EXPECT_THROW(Promotion::enforce(PromotionEvent::MapScene()), NotSupportedError);
    // The second call shows that the promotion module keeps raising and is not taken for started
    // after one failure.
    EXPECT_THROW(Promotion::enforce(PromotionEvent::MapScene()), NotSupportedError);
    EXPECT_THAT(partial.Journal(), ElementsAre("sdk event appClose"));
}

}  // namespace
}  // namespace nk
