#pragma once

#include "framework/scenes/BaseSceneManager.h"

namespace nk {

/// The scene loader as the start-up scene carries it: the loader itself, plus what
/// happens when the intro film ends (it listens from its start to its destruction).
class TMSceneManager : public BaseSceneManager {
public:
    /// The end of the intro: the current profile, if any, has now watched it. With at
    /// least one profile the scene "Intro" is unloaded and the menu machine gets
    /// "OnComplete"; with none, the new-profile dialog is told it comes right after
    /// the intro, the machine gets "OnNoProfile" and "Intro" is unloaded.
    void IntroFinished();

protected:
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace nk
