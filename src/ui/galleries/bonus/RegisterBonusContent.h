#pragma once

namespace nk {

void RegisterBonusContent();

}  // namespace nk
