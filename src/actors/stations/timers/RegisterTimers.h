#pragma once

namespace nk {

/// Registers the cooking-timer and place-timer station states and the start action,
/// which the UsableState and Action tables name.
void RegisterTimerStations();

}  // namespace nk
