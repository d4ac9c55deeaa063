#pragma once

#include "framework/scenes/BaseSceneManager.h"

namespace nk {

/// The scene loader as the start-up scene carries it: the loader itself, plus what
/// happens when the intro film ends.
class TMSceneManager : public BaseSceneManager {
public:
    /// The end of the intro: the current profile, if any, has now watched it, and the
    /// scene "Intro" is unloaded.
    void IntroFinished();
};

}  // namespace nk
