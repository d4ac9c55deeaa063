#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace nk::content {

/// A 64-bit FNV-1a running hash: enough to tell whether the inputs of an output
/// changed, not meant to resist anyone trying to collide it.
class Hasher {
public:
    Hasher& Add(std::string_view bytes);
    /// Adds the text and a separator, so that ("ab","c") and ("a","bc") differ.
    Hasher& AddField(std::string_view text);
    uint64_t Value() const { return _state; }
    std::string Hex() const;

private:
    uint64_t _state = 0xcbf29ce484222325ull;
};

std::string ToHex(uint64_t value);

/// Hash of a whole file's bytes. Throws std::runtime_error when it cannot be read.
uint64_t HashFile(const std::filesystem::path& file);

}  // namespace nk::content
