#pragma once

#include "framework/startup/GDPR.h"

namespace nk {

class Engine;

/// The version the game reports.
inline constexpr const char* kGameVersion = "0.1.0";
/// The scene the game opens first: the consent window when the build names a host for
/// the terms and privacy pages, else the loading picture.
inline const char* const kFirstScene = GDPR::FirstSceneFor(GDPR::LegalHost());

/// Registers every class that scene files may name: the engine's and the game's.
/// Safe to call more than once.
void RegisterGameClasses();

/// Opens the first scene. Throws LoadError when it is missing or broken.
void StartGame(Engine& engine);

}  // namespace nk
