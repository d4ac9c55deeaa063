#pragma once

namespace nk {

/// Registers the classes of the profile store that scene files may name.
/// Safe to call more than once.
void RegisterProfile();

}  // namespace nk
