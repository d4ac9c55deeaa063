#pragma once

namespace nk {

void RegisterScrollingMenus();

}  // namespace nk
