#pragma once

namespace nk {

/// Registers the item icons, flying items, materials, animation and particle pieces,
/// camera fitting, counters, presenters, score bars and sprite sorting.
void RegisterUiEffects();

}  // namespace nk
