/*
 * Turns a request for a pop-up by name into a shown window, with the profile's hint list as the
 * memory of what was seen. OnEnable claims the shared Instance through which a closing pop-up asks
 * for its successor, and OnDestroy gives it up. The windows themselves set isHintOn while they
 * show.
 */
#include "level/tutorial/TMInGameTutorialManager.h"

#include "level/tutorial/TMInGameTutorialPopUp.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "profile/PlayerProfile.h"

#include <algorithm>

namespace nk {

void TMInGameTutorialManager::Describe(Schema<TMInGameTutorialManager>& schema) {
    schema.Field("popups", &TMInGameTutorialManager::popups);
}

// A doomed manager no longer counts, so a new one can take over while the old one is still going.
void TMInGameTutorialManager::OnEnable() {
    if (TMInGameTutorialManager* live = Instance.Get(); live && live != this && !live->IsDoomed())
        GetWorld().Destroy(GetObject());
    else
        Instance = Ref<TMInGameTutorialManager>(this);
    isHintOn = false;
}

void TMInGameTutorialManager::OnDestroy() {
    // A duplicate that removed itself fails this test and leaves the live manager's state alone.
    if (Instance.Get() == this) {
        Instance.Reset();
        isHintOn = false;
    }
}

bool TMInGameTutorialManager::TryPlayTutorial(const std::string& name) {
    std::shared_ptr<PlayerProfileData> data = profile ? profile : PlayerProfile::Data();
    if (data && !data->tutorial)
        return false;
    // With no profile at all nothing is recorded, so the same name shows its window at each
    // request.
    if (data) {
        std::vector<std::string>& hints = data->Hints;
        // The empty name is never taken as seen: asking for it records it again.
        if (!name.empty() && std::find(hints.begin(), hints.end(), name) != hints.end())
            return false;
        hints.push_back(name);
    }
    for (const Ref<TMInGameTutorialPopUp>& entry : popups) {
        TMInGameTutorialPopUp* popup = entry.Get();
        if (popup && popup->GetObject().Name() == name) {
            popup->Show();
            return true;
        }
    }
    return false;
}

}  // namespace nk
