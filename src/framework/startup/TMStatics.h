#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

#include <string>

namespace nk {

/// The stages a level runs through; every stage but Edit (the pre-level shop) is also
/// the name of the level table that holds its timeline.
enum class TimelineType { Edit = 0, Intro = 1, Gameplay = 2, Outro = 3 };

/// What a level scene opened on its own, outside the menus, remembers of itself. The
/// level, the HUD, the menus and several stations run in a test mode while `debug` is set.
struct TMStatics {
    static inline std::string scene;
    static inline bool debug = false;
    static inline Ref<Object> location;
    /// The state the menu machine of the restarted start-up begins in, set by a menu
    /// scene opened on its own; empty: the start-up scene's own.
    static inline std::string menuStart;
};

/// Rules of play that a side objective may switch off for its duration.
struct TMGameConsts {
    /// Customers get a grace period of patience before it starts to drain.
    static inline bool useGracePeriod = true;

    static void Reset() { useGracePeriod = true; }
};

}  // namespace nk
