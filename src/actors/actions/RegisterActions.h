#pragma once

namespace nk {

/// Registers the action base, the action manager and the action chain. Safe to call more
/// than once; folders that register action classes call it first.
void RegisterActions();

}  // namespace nk
