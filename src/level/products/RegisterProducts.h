#pragma once

namespace nk {

/// Names the product slots, their companions, the carried items and the tray to data.
void RegisterProducts();

}  // namespace nk
