#pragma once

namespace nk {

/// Registers the splash, the intro and the steps the intro's animation calls.
void RegisterIntro();

}  // namespace nk
