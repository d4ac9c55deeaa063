#pragma once

namespace nk {

/// Registers the hint arrows, the hint manager and the tutorial pop-ups.
void RegisterHints();

}  // namespace nk
