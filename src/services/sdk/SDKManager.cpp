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

/// Says once a run (once for each library file tried) that the SDK is missing.
void ReportAbsence(const ovsdk::NotSupportedError& error) {
    static unsigned reportedFor = 0;
    if (reportedFor == ovsdk::NativeLibrary::Generation())
        return;
    reportedFor = ovsdk::NativeLibrary::Generation();
    Log::Info("SDK: {} is not available ({}); no analytics or promotions are sent",
              ovsdk::NativeLibrary::File(), error.what());
}

}  // namespace

void SDKManager::Describe(Schema<SDKManager>&) {}

void SDKManager::OnCreate() {
    Log::Info("SDK: AWAKE");
    try {
        ovsdk::OrvantaSdk::sdkInitialize([](const std::string&) {});
        ovsdk::OrvantaSdk::setLogLevel(
            ovsdk::LogLevel::kLogLevelAll,
            [](ovsdk::LogLevel, const std::string&, const std::string&) { return true; });
        Log::Info("SDK: Initialized");
    } catch (const ovsdk::NotSupportedError& error) {
        ReportAbsence(error);
    } catch (const std::exception& error) {
        Log::Warning("SDK: starting failed: {}", error.what());
    }
    TMLevel::OnGameplayStart.Subscribe(this, &SDKManager::OnGameplayStart);
    TMLevel::OnGameplayEnd.Subscribe(this, &SDKManager::OnGameplayEnd);
    AchievementManager::OnAchiUnlockedEv.Subscribe(this, &SDKManager::OnAchievementUnlocked);
    CreditsMenuLinks::Finished.Subscribe(this, &SDKManager::OnCreditsFinished);
    LevelMenuLinks::OnMainMenuEnter.Subscribe(this, &SDKManager::OnMainMenuEnter);
    LevelMenuLinks::OnLevelMenuEnter.Subscribe(this, &SDKManager::OnLevelMenuEnter);
}

void SDKManager::OnDestroy() {
    TMLevel::OnGameplayStart.UnsubscribeAll(this);
    TMLevel::OnGameplayEnd.UnsubscribeAll(this);
    AchievementManager::OnAchiUnlockedEv.UnsubscribeAll(this);
    CreditsMenuLinks::Finished.UnsubscribeAll(this);
    LevelMenuLinks::OnMainMenuEnter.UnsubscribeAll(this);
    LevelMenuLinks::OnLevelMenuEnter.UnsubscribeAll(this);
}

void SDKManager::Send(std::string_view what, const std::function<void()>& call) {
    try {
        call();
    } catch (const ovsdk::NotSupportedError& error) {
        ReportAbsence(error);
    } catch (const std::exception& error) {
        Log::Warning("SDK: sending {} failed: {}", what, error.what());
    }
}

void SDKManager::OnGameplayStart() {
    const TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        return;
    Level descriptor = LevelDescriptor(*level);
    Send("the level's start", [&] { AppEventTracker::trackEvent(AppEvent::LevelStarted(descriptor)); });
}

void SDKManager::OnGameplayEnd() {
    const TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        return;
    Level descriptor = LevelDescriptor(*level);
    int stars = level->StarsAcquired();
    if (stars <= 0) {
        Send("the level's failure", [&] { AppEventTracker::trackEvent(AppEvent::LevelFailed(descriptor)); });
        Send("the lost level's promotion",
             [&] { Promotion::enforce(PromotionEvent::LevelEndLost(descriptor)); });
        return;
    }
    bool mouse = level->isMouseCollected;
    Send("the level's completion",
         [&] { AppEventTracker::trackEvent(AppEvent::LevelCompleted(descriptor, stars, mouse)); });
    Send("the won level's promotion", [&] { Promotion::enforce(PromotionEvent::LevelEndWon(descriptor)); });
}

void SDKManager::OnAchievementUnlocked(const std::string& id, const AchievementData&) {
    Send("an achievement", [&] { AppEventTracker::trackEvent(AppEvent::AchievementUnlocked(id)); });
}

void SDKManager::OnCreditsFinished() {
    Send("the credits' promotion", [] { Promotion::enforce(PromotionEvent::GameEndPostCredits()); });
}

void SDKManager::OnMainMenuEnter() {
    Send("the title's promotion", [] { Promotion::enforce(PromotionEvent::MainMenu()); });
}

void SDKManager::OnLevelMenuEnter() {
    Send("the map's promotion", [] { Promotion::enforce(PromotionEvent::MapScene()); });
}

}  // namespace nk::sdk
