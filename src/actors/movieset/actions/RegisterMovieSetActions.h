#pragma once

namespace nk {

/// Registers the movie-set actions: the director's and the actors' actions, the make-up,
/// photo and set-switch actions, and the plain ActionEmpty and ActionWait they build on.
/// Registers the action and service classes they derive from first; safe to call more
/// than once.
void RegisterMovieSetActions();

}  // namespace nk
