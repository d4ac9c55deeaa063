#pragma once

namespace nk {

/// Registers the characters, their groups, nodes, rooms, walks, idle and helper actions
/// and the small companion components.
void RegisterCharacters();

}  // namespace nk
