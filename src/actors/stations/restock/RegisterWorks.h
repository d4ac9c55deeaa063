#pragma once

namespace nk {

/// Registers the stations that need work: restockers, progress bars, single items and
/// work-and-release stations, with their actions.
void RegisterWorkStations();

}  // namespace nk
