#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Registry.h"
#include "framework/core/BaseManager.h"

#include <string>
#include <vector>

namespace nk {

class AchievementData;
class GameServicesClient;

/// One achievement's id in the game and on the game-services platform.
struct AchiList {
    std::string AchiID;
    std::string ServiceID;

    static void Describe(Schema<AchiList>& schema);
};

/// Connects the game to the game-services platform through the platform's client: when it
/// starts it signs the player in, and from then on reports every achievement the game
/// completes as a platform achievement done to 100 percent. The game relies on none of
/// the platform's answers, which are only logged, and a failing client never disturbs
/// play. Placed in the start-up scene; it lives as long as its object.
class TMGameServicesManager : public BaseManager<TMGameServicesManager> {
public:
    /// After a successful sign-in, with the player's platform id.
    static inline Event<const std::string&> LoggedIn;

    /// The id pairs; the platform's ids are set in the scene.
    std::vector<AchiList> AchievementsList;

    static void Describe(Schema<TMGameServicesManager>& schema);

    void OnStart() override;
    /// Sets up the connection once; later calls do nothing.
    void Init() override;

    /// The platform id paired with `achievementId` (the first pair that names it), or
    /// empty text when none does.
    std::string GetServiceId(const std::string& achievementId) const;
    /// The platform's signed-in flag; false without a client.
    bool isLoggedInGameServices() const;

private:
    void AuthCallback(bool success, const std::string& message);
    void OnAchiUnlocked(const std::string& id, const AchievementData& definition);
    static void OnAchiUnlockedCallBack(bool success);
    GameServicesClient* Client() const;

    bool _isInit = false;
};

}  // namespace nk
