/*
 * Signs the player in through the platform's client and passes unlocked achievements on to it.
 * Init starts the sign-in and subscribes to the achievement event; the sign-in answer arrives in
 * AuthCallback, which raises LoggedIn on success. Each unlock is translated by GetServiceId before
 * it is reported. The client is looked up anew for each use, and its absence is accepted
 * everywhere.
 */
#include "services/gameservices/TMGameServicesManager.h"

#include "engine/app/Platform.h"
#include "engine/base/Log.h"
#include "profile/AchievementManager.h"

namespace nk {

void AchiList::Describe(Schema<AchiList>& schema) {
    schema.Field("AchiID", &AchiList::AchiID);
    schema.Field("ServiceID", &AchiList::ServiceID);
}

void TMGameServicesManager::Describe(Schema<TMGameServicesManager>& schema) {
    schema.Field("AchievementsList", &TMGameServicesManager::AchievementsList);
}

GameServicesClient* TMGameServicesManager::Client() const {
    return GetWorld().GetService<GameServicesClient>();
}

void TMGameServicesManager::OnStart() {
    Init();
}

void TMGameServicesManager::Init() {
    if (_isInit)
        return;
    // Set before the work, so a sign-in that throws is not tried again by a later call.
    _isInit = true;
    if (GameServicesClient* client = Client()) {
        // The answer may come after this component is gone, so the callback holds a Ref and does
        // nothing when it yields null.
        Ref<TMGameServicesManager> self(this);
        try {
            client->SetDebugLogging(true);
            client->Activate();
            client->Authenticate([self](bool success, const std::string& message) {
                if (TMGameServicesManager* manager = self.Get())
                    manager->AuthCallback(success, message);
            });
        } catch (const std::exception& error) {
            Log::Warning("Game services: signing in failed: {}", error.what());
        }
    }
    // Outside the client's block: unlocks are subscribed to even when there is no client or
    // signing in threw.
    AchievementManager::OnAchiUnlockedEv.Subscribe(this, &TMGameServicesManager::OnAchiUnlocked);
    BaseManager::Init();
}

void TMGameServicesManager::AuthCallback(bool success, const std::string& message) {
    Log::Info("Game services: {} ({})", success ? "signed in" : "not signed in", message);
    if (!success)
        return;
    GameServicesClient* client = Client();
    LoggedIn.Raise(client ? client->LocalUserId() : std::string());
}

void TMGameServicesManager::OnAchiUnlocked(const std::string& id, const AchievementData&) {
    Log::Info("Game services: achievement {} unlocked", id);
    GameServicesClient* client = Client();
    if (!client)
        return;
    std::string serviceId = GetServiceId(id);
    try {
        // The callback is a static function, so a late answer needs no living component.
        client->ReportProgress(serviceId, 100.0, &TMGameServicesManager::OnAchiUnlockedCallBack);
    } catch (const std::exception& error) {
        Log::Warning("Game services: reporting {} failed: {}", id, error.what());
    }
}

void TMGameServicesManager::OnAchiUnlockedCallBack(bool success) {
    Log::Info("Game services: achievement reported: {}", success ? "True" : "False");
}

std::string TMGameServicesManager::GetServiceId(const std::string& achievementId) const {
    std::string found;
    for (const AchiList& pair : AchievementsList) {
        // With pairs (a, X) and (a, Y), asking for a gives X, as the search stops at the first
        // match.
        if (pair.AchiID == achievementId) {
            found = pair.ServiceID;
            break;
        }
    }
    Log::Info("Game services: achievement {} is {} on the platform", achievementId,
              found.empty() ? "(none)" : found);
    return found;
}

bool TMGameServicesManager::isLoggedInGameServices() const {
    GameServicesClient* client = Client();
    return client && client->IsSignedIn();
}

}  // namespace nk
