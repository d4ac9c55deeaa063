#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nk::content {

/// One asset of a bundle: its name inside the bundle and its bytes.
struct BundleEntry {
    std::string name;
    std::vector<uint8_t> bytes;
};

/// The bytes of a bundle file holding the entries in the order given (the game's
/// AssetBundle reads them). Throws std::runtime_error for an empty or over-long name,
/// or a name given twice.
std::vector<uint8_t> WriteBundle(const std::vector<BundleEntry>& entries);

}  // namespace nk::content
