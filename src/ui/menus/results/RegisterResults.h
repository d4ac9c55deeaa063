#pragma once

namespace nk {

/// Registers the level-information window and the level-complete window.
void RegisterResults();

}  // namespace nk
