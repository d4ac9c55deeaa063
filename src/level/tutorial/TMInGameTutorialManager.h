#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <memory>
#include <string>
#include <vector>

namespace nk {

class PlayerProfileData;
class TMInGameTutorialPopUp;

/// The level's tutorial pop-ups: small windows that explain a mechanic the first time
/// the player meets it. Code asks for one by name; it shows only while the profile's
/// hints are on and the profile has not seen that name, which is then recorded in the
/// profile's hint list. While one shows, game time stands still.
class TMInGameTutorialManager : public Component {
public:
    static void Describe(Schema<TMInGameTutorialManager>& schema);

    /// The live manager, or null.
    static inline Ref<TMInGameTutorialManager> Instance;
    /// A pop-up shows now. The pause window reads it to hand back the time scale it found
    /// instead of letting time run.
    static inline bool isHintOn = false;

    /// The scene's pop-ups, found by their objects' names (scene value).
    std::vector<Ref<TMInGameTutorialPopUp>> popups;
    /// The profile whose flag and hint list are read; unset, the current one.
    std::shared_ptr<PlayerProfileData> profile;

    /// Shows the pop-up of that name: false with hints off, for a name seen before, or
    /// when no pop-up carries the name (which is still recorded as seen).
    bool TryPlayTutorial(const std::string& name);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace nk
