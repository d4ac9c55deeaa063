/*
 * Gives storage tests a private folder on disk, short helpers to fill and inspect it, and a
 * capture of logged warnings. TempFolder and LogCapture work by scope: the constructor sets up and
 * the destructor cleans up, so each has to live as long as the code being tested. Neither can be
 * copied, since a copy would clean up a second time.
 */
#pragma once

#include "engine/base/Log.h"

#include <fmt/format.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nk::testing {

/// A fresh, empty folder named after the running test, removed afterwards.
class TempFolder {
public:
    // Needs a running test, because current_test_info is null outside one. Two of these alive in
    // one test would share a path, and the second would empty the first.
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs of two builds at once apart.
        std::string name =
            "nelka-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name();
        // Parameterised tests have slashes in their names, which would otherwise make nested
        // folders.
        std::replace(name.begin(), name.end(), '/', '_');
        _path = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

private:
    std::filesystem::path _path;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

/// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so it must be removed before the object goes.
        // Lines below Warning are dropped, which lets tests count failures by the size of lines.
        _sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) {
                lines.emplace_back(line);
            }
        });
    }
    ~LogCapture() { Log::RemoveSink(_sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Whether one warning or error line holds every given piece.
    bool Has(std::initializer_list<std::string_view> pieces) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return std::all_of(pieces.begin(), pieces.end(),
                               [&](std::string_view piece) { return line.find(piece) != std::string::npos; });
        });
    }

    std::vector<std::string> lines;

private:
    int _sink;
};

}  // namespace nk::testing
