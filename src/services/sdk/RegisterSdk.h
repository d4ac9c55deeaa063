#pragma once

namespace nk {

void RegisterSdk();

}  // namespace nk
