#pragma once

namespace nk {

/// Registers the HUD, the speech and order bubbles, the heart meter and the bubble area.
void RegisterHud();

}  // namespace nk
