#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

/// A set of named assets that travels as one file, read whole into memory. The content
/// compiler writes one for each folder of content/bundles/.
///
/// The file, all numbers little-endian:
///
///     8 bytes    "NKBUNDLE"
///     u32        format version (1)
///     u32        entry count
///     per entry: u32 name length, the name (UTF-8, '/'-separated), u64 data length, the data
///     u32        CRC-32 of every byte before it
///
/// Names are unique and not empty.
class AssetBundle {
public:
    static constexpr std::string_view kMagic = "NKBUNDLE";
    static constexpr uint32_t kVersion = 1;
    /// The longest entry name accepted, in bytes.
    static constexpr uint32_t kMaxNameBytes = 4096;

    /// Reads a bundle from the bytes of `file` (which names it in errors). Every length
    /// is checked against the bytes that remain before anything is taken, so a short,
    /// long or garbled file costs no more memory than its own size. Throws LoadError
    /// naming the file and the byte offset of the fault.
    static AssetBundle Parse(std::string name, std::span<const uint8_t> bytes, std::string_view file);

    const std::string& Name() const { return _name; }
    size_t Count() const { return _assets.size(); }
    bool Contains(std::string_view asset) const { return _assets.find(asset) != _assets.end(); }
    /// The asset's bytes; empty when the bundle has no such asset.
    std::span<const uint8_t> Load(std::string_view asset) const;
    /// Every asset's name, sorted.
    std::vector<std::string> AllAssetNames() const;

private:
    std::string _name;
    std::map<std::string, std::vector<uint8_t>, std::less<>> _assets;
};

}  // namespace nk
