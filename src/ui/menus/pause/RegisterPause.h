#pragma once

namespace nk {

/// Registers the pause window and the settings window.
void RegisterPause();

}  // namespace nk
