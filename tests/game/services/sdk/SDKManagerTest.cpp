/*
 * Raises play, achievement and menu events by hand and reads from the fake library's journal what
 * the SDK manager sends on. The library has to be chosen before the manager starts, because
 * starting already makes calls into it. After that the manager turns each event into a tracked
 * event, a promotion moment or both. The last test runs the same events with no library to load.
 */
#include "services/sdk/SDKManager.h"

#include "profile/AchievementManager.h"
#include "ui/menus/ScreenLinks.h"

#include "game/level/LevelFixture.h"
#include "game/services/sdk/FakeSdk.h"

#include <gmock/gmock.h>

namespace nk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A level whose play events are raised by hand, heard by the SDK manager.
class SDKManagerTest : public testing::LevelFixture {
protected:
    SDKManagerTest() {
        level->SetEnabled(false);
        LevelInfoData info;
        // These thresholds decide the stars: a score of 2500 reaches 1000 and 2000 but not 3000,
        // so the first test expects stars=2.
        info.score0 = "1000", info.score1 = "2000", info.score2 = "3000";
        level->SetLevelInfo(info);
    }
    // The frame after adding the component lets its start step run, so the manager is listening
    // before a test raises anything.
    void StartManager() {
        world.CreateObject("SDK").AddComponent<sdk::SDKManager>();
        Frame();
    }
    // The order here is the order the journal is compared in, so moving a line means changing the
    // expected list too.
    void RaiseEverything() {
        TMLevel::OnGameplayStart.Raise();
        TMLevel::OnGameplayEnd.Raise();
        AchievementData definition;
        AchievementManager::OnAchiUnlockedEv.Raise("achi_serve_customer", definition);
        AchievementManager::OnAchiUnlockedEv.Raise("achi_cash_three", definition);
        CreditsMenuLinks::Finished.Raise();
        LevelMenuLinks::OnMainMenuEnter.Raise();
        LevelMenuLinks::OnLevelMenuEnter.Raise();
    }
};

TEST_F(SDKManagerTest, SendsTheLevelsEventsAndTheMomentsInOrder) {
    testing::FakeSdk sdk;
    StartManager();
    // Name, mouse and score are set after the manager has started, so they must be read when an
    // event is raised and not kept from startup.
    level->SetLevelName("1_4");
    level->isMouseCollected = true;
    level->SetScore(2500);
    RaiseEverything();
    // The first four lines come from startup. The end of play gives two lines, the tracked event
    // and then the promotion, and only the tracked event adds the level type to the name. Menu and
    // credits moments belong to no level and carry 0_0.
    EXPECT_THAT(sdk.Journal(),
                ElementsAre("sdk global-id listener", "sdk tracker initialize", "sdk promotion initialize",
                            "sdk log level 6", "sdk event levelStart level=1_4_story",
                            "sdk event levelCompleted level=1_4_story stars=2 mouse=true",
                            "sdk promotion type=3 status=0 level=1_4 kind=0 error=-1",
                            "sdk event achievementUnlocked id=achi_serve_customer",
                            "sdk event achievementUnlocked id=achi_cash_three",
                            "sdk promotion type=1 status=2 level=0_0 kind=3 error=-1",
                            "sdk promotion type=4 status=2 level=0_0 kind=3 error=-1",
                            "sdk promotion type=5 status=2 level=0_0 kind=3 error=-1"));
}

TEST_F(SDKManagerTest, AChallengeWithoutAStarIsAFailureWithALostMoment) {
    testing::FakeSdk sdk;
    StartManager();
    level->SetLevelName("4_11");
    level->isChallenge = true;
    // Drops the startup lines, so that the journal holds only what the end of play causes.
    sdk.Clear();
    // No score is set, so no star is reached: the event becomes levelFailed, without stars or
    // mouse, and the moment has status=1 where the won level had status=0.
    TMLevel::OnGameplayEnd.Raise();
    EXPECT_THAT(sdk.Journal(), ElementsAre("sdk event levelFailed level=4_11_challenge",
                                           "sdk promotion type=3 status=1 level=4_11 kind=2 error=-1"));
}

TEST_F(SDKManagerTest, WithoutTheLibraryItSaysSoOnceAndEveryEventPassesQuietly) {
    testing::MissingSdk missing;
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, std::string_view line) {
        if (line.starts_with("SDK:"))
            lines.emplace_back(line);
    });
    StartManager();
    level->SetLevelName("1_4");
    // The two rounds make fourteen events, yet the log may hold a single line about the
    // unavailable library.
    RaiseEverything();
    RaiseEverything();
    // The sink refers to the local list of lines, so it is removed before that list goes away.
    Log::RemoveSink(sink);
    EXPECT_THAT(lines, ElementsAre("SDK: AWAKE", HasSubstr("is not available")));
    EXPECT_THAT(log.lines, ::testing::Not(::testing::Contains(HasSubstr("SDK:"))));
}

}  // namespace
}  // namespace nk
