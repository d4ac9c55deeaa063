#pragma once

namespace nk {

void RegisterSocial();

}  // namespace nk
