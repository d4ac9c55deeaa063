#pragma once

namespace nk {

/// Names the title, map and level-button classes for scenes.
void RegisterMaps();

}  // namespace nk
