/*
 * Wraps raw descriptor reading, writing, syncing and closing so that a failure comes back as an
 * errno value. ReadAll and SyncFolder open and close their own descriptor. WriteAll leaves the
 * caller's open, on success and on failure.
 */
#include "engine/storage/FileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace nk::fileops {

namespace {
constexpr size_t kReadChunkBytes = 64 * 1024;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

int WriteAll(int fd, std::span<const char> bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A short write takes only part: of 10 bytes with 4 taken, the next turn offers the last
        // 6.
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return 0;
}

int ReadAll(const std::filesystem::path& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // `out` is untouched when the open fails, but after a failed read it holds the part read so
    // far.
    out.clear();
    char chunk[kReadChunkBytes];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first, since close may overwrite errno.
            int error = errno;
            ::close(fd);
            return error;
        }
        if (got == 0) {
            break;
        }
        out.append(chunk, static_cast<size_t>(got));
    }
    return Close(fd);
}

int SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return error;
    }
    return Close(fd);
}

int Close(int fd) {
    // After a failed close the descriptor is gone on Linux; retrying would be wrong.
    return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace nk::fileops
