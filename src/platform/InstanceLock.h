#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nk {

/// Keeps a second copy of the game off the same saves: the holder of the lock on a user
/// folder's lock file is the only game playing from that folder. The system lets go of it
/// when the process ends, however it ends.
class InstanceLock {
public:
    /// What trying to take the lock came to.
    struct Outcome;

    /// Takes the lock on `folder`'s lock file, at once or not at all.
    static Outcome Take(const std::filesystem::path& folder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    static constexpr const char* kFileName = "nelka.lock";

private:
    explicit InstanceLock(int descriptor) : _descriptor(descriptor) {}
    int _descriptor = -1;
};

struct InstanceLock::Outcome {
    /// Held while it lives; empty when another copy has it or no lock could be made.
    std::optional<InstanceLock> lock;
    /// Another copy of the game holds the lock.
    bool heldElsewhere = false;
    /// Why no lock could be made at all (a read-only folder, say); empty otherwise.
    std::string problem;
};

}  // namespace nk
