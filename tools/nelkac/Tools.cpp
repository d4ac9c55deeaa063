/*
 * Runs the external tools recipes rely on and reports their failures against the content file
 * being built. RunTool wraps RunProcess and turns both a failed start and a nonzero exit into a
 * BuildFailure; EncodeOgg goes through it, while SoundFont only searches the disk.
 */
#include "nelkac/Tools.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "nelkac/Diagnostic.h"
#include "nelkac/Process.h"

namespace nk::content {

namespace fs = std::filesystem;

namespace {
// Caps how many bytes of a failed tool's output go into the error message.
constexpr size_t kMaxQuotedOutput = 4000;
constexpr const char* kOggQuality = "5";
// Without a given serial oggenc picks a random one, and equal input would give different bytes
// each time.
constexpr const char* kOggSerial = "7265";
}  // namespace

std::string RunTool(const std::vector<std::string>& arguments, const fs::path& sourceFile) {
    ProcessResult result;
    try {
        result = RunProcess(arguments);
    } catch (const std::runtime_error& error) {
        throw BuildFailure(Diagnostic{sourceFile.string(), 0, error.what()});
    }
    // A tool killed by a signal has exit code -1 and so lands here too.
    if (!result.Succeeded()) {
        throw BuildFailure(Diagnostic{
            sourceFile.string(), 0,
            fmt::format("{} failed (exit status {}):\n  {}\n{}", arguments.front(), result.exitCode,
                        DescribeCommand(arguments), result.output.substr(0, kMaxQuotedOutput))});
    }
    return result.output;
}

const fs::path& SoundFont() {
    // The search runs once, on the first call, and its result is kept even when empty. The first
    // place that holds a regular file wins.
    static const fs::path found = [] {
        const std::array<fs::path, 3> places{"/usr/share/sounds/sf3/FluidR3Mono_GM.sf3",
                                             "/usr/share/sounds/sf2/FluidR3Mono_GM.sf3",
                                             "/usr/share/fluidr3mono-gm-soundfont/FluidR3Mono_GM.sf3"};
        for (const fs::path& place : places) {
            if (fs::is_regular_file(place)) {
                return place;
            }
        }
        return fs::path();
    }();
    if (found.empty()) {
        throw std::runtime_error(
            "the sound font FluidR3Mono_GM.sf3 is missing (install fluidr3mono-gm-soundfont)");
    }
    return found;
}

void EncodeOgg(const fs::path& wav, const fs::path& made, const fs::path& sourceFile) {
    RunTool({"oggenc", "--quiet", "-q", kOggQuality, "-s", kOggSerial, "-o", made.string(), wav.string()},
            sourceFile);
}

}  // namespace nk::content
