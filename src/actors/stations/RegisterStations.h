#pragma once

namespace nk {

/// Registers the station classes that scene files and the UsableState and Action
/// tables may name.
void RegisterStations();

}  // namespace nk
