#pragma once

namespace nk {

/// Registers the venue mechanics of the later locations: the tavern's brawls and tables, the
/// endless eater, the theater, the fireplace and the dog, the entertainer, the waiting station,
/// and the level components that drive them (brawl manager, phone scene, crowd murmur).
/// Registers the action and station classes they derive from first; safe to call more than once.
void RegisterVenues();

}  // namespace nk
