#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "nelkac/Plan.h"

namespace nk::content {

/// Where a recipe puts its result and its intermediate files.
struct RecipeContext {
    std::filesystem::path output;   ///< The finished file's absolute path.
    std::filesystem::path scratch;  ///< An empty folder of the recipe's own, on the same file system.
};

/// Makes the job's output. The output appears whole or not at all. Throws
/// nk::LoadError or BuildFailure for faults in the content (naming the file and
/// line), std::runtime_error when a tool fails or is missing.
void RunRecipe(const Job& job, const RecipeContext& context);

// The recipes RunRecipe dispatches to, each with the same contract.
void BuildWorkbook(const Job& job, const RecipeContext& context);
void BuildSvg(const Job& job, const RecipeContext& context);
void BuildMusic(const Job& job, const RecipeContext& context);
void BuildSound(const Job& job, const RecipeContext& context);
void BuildBundle(const Job& job, const RecipeContext& context);

/// A file's whole contents. Throws std::runtime_error naming it when it cannot be read.
std::string ReadFileText(const std::filesystem::path& file);

/// Moves a finished file from the scratch folder to its place, making folders as needed.
void CommitFile(const std::filesystem::path& made, const std::filesystem::path& output);

/// Writes bytes into the scratch folder and commits them to the output.
void WriteOutput(std::span<const uint8_t> bytes, const RecipeContext& context);

}  // namespace nk::content
