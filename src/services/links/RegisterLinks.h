#pragma once

namespace nk {

void RegisterLinks();

}  // namespace nk
