#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nelkac/Diagnostic.h"
#include "nelkac/Plan.h"

namespace nk::content {

/// What a check pass may look at: the built data folder and the plan of what the
/// content folder should have turned into.
struct CheckContext {
    std::filesystem::path data;
    std::filesystem::path source;
    Plan plan;
};

/// A check pass appends what it finds wrong to the list; it never throws for a
/// fault in the data.
using CheckPass = std::function<void(const CheckContext&, std::vector<Diagnostic>&)>;

struct NamedCheck {
    std::string name;
    CheckPass pass;
};

/// Builds the context for a data folder. The content folder defaults to the one
/// recorded by the last build. Throws std::runtime_error when there is none.
CheckContext MakeCheckContext(const std::filesystem::path& data, std::optional<std::filesystem::path> source,
                              const std::vector<std::filesystem::path>& fonts);

/// The checks every data folder must pass:
///   outputs    every output the content plans exists and starts like its format (PNG, JPEG, Ogg);
///   workbooks  every .nkc file in the data folder reads back.
std::vector<NamedCheck> StandardChecks();

/// Runs the passes in order and gathers everything they found.
std::vector<Diagnostic> RunChecks(const CheckContext& context, const std::vector<NamedCheck>& passes);

}  // namespace nk::content
