#pragma once

// Helpers shared by the fuzz targets. A target returns normally when the reader either
// accepted its input or refused it with the error its contract names; anything else is
// a find, reported by aborting so that libFuzzer (or the corpus replay) records it.

#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace nk::fuzz {

/// Reports a broken promise of the reader under test and stops the run.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz target: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what) {
    if (!holds)
        Fail(what);
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A refusal must say where: the file it was given, and a message that names it.
inline void CheckLoadError(const LoadError& error, std::string_view file) {
    Log::Info("refused: {}", error.what());
    Check(error.File() == file, "the load error names another file");
    Check(error.Line() >= 0, "the load error has a negative line");
    Check(std::string_view(error.what()).find(file) != std::string_view::npos,
          "the load error's message does not name the file");
}

/// Keeps the log quiet: the readers log every refusal, which would drown the fuzzer's
/// output. NELKA_FUZZ_LOG=1 in the environment lets it speak, to look into one input.
inline void QuietLog() {
    const char* wanted = std::getenv("NELKA_FUZZ_LOG");
    Log::SetEcho(wanted != nullptr && std::string_view(wanted) == "1");
}

/// A folder of this process for readers that take files, emptied for each input.
class ScratchFolder {
public:
    ScratchFolder() {
        _path = std::filesystem::temp_directory_path() / ("nelka-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    /// Removes whatever the last input left.
    void Clear() const {
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            std::filesystem::remove_all(entry.path());
    }

private:
    std::filesystem::path _path;
};

}  // namespace nk::fuzz
