#pragma once

namespace nk {

void RegisterPagers();

}  // namespace nk
