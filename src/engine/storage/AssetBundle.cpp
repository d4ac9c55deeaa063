/*
 * Turns the bytes of one bundle file into named assets held in memory, or throws a LoadError with
 * a byte offset. AssetBundle::Parse walks the body front to back through a BundleReader, whose
 * cursor moves only after a bounds check, so reads must follow the file's layout. The checksum is
 * compared last, and the lookups then work on the map that Parse filled.
 */
#include "engine/storage/AssetBundle.h"

#include "engine/base/Error.h"

#include <fmt/format.h>
#include <zlib.h>

namespace nk {

namespace {

constexpr size_t kChecksumBytes = 4;

/// Takes little-endian numbers and byte runs from the front of a bundle's body, failing
/// with the offset of the first byte a read would need.
class BundleReader {
public:
    BundleReader(std::span<const uint8_t> body, std::string_view file) : _body(body), _file(file) {}

    size_t Offset() const { return _at; }
    size_t Remaining() const { return _body.size() - _at; }

    template <typename Number>
    Number Take(std::string_view what) {
        Require(sizeof(Number), what);
        Number value = 0;
        // Each byte is widened to Number before the shift, since a 64-bit length shifts by up to
        // 56 bits. The bytes 01 02 00 00 give 1 + 2 * 256 = 513 on any machine.
        for (size_t i = 0; i < sizeof(Number); ++i)
            value |= Number(_body[_at + i]) << (8 * i);
        _at += sizeof(Number);
        return value;
    }

    std::span<const uint8_t> TakeBytes(uint64_t count, std::string_view what) {
        Require(count, what);
        std::span<const uint8_t> bytes = _body.subspan(_at, size_t(count));
        _at += size_t(count);
        return bytes;
    }

    [[noreturn]] void Fail(size_t offset, const std::string& message) const {
        throw LoadError(std::string(_file), fmt::format("at byte {}: {}", offset, message));
    }

private:
    // Compares the count before it is narrowed, so one that passes fits size_t and cannot carry
    // the cursor past the end.
    void Require(uint64_t count, std::string_view what) const {
        if (count > Remaining())
            Fail(_at, fmt::format("{} needs {} bytes, but {} are left", what, count, Remaining()));
    }

    std::span<const uint8_t> _body;
    std::string_view _file;
    size_t _at = 0;
};

}  // namespace

AssetBundle AssetBundle::Parse(std::string name, std::span<const uint8_t> bytes, std::string_view file) {
    constexpr size_t kHeaderBytes = kMagic.size() + 2 * sizeof(uint32_t);
    // The least is 8 + 2 * 4 + 4 = 20 bytes, the size of a bundle with no entries. The check also
    // keeps the subtraction below from wrapping around.
    if (bytes.size() < kHeaderBytes + kChecksumBytes) {
        throw LoadError(std::string(file), fmt::format("at byte {}: a bundle holds at least {} bytes",
                                                       bytes.size(), kHeaderBytes + kChecksumBytes));
    }
    BundleReader reader(bytes.first(bytes.size() - kChecksumBytes), file);
    const std::span<const uint8_t> magic = reader.TakeBytes(kMagic.size(), "the mark");
    if (!std::equal(magic.begin(), magic.end(), kMagic.begin()))
        reader.Fail(0, fmt::format("not a bundle: it does not start with \"{}\"", kMagic));
    if (const uint32_t version = reader.Take<uint32_t>("the version"); version != kVersion)
        reader.Fail(kMagic.size(), fmt::format("version {} is not {}", version, kVersion));
    const size_t countOffset = reader.Offset();
    const uint32_t count = reader.Take<uint32_t>("the entry count");
    // Each entry takes at least its two lengths and one byte of name.
    constexpr size_t kSmallestEntry = sizeof(uint32_t) + 1 + sizeof(uint64_t);
    // Dividing avoids the overflow a product could have where size_t is 32 bits. With 4 + 1 + 8 =
    // 13 bytes as the smallest entry, 30 bytes left allow 2 entries and a count of 3 fails before
    // the loop.
    if (count > reader.Remaining() / kSmallestEntry)
        reader.Fail(countOffset, fmt::format("{} entries cannot fit in {} bytes", count, reader.Remaining()));

    AssetBundle bundle;
    bundle._name = std::move(name);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entryOffset = reader.Offset();
        const uint32_t nameBytes = reader.Take<uint32_t>("an entry's name length");
        if (nameBytes == 0 || nameBytes > kMaxNameBytes) {
            reader.Fail(entryOffset, fmt::format("entry {}: a name of {} bytes (1 to {} are allowed)", i,
                                                 nameBytes, kMaxNameBytes));
        }
        const std::span<const uint8_t> nameText = reader.TakeBytes(nameBytes, "an entry's name");
        std::string asset(nameText.begin(), nameText.end());
        const uint64_t dataBytes = reader.Take<uint64_t>("an entry's data length");
        const std::span<const uint8_t> data = reader.TakeBytes(dataBytes, "entry '" + asset + "'");
        // try_emplace changes nothing when the name is taken, so a repeat becomes an error instead
        // of one entry silently hiding the other.
        if (!bundle._assets.try_emplace(asset, data.begin(), data.end()).second)
            reader.Fail(entryOffset, fmt::format("entry '{}' is in the bundle twice", asset));
    }
    if (reader.Remaining() > 0)
        reader.Fail(reader.Offset(), fmt::format("{} bytes follow the last entry", reader.Remaining()));
    // The lengths are checked first, since they tell more of a cut or padded file; a
    // file whose lengths all fit can still have changed bytes.
    BundleReader tail(bytes.last(kChecksumBytes), file);
    // The tail reader counts from the checksum's own first byte, so a mismatch is reported through
    // the main reader with the offset in the whole file.
    if (tail.Take<uint32_t>("the checksum") !=
        uint32_t(crc32_z(0, bytes.data(), bytes.size() - kChecksumBytes)))
        reader.Fail(bytes.size() - kChecksumBytes,
                    "the checksum does not match the contents (the file is damaged)");
    return bundle;
}

// The span points into the bundle's storage and must not outlive it. An asset of zero bytes also
// gives an empty span; Contains tells it from a missing one.
std::span<const uint8_t> AssetBundle::Load(std::string_view asset) const {
    auto found = _assets.find(asset);
    return found != _assets.end() ? std::span<const uint8_t>(found->second) : std::span<const uint8_t>();
}

std::vector<std::string> AssetBundle::AllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(_assets.size());
    for (const auto& [asset, bytes] : _assets)
        names.push_back(asset);
    return names;
}

}  // namespace nk
