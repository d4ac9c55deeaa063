#pragma once

namespace nk {

void RegisterLegacyAudio();

}  // namespace nk
