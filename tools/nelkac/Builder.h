#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "nelkac/Diagnostic.h"

namespace nk::content {

/// Changes whenever a recipe starts making different bytes from the same inputs;
/// every output's hash includes it, so a new compiler rebuilds what it must.
inline constexpr std::string_view kCompilerVersion = "nelkac 1 (workbook 1, svg 1, music 1, sound 1, copy 1)";

struct BuildOptions {
    std::filesystem::path source;
    std::filesystem::path out;
    int jobs = 0;  ///< Worker threads; 0 means one per hardware thread.
    std::vector<std::filesystem::path> fonts;
};

/// What a build did.
struct BuildReport {
    std::vector<std::string> built;    ///< Outputs made in this run.
    std::vector<std::string> removed;  ///< Outputs deleted because their source is gone.
    size_t upToDate = 0;
    std::vector<Diagnostic> errors;  ///< Every problem of the run; empty on success.

    bool Succeeded() const { return errors.empty(); }
};

/// Brings the data folder up to date with the content folder. Only outputs whose
/// inputs, recipe or compiler version changed (or that are missing) are made again,
/// on a pool of worker threads; outputs whose source is gone are deleted. A failed
/// output is deleted too and left out of the manifest, so the next run tries again.
/// Problems in the content are collected into the report, never thrown.
BuildReport Build(const BuildOptions& options);

}  // namespace nk::content
