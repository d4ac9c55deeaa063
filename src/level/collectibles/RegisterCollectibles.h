#pragma once

namespace nk {

/// Registers the collectible mouse, the fake mouse and the hidden and hiding objects
/// with their managers.
void RegisterCollectibles();

}  // namespace nk
