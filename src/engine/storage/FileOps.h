#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace nk::fileops {

// Thin checked wrappers over the POSIX calls that the storage code needs to
// get durability right. Each returns 0 on success or the errno value, so that
// callers can log the path together with the reason.

/// The system's text for an errno value.
std::string ErrnoText(int error);

/// Writes every byte, retrying after signals and short writes.
int WriteAll(int fd, std::span<const char> bytes);

/// Reads the whole file at `path` into `out`.
int ReadAll(const std::filesystem::path& path, std::string& out);

/// Flushes a folder's entries to disk, so that a rename into it survives a crash.
int SyncFolder(const std::filesystem::path& folder);

/// Closes `fd`; a failing close is reported (it may carry a delayed write error).
int Close(int fd);

}  // namespace nk::fileops
