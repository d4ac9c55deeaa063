/*
 * Works out the player's data and desktop folders from the environment, and copies files into a
 * folder without replacing what is there. FromEnvironment takes each path from the most specific
 * source down to a default under the home folder; an empty path stands for "not known", which
 * EnsureData reports for the data folder. ParseDesktopDir interprets the text that FromEnvironment
 * loads. Both public copy functions go through CopyInto, which checks the name, opens the source,
 * claims a new target and only then moves bytes, removing the target if that fails.
 */
#include "engine/storage/UserFolders.h"

#include "engine/base/Log.h"
#include "engine/storage/FileOps.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace nk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAppFolder = "nelka";
constexpr std::string_view kDesktopKey = "XDG_DESKTOP_DIR";
// The last name tried ends in "(9999)"; if that is taken as well, CreateFreshFile gives up with
// EEXIST.
constexpr int kMaxCopyNumber = 9999;
// Copies get this mode, narrowed by the process umask, rather than the source file's permissions.
constexpr mode_t kCopyMode = 0644;
constexpr size_t kCopyChunkBytes = 64 * 1024;

// Gives an empty path when neither source names a home; FromEnvironment tests for that before
// appending to it.
fs::path HomeFolder(const EnvironmentLookup& environment) {
    if (auto home = environment("HOME")) {
        return *home;
    }
    // getpwuid_r puts the entry's strings in this buffer, so pw_dir is valid only while it lives;
    // the returned path holds its own copy.
    std::vector<char> scratch(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    // The call also returns 0 when the user has no entry, leaving `found` null, so both are
    // checked.
    if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

/// An XDG base folder from the environment; the rules accept absolute paths only.
fs::path BaseFolder(const EnvironmentLookup& environment, std::string_view variable,
                    const fs::path& fallback) {
    if (auto value = environment(variable)) {
        fs::path path(*value);
        // A relative value counts as unset: XDG_DATA_HOME=data yields the fallback.
        if (path.is_absolute()) {
            return path;
        }
    }
    return fallback;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // '\r' is cut at the back only, which takes care of lines that end in "\r\n".
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

/// The text between the quotes of `"..."`, with backslash escapes undone.
std::optional<std::string> Unquote(std::string_view value) {
    if (value.size() < 2 || value.front() != '"') {
        return std::nullopt;
    }
    std::string out;
    for (size_t i = 1; i < value.size(); ++i) {
        char c = value[i];
        // The closing quote must be the last character: `"/a" x` gives nothing, as does a value
        // with no closing quote.
        if (c == '"') {
            return i + 1 == value.size() ? std::optional(out) : std::nullopt;
        }
        // The escaped character is taken as it is, so `\"` adds a quote instead of ending the
        // value.
        if (c == '\\' && i + 1 < value.size()) {
            c = value[++i];
        }
        out.push_back(c);
    }
    return std::nullopt;
}

/// Splits "name.ext" into "name" and ".ext"; a leading dot belongs to the name.
std::pair<std::string, std::string> SplitExtension(std::string_view fileName) {
    // Only the last dot counts: "a.tar.gz" splits into "a.tar" and ".gz", while ".hidden" has no
    // extension.
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {std::string(fileName), {}};
    }
    return {std::string(fileName.substr(0, dot)), std::string(fileName.substr(dot))};
}

// Keeps `folder / name` inside the folder: an absolute name would replace the folder and ".."
// would leave it. A NUL would cut the name short at c_str().
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

/// Copies every byte from one descriptor to another; 0 or the errno value.
int CopyBytes(int from, int to) {
    std::vector<char> chunk(kCopyChunkBytes);
    for (;;) {
        ssize_t got = ::read(from, chunk.data(), chunk.size());
        if (got < 0) {
            // A signal arrived before any data was read, so the same read is tried again.
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        if (int error = fileops::WriteAll(to, {chunk.data(), static_cast<size_t>(got)})) {
            return error;
        }
    }
}

// O_EXCL makes the existence check and the creation one step, so two writers cannot both claim a
// name. A taken name fails with EEXIST.
int CreateExclusive(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kCopyMode);
}

/// Claims the first free numbered name in the folder (only the name itself when
/// `numbered` is false); -1 with errno set on failure.
int CreateFreshFile(const fs::path& folder, std::string_view fileName, bool numbered, fs::path& claimed) {
    auto [stem, extension] = SplitExtension(fileName);
    const int last = numbered ? kMaxCopyNumber : 1;
    for (int number = 1; number <= last; ++number) {
        std::string name =
            number == 1 ? std::string(fileName) : fmt::format("{} ({}){}", stem, number, extension);
        // Set before the attempt, so that on failure the caller can still name the path in its
        // log. With "shot.png" taken, the second try is "shot (2).png".
        claimed = folder / name;
        int fd = CreateExclusive(claimed);
        // Only a taken name is worth another number; a missing folder or denied access would fail
        // for each of them.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::optional<std::string> SystemEnvironment(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string(value);
}

UserFolders UserFolders::FromEnvironment(const std::optional<fs::path>& explicitData,
                                         const EnvironmentLookup& environment) {
    fs::path home = HomeFolder(environment);
    fs::path data;
    if (explicitData && !explicitData->empty()) {
        std::error_code error;
        // Resolved once against the current folder, so a later change of working directory does
        // not move the data. If that fails, the path is kept as given.
        data = fs::absolute(*explicitData, error);
        if (error) {
            data = *explicitData;
        }
    } else {
        fs::path base =
            BaseFolder(environment, "XDG_DATA_HOME", home.empty() ? fs::path() : home / ".local/share");
        // Without this test an unknown home would turn into the relative path "nelka".
        data = base.empty() ? fs::path() : base / kAppFolder;
    }

    fs::path desktop = home.empty() ? fs::path() : home / "Desktop";
    fs::path config =
        BaseFolder(environment, "XDG_CONFIG_HOME", home.empty() ? fs::path() : home / ".config");
    std::string userDirs;
    // An unreadable file or one without a usable entry is no error: ~/Desktop stays.
    if (!config.empty() && fileops::ReadAll(config / "user-dirs.dirs", userDirs) == 0) {
        if (auto parsed = ParseDesktopDir(userDirs, home)) {
            desktop = *parsed;
        }
    }
    return UserFolders(data.lexically_normal(), desktop.lexically_normal());
}

bool UserFolders::EnsureData() const {
    if (_data.empty()) {
        Log::Error("user data folder: no home folder is known; set HOME or pass a folder explicitly");
        return false;
    }
    std::error_code error;
    fs::create_directories(_data, error);
    // create_directories succeeds on a folder that already exists, so a second call is harmless.
    if (error || !fs::is_directory(_data)) {
        Log::Error("user data folder '{}' cannot be created: {}", _data.string(),
                   error ? error.message() : "a file of that name is in the way");
        return false;
    }
    return true;
}

std::optional<fs::path> ParseDesktopDir(std::string_view userDirs, const fs::path& home) {
    std::optional<fs::path> found;
    while (!userDirs.empty()) {
        size_t end = userDirs.find('\n');
        std::string_view line = Trim(userDirs.substr(0, end));
        // Advances before any `continue` below, so a skipped line cannot be read again forever.
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        if (line.empty() || line.front() == '#' || !line.starts_with(kDesktopKey)) {
            continue;
        }
        // What follows the key must be '=' after optional blanks, which rejects longer names that
        // merely begin with the key.
        line = Trim(line.substr(kDesktopKey.size()));
        if (line.empty() || line.front() != '=') {
            continue;
        }
        auto value = Unquote(Trim(line.substr(1)));
        if (!value) {
            continue;
        }
        std::string_view path = *value;
        if (path == "$HOME" || path.starts_with("$HOME/")) {
            if (home.empty()) {
                continue;
            }
            path.remove_prefix(std::string_view("$HOME").size());
            // "$HOME/Pictures" leaves "/Pictures" here; relative_path drops the slash, since
            // appending an absolute path would discard `home`. "$HOME" and "$HOME/" give `home`
            // itself.
            found = path.size() <= 1 ? home : home / fs::path(path).relative_path();
        } else if (path.starts_with('/')) {
            found = fs::path(path);
        }
        // The last valid entry wins, as with any shell-style assignment.
    }
    return found;
}

namespace {

std::optional<fs::path> CopyInto(const fs::path& from, const fs::path& toFolder, std::string_view fileName,
                                 bool numbered) {
    if (!IsPlainFileName(fileName)) {
        Log::Error("copy of '{}': '{}' is not a plain file name", from.string(), fileName);
        return std::nullopt;
    }
    // Opened before a target is claimed, so a missing source leaves no empty file behind.
    int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        Log::Error("copy of '{}' failed: {}", from.string(), fileops::ErrnoText(errno));
        return std::nullopt;
    }
    fs::path target;
    int destination = CreateFreshFile(toFolder, fileName, numbered, target);
    if (destination < 0) {
        // Saved at once, because logging may change errno.
        int reason = errno;
        if (reason == EEXIST && !numbered)
            Log::Error("copy of '{}' to '{}' not made: a file of that name is there already; it is kept",
                       from.string(), target.string());
        else
            Log::Error("copy of '{}' into '{}' failed: {}", from.string(), target.string(),
                       fileops::ErrnoText(reason));
        ::close(source);
        return std::nullopt;
    }
    int error = CopyBytes(source, destination);
    ::close(source);
    // Some file systems report a failed write only on close, so this result counts too; an earlier
    // copy error takes precedence.
    int closeError = fileops::Close(destination);
    if (error == 0) {
        error = closeError;
    }
    if (error != 0) {
        Log::Error("copy of '{}' to '{}' failed: {}", from.string(), target.string(),
                   fileops::ErrnoText(error));
        ::unlink(target.c_str());
        return std::nullopt;
    }
    return target;
}

}  // namespace

std::optional<fs::path> CopyNoOverwrite(const fs::path& from, const fs::path& toFolder,
                                        std::string_view fileName) {
    return CopyInto(from, toFolder, fileName, true);
}

std::optional<fs::path> CopyExclusive(const fs::path& from, const fs::path& toFolder,
                                      std::string_view fileName) {
    return CopyInto(from, toFolder, fileName, false);
}

}  // namespace nk
