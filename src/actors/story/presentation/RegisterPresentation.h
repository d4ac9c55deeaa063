#pragma once

namespace nk {

/// Registers the actions that stage cutscenes: camera zoom, clips and animation states,
/// sounds and music, particle effects, switches, walking speed and stations taken out of play.
void RegisterPresentation();

}  // namespace nk
