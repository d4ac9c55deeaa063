/*
 * Listens to level, achievement and menu events and turns them into analytics events and promotion
 * moments. OnCreate starts the SDK and then subscribes the handlers; each handler builds its value
 * and sends it inside CallOrLog, which keeps SDK errors away from the code that raised the event.
 * The manager stores nothing itself: level data is read from the running TMLevel when a handler
 * runs.
 */
#include "services/sdk/SDKManager.h"

#include "engine/base/Log.h"
#include "level/core/TMLevel.h"
#include "profile/AchievementManager.h"
#include "services/sdk/AppEventTracker.h"
#include "services/sdk/NativeLibrary.h"
#include "services/sdk/OrvantaSdk.h"
#include "services/sdk/Promotion.h"
#include "ui/menus/ScreenLinks.h"

namespace nk::sdk {
namespace {

using ovsdk::AppEvent;
using ovsdk::AppEventTracker;
using ovsdk::Level;
using ovsdk::Promotion;
using ovsdk::PromotionEvent;

/// The running level as the SDK names it: its chapter, its number within the chapter, and
/// whether it is a challenge.
Level LevelDescriptor(const TMLevel& level) {
    return Level(uint32_t(level.sceneNo), uint32_t(level.levelNo),
                 level.isChallenge ? ovsdk::LevelType::kLevelChallenge : ovsdk::LevelType::kLevelStory);
}

}  // namespace

// Adds nothing to the schema.
void SDKManager::Describe(Schema<SDKManager>&) {}

void SDKManager::OnCreate() {
    Log::Info("SDK: AWAKE");
    // The steps share one CallOrLog, so a failure in the first skips the log level and the
    // "Initialized" line.
    ovsdk::CallOrLog("starting", [] {
        // Does nothing with the id, but being non-empty it still gets ForwardGlobalId registered.
        ovsdk::OrvantaSdk::sdkInitialize([](const std::string&) {});
        ovsdk::OrvantaSdk::setLogLevel(
            ovsdk::LogLevel::kLogLevelAll,
            [](ovsdk::LogLevel, const std::string&, const std::string&) { return true; });
        Log::Info("SDK: Initialized");
    });
    // Subscribed even when the start failed; each handler's own CallOrLog then deals with the
    // missing library.
    TMLevel::OnGameplayStart.Subscribe(this, &SDKManager::OnGameplayStart);
    TMLevel::OnGameplayEnd.Subscribe(this, &SDKManager::OnGameplayEnd);
    AchievementManager::OnAchiUnlockedEv.Subscribe(this, &SDKManager::OnAchievementUnlocked);
    CreditsMenuLinks::Finished.Subscribe(this, &SDKManager::OnCreditsFinished);
    LevelMenuLinks::OnMainMenuEnter.Subscribe(this, &SDKManager::OnMainMenuEnter);
    LevelMenuLinks::OnLevelMenuEnter.Subscribe(this, &SDKManager::OnLevelMenuEnter);
}

void SDKManager::OnGameplayStart() {
    const TMLevel* level = TMLevel::InstanceIfAny();
    // With no level running there is nothing to describe, so nothing is sent.
    if (!level)
        return;
    Level descriptor = LevelDescriptor(*level);
    ovsdk::CallOrLog("the level's start",
                     [&] { AppEventTracker::trackEvent(AppEvent::LevelStarted(descriptor)); });
}

void SDKManager::OnGameplayEnd() {
    const TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        return;
    Level descriptor = LevelDescriptor(*level);
    int stars = level->StarsAcquired();
    // Stars alone decide the outcome: 0 sends "levelFailed" and the lost moment, 2 sends
    // "levelCompleted" with "stars" = "2" and the won moment.
    if (stars <= 0) {
        ovsdk::CallOrLog("the level's failure",
                         [&] { AppEventTracker::trackEvent(AppEvent::LevelFailed(descriptor)); });
        // A separate CallOrLog from the event's, so a failure to track doesn't cost the promotion.
        ovsdk::CallOrLog("the lost level's promotion",
                         [&] { Promotion::enforce(PromotionEvent::LevelEndLost(descriptor)); });
        return;
    }
    bool mouse = level->isMouseCollected;
    // Capturing by reference works because CallOrLog runs the call before it returns.
    ovsdk::CallOrLog("the level's completion", [&] {
        AppEventTracker::trackEvent(AppEvent::LevelCompleted(descriptor, stars, mouse));
    });
    ovsdk::CallOrLog("the won level's promotion",
                     [&] { Promotion::enforce(PromotionEvent::LevelEndWon(descriptor)); });
}

// Only the id is sent; the achievement's data is ignored.
void SDKManager::OnAchievementUnlocked(const std::string& id, const AchievementData&) {
    ovsdk::CallOrLog("an achievement",
                     [&] { AppEventTracker::trackEvent(AppEvent::AchievementUnlocked(id)); });
}

void SDKManager::OnCreditsFinished() {
    // A moment without a level: chapter and number go out as 0, the type as 1 and the status as 2
    // (kLevelUnknown).
    ovsdk::CallOrLog("the credits' promotion",
                     [] { Promotion::enforce(PromotionEvent::GameEndPostCredits()); });
}

void SDKManager::OnMainMenuEnter() {
    // As for the credits, but with type 4 (kMainMenu).
    ovsdk::CallOrLog("the title's promotion", [] { Promotion::enforce(PromotionEvent::MainMenu()); });
}

void SDKManager::OnLevelMenuEnter() {
    // Type 5 (kMapScene), again with no level attached.
    ovsdk::CallOrLog("the map's promotion", [] { Promotion::enforce(PromotionEvent::MapScene()); });
}

}  // namespace nk::sdk
