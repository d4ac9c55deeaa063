#pragma once

#include "framework/startup/GDPR.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

/// Opens the first scene, or `scene` when given: a level scene opened that way starts
/// the developer's level picker of its chapter. Throws LoadError when the scene is
/// missing or broken.
void StartGame(Engine& engine, std::string_view scene = {});

/// Why `name` can't be a scene to start on in the data folder `data`: it isn't a plain
/// scene name, or the folder has no such scene. Nothing when it can be.
std::optional<std::string> StartSceneProblem(const std::filesystem::path& data, std::string_view name);

}  // namespace nk
