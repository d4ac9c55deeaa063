#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nk {

/// Looks up an environment variable; empty values read as unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

/// The process environment, read through getenv.
std::optional<std::string> SystemEnvironment(std::string_view name);

/// Where the player's own files live: the data folder holding preferences and
/// saves, and the desktop, where exported pictures go. Both are absolute paths
/// worked out from the environment by the desktop's conventions, so nothing
/// depends on the working directory.
class UserFolders {
public:
    UserFolders(std::filesystem::path data, std::filesystem::path desktop)
        : _data(std::move(data)), _desktop(std::move(desktop)) {}

    /// The data folder is `explicitData` when given (made absolute once, here),
    /// else $XDG_DATA_HOME/nelka, else ~/.local/share/nelka. The desktop is
    /// XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Desktop.
    /// The home folder is $HOME, else the account's entry in the user database.
    static UserFolders FromEnvironment(const std::optional<std::filesystem::path>& explicitData = {},
                                       const EnvironmentLookup& environment = SystemEnvironment);

    const std::filesystem::path& Data() const { return _data; }
    const std::filesystem::path& Desktop() const { return _desktop; }

    /// Creates the data folder and its parents when missing. On failure logs an
    /// error naming the folder and the reason, and returns false.
    bool EnsureData() const;

private:
    std::filesystem::path _data;
    std::filesystem::path _desktop;
};

/// Reads the desktop entry of a user-dirs.dirs text: lines such as
/// XDG_DESKTOP_DIR="$HOME/Schreibtisch" or XDG_DESKTOP_DIR="/abs/path".
/// Gives nothing when the entry is missing or malformed.
std::optional<std::filesystem::path> ParseDesktopDir(std::string_view userDirs,
                                                     const std::filesystem::path& home);

/// Copies `from` into `toFolder` as `fileName`, or, when that name is taken,
/// as "name (2).ext", "name (3).ext", ... Each name is claimed with an exclusive
/// create, so an existing file is never overwritten, even by a racing writer.
/// Returns the path written. On failure logs an error and returns nothing; a
/// partly written copy is removed. `fileName` must be a plain file name.
std::optional<std::filesystem::path> CopyNoOverwrite(const std::filesystem::path& from,
                                                     const std::filesystem::path& toFolder,
                                                     std::string_view fileName);

/// Copies `from` into `toFolder` as exactly `fileName`, claimed with an exclusive
/// create. When a file of that name is already there, nothing is written and that
/// file is kept. Returns the path written; on any failure (no source, no folder, the
/// name taken, a write error) logs an error naming the file and returns nothing, and
/// a partly written copy is removed. `fileName` must be a plain file name.
std::optional<std::filesystem::path> CopyExclusive(const std::filesystem::path& from,
                                                   const std::filesystem::path& toFolder,
                                                   std::string_view fileName);

}  // namespace nk
