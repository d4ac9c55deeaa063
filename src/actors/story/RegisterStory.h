#pragma once

namespace nk {

/// Registers the story beats, the fades, the location change and the splash. Registers
/// the action base first; safe to call more than once.
void RegisterStory();

}  // namespace nk
