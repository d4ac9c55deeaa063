#pragma once

namespace nk {

void RegisterBundles();

}  // namespace nk
