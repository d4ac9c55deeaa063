#pragma once

namespace nk {

/// Registers the movie set's controller, its station states, the set props and the
/// heroine's prop actions. Safe to call more than once.
void RegisterMovieSet();

}  // namespace nk
