#pragma once

namespace nk {

/// Registers the level's pop-ups, their hub and the announcement frame.
void RegisterPopups();

}  // namespace nk
