#pragma once

namespace nk {

/// Registers the 2D colliders with the class registry. Safe to call more than once.
void RegisterInput();

}  // namespace nk
