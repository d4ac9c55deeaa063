/*
 * Turns game events into named analytics events with text values. OnStart sets up the client,
 * reports the app's opening and subscribes the handlers; each handler then passes Send a name and
 * a function that builds the values. Building may throw, for instance when no level is running,
 * and Send then logs a warning and drops that one event, so the game's own flow goes on. The
 * client is looked up anew for each event, and without one nothing is sent.
 */
#include "services/attribution/NelkaAttribution.h"

#include "actors/story/tutorial/TutorialActions.h"
#include "engine/app/Platform.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/objectives/SideObjective.h"
#include "level/tutorial/Tutorial.h"
#include "level/upgrades/Upgradable.h"
#include "profile/AchievementManager.h"
#include "profile/TMPlayerData.h"
#include "profile/rooms/AchievementRoom.h"
#include "profile/rooms/TrophyRoom.h"
#include "services/attribution/AttributionButton.h"
#include "services/social/FacebookManager.h"
#include "ui/menus/ScreenLinks.h"

#include <stdexcept>

#ifndef NELKA_ATTRIBUTION_KEY
// The build can define the key and the app id; these defaults apply only where it doesn't.
#define NELKA_ATTRIBUTION_KEY ""
#endif
#ifndef NELKA_ATTRIBUTION_APP_ID
#define NELKA_ATTRIBUTION_APP_ID ""
#endif

