#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace nk::content {

/// What the last build left in the data folder: for each output the hash of what
/// made it, and for each input file the hash of its bytes with the size and time
/// they were seen at, so an unchanged file need not be read again.
struct Manifest {
    struct Output {
        std::string key;                  ///< Hash of recipe, compiler version and inputs.
        std::vector<std::string> inputs;  ///< Input paths as given to the recipe.
    };
    struct FileState {
        uint64_t size = 0;
        int64_t modified = 0;  ///< Modification time in the file system's clock ticks.
        uint64_t hash = 0;
    };

    std::filesystem::path source;  ///< The content folder it was built from.
    std::map<std::string, Output> outputs;
    std::map<std::string, FileState> files;

    /// The manifest's place in a data folder.
    static std::filesystem::path PathIn(const std::filesystem::path& dataFolder);

    /// Reads the manifest of a data folder. A missing or unreadable one reads as
    /// empty, which makes the next build rebuild everything.
    static Manifest Load(const std::filesystem::path& dataFolder);

    /// Writes it atomically into the data folder. Throws std::runtime_error on failure.
    void Save(const std::filesystem::path& dataFolder) const;
};

}  // namespace nk::content
