#pragma once

namespace nk {

void RegisterAttribution();

}  // namespace nk