namespace nk {
namespace {

constexpr const char* kDeveloperKey = NELKA_ATTRIBUTION_KEY;
constexpr const char* kAppId = NELKA_ATTRIBUTION_APP_ID;

// Two spellings are in use: "mouse_found" and "won" are sent in lower case, while "event_achieved"
// and the "skipped" of "story_finished" are capitalised. Swapping the helpers changes the text
// that is sent.
const char* TrueFalse(bool value) {
    return value ? "true" : "false";
}
const char* TrueFalseCapitalised(bool value) {
    return value ? "True" : "False";
}

/// The running level; throws when there is none, which drops the event being built.
const TMLevel& RunningLevel() {
    const TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        throw std::runtime_error("no level is running");
    return *level;
}

std::string Episode(const TMLevel& level) {
    return std::to_string(level.sceneNo);
}
std::string LevelNumber(const TMLevel& level) {
    return std::to_string(Utils::GenerateLevelNumber(level.LevelName()));
}
const char* LevelType(const TMLevel& level) {
    return level.isChallenge ? "challenge" : "regular";
}

/// The difficulty of the profile playing the level.
std::string Difficulty(const TMLevel& level) {
    // Throwing drops the whole level event instead of sending it without a difficulty.
    if (!level.profileData)
        throw std::runtime_error("the level has no profile");
    return NelkaAttribution::DifficultyText(level.profileData->difficulty);
}

bool SideObjectiveCompleted(const TMLevel& level) {
    // The cast gives null both for no objective and for one of another type; either counts as not
    // completed.
    auto* objective = dynamic_cast<const SideObjective*>(level.sideObjective.Get());
    return objective && objective->sideObjectiveInfo.sideObjectiveCompleted;
}

}  // namespace

void NelkaAttribution::Describe(Schema<NelkaAttribution>&) {}

std::string NelkaAttribution::DifficultyText(int difficulty) {
    switch (difficulty) {
        case 0:
            return "Easy";
        case 1:
            return "Normal";
        case 2:
            return "Hard";
        default:
            // Called while values are being built, this makes Send drop the event: a difficulty of
            // 3 means no "level_started" rather than one with a wrong label.
            throw std::invalid_argument("wrong difficulty");
    }
}

AttributionClient* NelkaAttribution::Client() const {
    return GetWorld().GetService<AttributionClient>();
}

void NelkaAttribution::OnStart() {
    Log::Info("Attribution: starting");
    if (AttributionClient* client = Client()) {
        // A failed start is only logged, so the subscriptions below are still made.
        try {
            client->SetDeveloperKey(kDeveloperKey);
            client->SetDebugLogging(false);
            client->SetAppId(kAppId);
            client->Initialize(kDeveloperKey);
        } catch (const std::exception& error) {
            Log::Warning("Attribution: starting the service failed: {}", error.what());
        }
    }
    Send("app_opened", [&] {
        return Values{{"timestamp", std::to_string(Utils::UnixTimestamp(&GetWorld()))}};
    });

    // These events belong to the classes, not to single objects, so subscribing once here also
    // covers levels, frames and buttons created later.
    PlayerProfileMenuLinks::OnPlayerNameSelectEv.Subscribe(this, &NelkaAttribution::OnPlayerNameSelected);
    CreditsMenuLinks::Finished.Subscribe(this, &NelkaAttribution::OnCreditsFinished);
    TMLevel::OnIntroSkip.Subscribe(this, &NelkaAttribution::OnIntroSkip);
    TMLevel::OnOutroSkip.Subscribe(this, &NelkaAttribution::OnOutroSkip);
    TMLevel::OnTimelimeEnd.Subscribe(this, &NelkaAttribution::OnTimelineEnd);
    Tutorial::OnTutorialFinish.Subscribe(this, &NelkaAttribution::OnTutorialFinish);
    Tutorial::OnTutorialStart.Subscribe(this, &NelkaAttribution::OnTutorialStart);
    ActionTutorialStart::OnTutorialSkip.Subscribe(this, &NelkaAttribution::OnTutorialSkip);
    AchievementManager::OnAchiUnlockedEv.Subscribe(this, &NelkaAttribution::OnAchievementUnlocked);
    AchievementInfoFrame::OnAchievementCheck.Subscribe(this, &NelkaAttribution::OnAchievementCheck);
    Upgradable::OnUpgradeName.Subscribe(this, &NelkaAttribution::OnUpgradeName);
    TrophyBuyFrame::OnBuy.Subscribe(this, &NelkaAttribution::OnTrophyBought);
    AttributionButton::OnPress.Subscribe(this, &NelkaAttribution::OnButtonPress);
    TMLevel::OnGameplayStart.Subscribe(this, &NelkaAttribution::OnGameplayStart);
    TMLevel::OnGameplayEnd.Subscribe(this, &NelkaAttribution::OnGameplayEnd);
    FacebookManager::LoggedIn.Subscribe(this, &NelkaAttribution::OnSocialLogin);
}

// Takes a function instead of finished values so that building them happens inside the try;
// otherwise an exception would reach whoever raised the game event. The function runs before Send
// returns, which is why callers can capture their locals by reference.
template <typename MakeValues>
void NelkaAttribution::Send(const std::string& name, MakeValues makeValues) {
    try {
        SendNow(name, makeValues());
    } catch (const std::exception& error) {
        Log::Warning("Attribution: {} not sent: {}", name, error.what());
    }
}

void NelkaAttribution::SendNow(const std::string& name, const Values& values) {
    if (AttributionClient* client = Client())
        client->SendEvent(name, values);
}

void NelkaAttribution::OnPlayerNameSelected(const std::string& name) {
    // An empty name sends nothing.
    if (!name.empty())
        Send("player_name", [&] { return Values{{"player_name", name}}; });
}

void NelkaAttribution::OnCreditsFinished() {
    Send("credits_ended", [] { return Values{}; });
}

// Reports the story before or after a level. Challenges and a missing level are left out silently:
// the test comes ahead of Send, so no warning is logged, unlike with RunningLevel.
void NelkaAttribution::StoryFinished(const char* position, bool skipped) {
    const TMLevel* level = TMLevel::InstanceIfAny();
    if (!level || level->isChallenge)
        return;
    Send("story_finished", [&] {
        return Values{{"episode", Episode(*level)},
                      {"level", LevelNumber(*level)},
                      {"position", position},
                      {"skipped", TrueFalseCapitalised(skipped)}};
    });
}

void NelkaAttribution::OnIntroSkip() {
    StoryFinished("before", true);
}
void NelkaAttribution::OnOutroSkip() {
    StoryFinished("after", true);
}

// Reports stories that played to their end; timelines other than the intro and the outro are
// ignored.
void NelkaAttribution::OnTimelineEnd(TimelineType ended) {
    if (ended == TimelineType::Outro) {
        StoryFinished("after", false);
    } else if (ended == TimelineType::Intro) {
        const TMLevel* level = TMLevel::InstanceIfAny();
        // OnIntroSkip reports a skipped intro, so its timeline's end must not add a second event
        // saying it wasn't skipped.
        if (level && !level->SkippedCutscene())
            StoryFinished("before", false);
    }
}

void NelkaAttribution::OnTutorialFinish() {
    // Episode and level are fixed at 1, so no running level is needed here.
    Send("tutorial_finished", [] { return Values{{"episode", "1"}, {"level", "1"}, {"skipped", "false"}}; });
}

void NelkaAttribution::OnTutorialStart() {
    Send("tutorial_started", [] { return Values{{"episode", "1"}, {"level", "1"}}; });
}

void NelkaAttribution::OnTutorialSkip() {
    // Shares its name with the regular finish; only "skipped" tells the two apart.
    Send("tutorial_finished", [] { return Values{{"episode", "1"}, {"level", "1"}, {"skipped", "true"}}; });
}

void NelkaAttribution::OnAchievementUnlocked(const std::string& id, const AchievementData&) {
    Send("achievement_unlocked", [&] { return Values{{"achievement_name", id}}; });
}

void NelkaAttribution::OnAchievementCheck(const std::string& id) {
    Send("achievement_read", [&] { return Values{{"achievement_name", id}}; });
}

void NelkaAttribution::OnUpgradeName(const std::string& upgradableId) {
    Send("shop_item_bought", [&] {
        // Needs a running level for the episode; without one the purchase is logged as not sent.
        return Values{{"item_id", upgradableId}, {"episode", Episode(RunningLevel())}};
    });
}

void NelkaAttribution::OnTrophyBought(const std::string& trophyId) {
    Send("metagame_purchase", [&] { return Values{{"item_name", trophyId}}; });
}

void NelkaAttribution::OnButtonPress(const std::string& eventName) {
    // The name set on the button becomes the event's name as it is, with no values.
    Send(eventName, [] { return Values{}; });
}

void NelkaAttribution::OnGameplayStart() {
    Send("level_started", [&] {
        const TMLevel& level = RunningLevel();
        Log::Info("Attribution: level {} started", level.LevelName());
        return Values{{"difficulty", Difficulty(level)},
                      {"level", LevelNumber(level)},
                      {"level_type", LevelType(level)},
                      {"episode", Episode(level)}};
    });
}

// Stars and victory are counted differently for challenges. A challenge sends "1" for any number
// of stars above 0 and is won only with the side objective as well: 2 stars without it give
// "stars_achieved" 1 and "won" false. A regular level with 2 stars sends "2" and is won whatever
// the side objective says.
void NelkaAttribution::OnGameplayEnd() {
    Send("level_played", [&] {
        const TMLevel& level = RunningLevel();
        bool starred = level.StarsAcquired() > 0;
        bool side = SideObjectiveCompleted(level);
        std::string stars = level.isChallenge ? (starred ? "1" : "0") : std::to_string(level.StarsAcquired());
        bool won = level.isChallenge ? starred && side : starred;
        return Values{{"score", std::to_string(level.Score())},
                      {"level_type", LevelType(level)},
                      {"mouse_found", TrueFalse(level.isMouseCollected)},
                      {"level", LevelNumber(level)},
                      {"difficulty", Difficulty(level)},
                      {"episode", Episode(level)},
                      {"event_achieved", TrueFalseCapitalised(side)},
                      {"stars_achieved", stars},
                      {"won", TrueFalse(won)}};
    });
}

void NelkaAttribution::OnSocialLogin() {
    Send("facebook_login", [] { return Values{}; });
}

}  // namespace nk
