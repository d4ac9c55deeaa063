// nelkac: turns the editable content folder into the data folder the game reads,
// and checks a data folder.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <thread>

#include "nelkac/Builder.h"
#include "nelkac/Check.h"

namespace {

using namespace nk::content;

// The result doubles as the exit code: 0 for an empty list, 1 otherwise. Problems go to stderr,
// which leaves stdout to the listing and the summary.
int Report(const std::vector<Diagnostic>& problems) {
    for (const Diagnostic& problem : problems) {
        fmt::print(stderr, "{}\n", problem.Text());
    }
    return problems.empty() ? 0 : 1;
}

int RunBuild(const BuildOptions& options, bool verbose) {
    // Whatever Build puts into report.errors is printed and sets the status, with the summary
    // still following; an exception would skip both and land in main.
    const BuildReport report = Build(options);
    if (verbose) {
        for (const std::string& output : report.built) {
            fmt::print("built {}\n", output);
        }
        for (const std::string& output : report.removed) {
            fmt::print("removed {}\n", output);
        }
    }
    const int status = Report(report.errors);
    fmt::print("nelkac: {} built, {} up to date, {} removed, {} errors\n", report.built.size(),
               report.upToDate, report.removed.size(), report.errors.size());
    return status;
}

int RunCheck(const std::string& data, const std::string& source) {
    // An omitted --source arrives as an empty string. It has to become nullopt, since
    // MakeCheckContext turns to the manifest only when no path was passed.
    const CheckContext context = MakeCheckContext(
        data, source.empty() ? std::nullopt : std::optional<std::filesystem::path>(source), DefaultFonts());
    const std::vector<Diagnostic> problems = RunChecks(context, StandardChecks());
    const int status = Report(problems);
    fmt::print("nelkac: checked {} outputs, {} problems\n", context.plan.jobs.size(), problems.size());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"nelkac: the content compiler"};
    // Exactly one subcommand must be given, which is why the code after parsing can take "not
    // build" to mean check.
    app.require_subcommand(1);

    BuildOptions options;
    // RunCheck plans with this same list; if the two differed, check would expect other fonts than
    // the build was told to copy.
    options.fonts = DefaultFonts();
    bool verbose = false;
    CLI::App* build = app.add_subcommand("build", "Bring the data folder up to date with the content folder");
    // CLI11 keeps references to the bound variables and fills them while parsing, so they must
    // stay alive until then.
    build->add_option("--source", options.source, "The content folder")->required();
    build->add_option("--out", options.out, "The data folder to write")->required();
    build->add_option("--jobs,-j", options.jobs, "Worker threads (default: one per hardware thread)")
        ->check(CLI::NonNegativeNumber);
    build->add_flag("--verbose,-v", verbose, "List every output made or removed");

    std::string data;
    std::string source;
    CLI::App* check = app.add_subcommand("check", "Verify a built data folder");
    check->add_option("--data", data, "The data folder")->required();
    check->add_option("--source", source, "The content folder (default: the one it was built from)");

    // The macro returns from main by itself on --help or a bad command line, so the code below
    // runs only with the required options filled in.
    CLI11_PARSE(app, argc, argv);
    try {
        if (build->parsed()) {
            return RunBuild(options, verbose);
        }
        return RunCheck(data, source);
    } catch (const std::exception& error) {
        fmt::print(stderr, "nelkac: {}\n", error.what());
        return 1;
    }
}
