#pragma once

namespace nk {

void RegisterStatistics();

}  // namespace nk
