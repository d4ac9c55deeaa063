#pragma once

#include "framework/startup/TMStatics.h"

#include <string>

namespace nk {

/// What characters, nodes and walks read of the level being played. Without a level
/// controller the timeline reads as Edit and the heroine's name as "Nelka".
struct LevelLink {
    static TimelineType CurrentTimeline();
    static bool IsGameplay() { return CurrentTimeline() == TimelineType::Gameplay; }
    static std::string PlayableCharacter();
};

}  // namespace nk
