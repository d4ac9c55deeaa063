#pragma once

namespace nk {

void RegisterGameServices();

}  // namespace nk
