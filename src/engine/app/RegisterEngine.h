#pragma once

namespace nk {

/// Registers every component class of the engine with the Registry, so that scene
/// files can name them. Safe to call more than once.
void RegisterEngineClasses();

}  // namespace nk
