/*
 * Compares a built data folder with a plan worked out afresh from the content folder.
 * MakeCheckContext settles both folders and makes the plan, then RunChecks hands that context to
 * one pass after another. The passes share a single list of findings, which starts with the
 * problems of the plan itself, so faults in the content and faults in the built data come out
 * together.
 */
#include "nelkac/Check.h"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>

#include "engine/base/Error.h"
#include "engine/storage/TableFile.h"
#include "nelkac/Manifest.h"
#include "nelkac/Recipes.h"

namespace nk::content {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";
constexpr std::string_view kOggSignature = "OggS";
constexpr std::string_view kBundleSignature = "NKBUNDLE";

// An empty result means there is nothing to compare: workbooks and plain copies end there, and
// CheckOutputs then asks only that the file exists.
std::string_view SignatureFor(Recipe recipe) {
    switch (recipe) {
        case Recipe::SvgToPng:
            return kPngSignature;
        case Recipe::SvgToJpeg:
            return kJpegSignature;
        case Recipe::Music:
        case Recipe::Sound:
            return kOggSignature;
        case Recipe::Bundle:
            return kBundleSignature;
        default:
            return {};
    }
}

// A file shorter than the signature, or one that cannot be opened, leaves the stream failed and so
// counts as a mismatch.
bool StartsWith(const fs::path& file, std::string_view signature) {
    std::ifstream in(file, std::ios::binary);
    std::string head(signature.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in && head == signature;
}

void CheckOutputs(const CheckContext& context, std::vector<Diagnostic>& problems) {
    for (const Job& job : context.plan.jobs) {
        const fs::path output = context.data / job.output;
        const std::string source = job.inputs.front().string();
        if (!fs::is_regular_file(output)) {
            // A missing output is blamed on the job's first input, while a wrong signature further
            // down is blamed on the output itself.
            problems.push_back({source, 0, fmt::format("its output {} is missing", output.string())});
            continue;
        }
        const std::string_view signature = SignatureFor(job.recipe);
        if (!signature.empty() && !StartsWith(output, signature)) {
            problems.push_back({output.string(), 0, fmt::format("is not a {} file", RecipeName(job.recipe))});
        }
    }
}

void CheckWorkbooks(const CheckContext& context, std::vector<Diagnostic>& problems) {
    for (auto it = fs::recursive_directory_iterator(context.data); it != fs::recursive_directory_iterator();
         ++it) {
        // Dot files and dot folders are passed over. Without disable_recursion_pending the
        // iterator would still go down into a skipped folder.
        if (it->path().filename().string().starts_with('.')) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || it->path().extension() != ".nkc") {
            continue;
        }
        // The workbook that was read is thrown away; what matters is whether reading it throws.
        // Catching inside the loop lets one broken file be reported and the rest still be read.
        try {
            const std::string bytes = ReadFileText(it->path());
            ReadWorkbook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                         it->path().string());
        } catch (const LoadError& error) {
            problems.push_back(FromLoadError(error));
        } catch (const std::exception& error) {
            problems.push_back({it->path().string(), 0, error.what()});
        }
    }
}

}  // namespace

CheckContext MakeCheckContext(const fs::path& data, std::optional<fs::path> source,
                              const std::vector<fs::path>& fonts) {
    if (!fs::is_directory(data)) {
        throw std::runtime_error(fmt::format("{}: the data folder does not exist", data.string()));
    }
    if (!source) {
        // Load gives an empty manifest when there is none to read, so a data folder without a
        // record ends in the throw below.
        source = Manifest::Load(data).source;
    }
    if (source->empty()) {
        throw std::runtime_error(
            fmt::format("{}: no build recorded its content folder; pass --source", data.string()));
    }
    return CheckContext{data, *source, PlanBuild(*source, fonts)};
}

std::vector<NamedCheck> StandardChecks() {
    return {{"outputs", CheckOutputs}, {"workbooks", CheckWorkbooks}};
}

std::vector<Diagnostic> RunChecks(const CheckContext& context, const std::vector<NamedCheck>& passes) {
    // A missing content folder shows up only through this copy: its plan has no jobs, so
    // CheckOutputs has nothing to complain of.
    std::vector<Diagnostic> problems = context.plan.problems;
    for (const NamedCheck& check : passes) {
        check.pass(context, problems);
    }
    return problems;
}

}  // namespace nk::content
