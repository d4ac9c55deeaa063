#pragma once

namespace nk {

/// Registers the start-up and scene-loading classes that scene files may name.
void RegisterStartup();

}  // namespace nk
