/*
 * Packs a job's input files into one bundle in memory and writes it as the job's output.
 * BuildBundle reads each file and names it by its path below the job's root; WriteBundle then lays
 * the entries out in the order given and ends with a checksum.
 */
#include "nelkac/BundleRecipe.h"

#include <fmt/format.h>
#include <zlib.h>

#include <set>
#include <stdexcept>
#include <string_view>

#include "engine/storage/AssetBundle.h"
#include "nelkac/Recipes.h"

namespace nk::content {

namespace fs = std::filesystem;

namespace {

// The layout AssetBundle reads: a mark, the version and the entry count, then each
// entry's name and bytes after their lengths, then a CRC-32 of all that.
constexpr std::string_view kMagic = AssetBundle::kMagic;
constexpr uint32_t kVersion = AssetBundle::kVersion;
constexpr size_t kMaxNameBytes = AssetBundle::kMaxNameBytes;

template <typename Number>
void Put(std::vector<uint8_t>& out, Number value) {
    // Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02
    // 01.
    for (size_t i = 0; i < sizeof(Number); ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

std::vector<uint8_t> WriteBundle(const std::vector<BundleEntry>& entries) {
    std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
    Put<uint32_t>(out, kVersion);
    Put<uint32_t>(out, static_cast<uint32_t>(entries.size()));
    // Views into the entries' names, valid because `entries` isn't changed during the call.
    std::set<std::string_view> names;
    for (const BundleEntry& entry : entries) {
        if (entry.name.empty() || entry.name.size() > kMaxNameBytes) {
            throw std::runtime_error(
                fmt::format("'{}': a bundle entry's name takes 1 to {} bytes", entry.name, kMaxNameBytes));
        }
        if (!names.insert(entry.name).second) {
            throw std::runtime_error(fmt::format("'{}' is in the bundle twice", entry.name));
        }
        // The name's length takes 4 bytes and the content's takes 8, so an entry "a" with 3 bytes
        // of content fills 4 + 1 + 8 + 3 = 16 bytes.
        Put<uint32_t>(out, static_cast<uint32_t>(entry.name.size()));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        Put<uint64_t>(out, entry.bytes.size());
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    }
    // The checksum is computed before Put appends it, so it covers everything except its own last
    // 4 bytes.
    Put<uint32_t>(out, static_cast<uint32_t>(crc32_z(0, out.data(), out.size())));
    return out;
}

void BuildBundle(const Job& job, const RecipeContext& context) {
    std::vector<BundleEntry> entries;
    for (const fs::path& input : job.inputs) {
        const std::string text = ReadFileText(input);
        // With root "/c/ui", the file "/c/ui/a/b.png" is stored as "a/b.png".
        entries.push_back({input.lexically_relative(job.root).generic_string(),
                           std::vector<uint8_t>(text.begin(), text.end())});
    }
    WriteOutput(WriteBundle(entries), context);
}

}  // namespace nk::content
