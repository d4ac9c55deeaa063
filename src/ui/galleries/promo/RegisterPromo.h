#pragma once

namespace nk {

void RegisterPromo();

}  // namespace nk
