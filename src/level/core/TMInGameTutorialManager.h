#pragma once

namespace nk {

/// The in-game tutorial's pop-ups. While one shows, time stands still; the pause window
/// reads this to hand back the scale it found instead of letting time run.
struct TMInGameTutorialManager {
    static inline bool isHintOn = false;
};

}  // namespace nk
