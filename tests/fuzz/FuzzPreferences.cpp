// The player's preferences file, read as the game reads it at start: Preferences never
// throws on a bad file; it moves the file aside whole and starts empty. A file it
// accepts must come back the same after a save: once written, reading and writing
// again gives the same bytes, so no value is lost or changed on the way.

#include "FuzzSupport.h"

#include "engine/storage/FileOps.h"
#include "engine/storage/Preferences.h"

#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::unique_ptr<nk::fuzz::ScratchFolder> scratch;

std::string ReadFile(const fs::path& file) {
    std::string text;
    nk::fuzz::Check(nk::fileops::ReadAll(file, text) == 0, "a file the store wrote cannot be read");
    return text;
}

constexpr std::string_view kProbe = "fuzz-probe";

/// Marks the store changed without changing what it holds (a key set and deleted again),
/// writes it and returns the file's text.
std::string Save(nk::Preferences& preferences) {
    preferences.SetInt(kProbe, 1);
    preferences.DeleteKey(kProbe);
    nk::fuzz::Check(preferences.Flush(), "a store that was read cannot be saved");
    return ReadFile(preferences.File());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nk::fuzz::QuietLog();
    scratch = std::make_unique<nk::fuzz::ScratchFolder>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nk::fuzz::Check;
    scratch->Clear();
    const fs::path file = scratch->Path() / nk::Preferences::kFileName;
    const std::string input(nk::fuzz::AsText(data, size));
    {
        std::ofstream out(file, std::ios::binary);
        out << input;
    }

    nk::Preferences first(file);
    if (!fs::exists(file)) {
        // Refused: the file was moved aside unchanged and the store is empty.
        const fs::path aside = file.string() + ".broken-1";
        Check(fs::exists(aside), "a refused file vanished instead of being moved aside");
        Check(ReadFile(aside) == input, "a refused file was changed when moved aside");
        Check(!first.IsChanged(), "a refused file left the store changed");
        return 0;
    }
    Check(ReadFile(file) == input, "reading the file changed it");
    if (first.HasKey(kProbe))
        return 0;  // the probe would delete the file's own value
    const std::string written = Save(first);

    nk::Preferences second(file);
    Check(fs::exists(file), "the store refused the file it wrote itself");
    Check(Save(second) == written, "a saved store reads back different");
    return 0;
}
