#pragma once

namespace nk {

/// Registers the level's classes (controller, locations, patience, difficulty, bonuses
/// and streaks) for scene data.
void RegisterLevel();

}  // namespace nk
