#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

#include <string>
#include <utility>
#include <vector>

namespace nk {

class AchievementData;
class AttributionClient;
enum class TimelineType;

/// Reports the game's install and use to the install-attribution service, through the
/// platform's attribution client: the application's start, each level's start and result,
/// story scenes watched or skipped, the tutorial, achievements completed and opened,
/// upgrades and trophies bought, the end of the credits, the chosen player name and the
/// presses of marked buttons. Nothing comes back.
///
/// It starts the service once, when it starts. The service never disturbs play: a failing
/// client or a value that can't be sent is logged and the event dropped. One lives in the
/// start-up scene for the whole run.
class NelkaAttribution : public Component {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    static void Describe(Schema<NelkaAttribution>& schema);

    /// Starts the service and subscribes the handlers, which end with the component.
    void OnStart() override;

    /// "Easy", "Normal" or "Hard" for difficulty 0, 1 or 2; throws std::invalid_argument
    /// ("wrong difficulty") for any other.
    static std::string DifficultyText(int difficulty);

private:
    void OnPlayerNameSelected(const std::string& name);
    void OnCreditsFinished();
    void OnIntroSkip();
    void OnOutroSkip();
    void OnTimelineEnd(TimelineType ended);
    void OnTutorialFinish();
    void OnTutorialStart();
    void OnTutorialSkip();
    void OnAchievementUnlocked(const std::string& id, const AchievementData& definition);
    void OnAchievementCheck(const std::string& id);
    void OnUpgradeName(const std::string& upgradableId);
    void OnTrophyBought(const std::string& trophyId);
    void OnButtonPress(const std::string& eventName);
    void OnGameplayStart();
    void OnGameplayEnd();
    void OnSocialLogin();

    /// "story_finished" for the running level, unless it is a challenge.
    void StoryFinished(const char* position, bool skipped);
    /// Sends one event; `values` is built only now, so that a value that can't be had
    /// drops just this event. Failures are logged.
    template <typename MakeValues>
    void Send(const std::string& name, MakeValues makeValues);
    void SendNow(const std::string& name, const Values& values);

    AttributionClient* Client() const;
};

}  // namespace nk
