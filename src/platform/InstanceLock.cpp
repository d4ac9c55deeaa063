/*
 * Opens the lock file in a folder and puts a non-blocking exclusive flock on it. The open
 * descriptor is the lock, so it passes from object to object by moves and ends with the last
 * owner.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace nk {

InstanceLock::Outcome InstanceLock::Take(const std::filesystem::path& folder) {
    Outcome outcome;
    std::filesystem::path file = folder / kFileName;
    int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Kept before the read-only retry can change errno, so a failure reports why the read-write
    // open was refused.
    int openError = errno;
    // In a folder that can't be written, a lock file left from an earlier game still locks.
    if (descriptor < 0 && (openError == EROFS || openError == EACCES))
        descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        outcome.problem = "can't open " + file.string() + ": " + std::strerror(openError);
        return outcome;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno.
        int error = errno;
        close(descriptor);
        if (error == EWOULDBLOCK)
            outcome.heldElsewhere = true;
        else
            outcome.problem = "can't lock " + file.string() + ": " + std::strerror(error);
        return outcome;
    }
    outcome.lock = InstanceLock(descriptor);
    return outcome;
}

// The source is left at -1, so one object alone closes the descriptor.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : _descriptor(std::exchange(other._descriptor, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is let go before the other is taken over.
        if (_descriptor >= 0)
            close(_descriptor);
        _descriptor = std::exchange(other._descriptor, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    if (_descriptor >= 0)
        close(_descriptor);  // closing lets go of the lock
}

}  // namespace nk
