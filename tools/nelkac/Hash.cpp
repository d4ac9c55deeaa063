/*
 * Hashes text and files into 64 bits one byte at a time, so the way the input is cut into chunks
 * does not affect the result.
 */
#include "nelkac/Hash.h"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace nk::content {

namespace {
constexpr uint64_t kPrime = 0x100000001b3ull;
constexpr size_t kReadChunkBytes = 256 * 1024;
}  // namespace

Hasher& Hasher::Add(std::string_view bytes) {
    for (const char c : bytes) {
        // The cast keeps a char above 0x7F, negative where char is signed, from being
        // sign-extended over the upper bits.
        _state = (_state ^ static_cast<uint8_t>(c)) * kPrime;
    }
    return *this;
}

Hasher& Hasher::AddField(std::string_view text) {
    Add(text);
    // The length is given because a plain "\0" literal would make an empty view and add nothing.
    return Add(std::string_view("\0", 1));
}

std::string Hasher::Hex() const {
    return ToHex(_state);
}

std::string ToHex(uint64_t value) {
    return fmt::format("{:016x}", value);
}

uint64_t HashFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    }
    Hasher hasher;
    std::vector<char> buffer(kReadChunkBytes);
    // The last read usually comes up short and fails the stream; gcount still tells how many bytes
    // arrived, so they are hashed before the loop ends.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        hasher.Add(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
    }
    return hasher.Value();
}

}  // namespace nk::content
