#pragma once

#include "framework/core/Singleton.h"

namespace nk {

template <typename T>
class Schema;

/// Joins a level scene to the running start-up. One sits in every level and location
/// scene, as a direct child of the scene's root object. When the level was loaded through
/// the start-up manager it wakes the level's managers: the action manager for every
/// location, and for the level's own scene also the balance sheet and the level
/// controller. A level scene opened on its own (no start-up manager anywhere) remembers
/// itself in `TMStatics` and restarts the game through its start-up scenes.
class NelkaInitManager : public Singleton<NelkaInitManager> {
public:
    static void Describe(Schema<NelkaInitManager>& schema);

    /// Restart through the scene "Init" rather than the level picker "InitSelector".
    bool oldInit = false;

    static constexpr const char* kInitScene = "Init";
    static constexpr const char* kSelectorScene = "InitSelector";

protected:
    void OnCreate() override;
    /// Prepares the action manager when this scene's location is the active one.
    void OnStart() override;

private:
    /// The scene was opened without the start-up: note it and load the start-up scenes.
    void RestartThroughStartup();
    /// The name of the location this manager belongs to; "" at a scene's root.
    std::string LocationName() const;
};

}  // namespace nk
