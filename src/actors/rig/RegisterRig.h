#pragma once

namespace nk {

/// Registers the cut-out rig classes and the properties their clips drive.
void RegisterRig();

}  // namespace nk
