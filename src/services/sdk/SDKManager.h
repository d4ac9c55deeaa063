#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

#include <string>

namespace nk {
class TMLevel;
class AchievementData;
}  // namespace nk

namespace nk::sdk {

/// The one place where the game talks to the maker's analytics and promotion SDK. It
/// starts the SDK when its object is created and then turns game events into SDK calls:
/// an analytics event when a level's play starts and ends and when an achievement
/// completes, and a promotion moment on the title, on the map, at a level's end and at the
/// end of the credits. Everything it sends is read from the level at that moment.
///
/// The SDK never disturbs play: a missing library is reported in one line at start-up and
/// then quietly skipped; any other SDK failure is logged with what was being sent. One
/// lives in the start-up scene for the whole run.
class SDKManager : public Component {
public:
    static void Describe(Schema<SDKManager>& schema);

    /// Starts the SDK and subscribes the handlers, which end with the manager.
    void OnCreate() override;

private:
    void OnGameplayStart();
    void OnGameplayEnd();
    void OnAchievementUnlocked(const std::string& id, const AchievementData& definition);
    void OnCreditsFinished();
    void OnMainMenuEnter();
    void OnLevelMenuEnter();
};

}  // namespace nk::sdk
