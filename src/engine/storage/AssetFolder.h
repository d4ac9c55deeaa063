#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

/// The game's read-only data folder. Assets are named by paths relative to it
/// ("art/cafe.png"), or by a "file:///" address of a file inside it. Nothing the
/// game reads can name a file outside the folder: absolute paths, ".." parts,
/// other address schemes and links that lead out are all refused.
class AssetFolder {
public:
    /// `root` is made absolute and canonical once, here; a relative root is taken
    /// from the working directory at this moment and never again.
    explicit AssetFolder(const std::filesystem::path& root);

    const std::filesystem::path& Root() const { return _root; }

    /// The file an asset names, or nothing when the name is refused. Does not
    /// check that the file exists.
    std::optional<std::filesystem::path> Resolve(std::string_view asset) const;

    /// The file's contents; nothing, with a logged warning naming the asset and
    /// the reason, when it is refused, missing or unreadable. `wantedBy`, when given,
    /// says in that warning what needed the file.
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view asset,
                                                  std::string_view wantedBy = {}) const;
    std::optional<std::string> ReadText(std::string_view asset, std::string_view wantedBy = {}) const;

private:
    std::optional<std::filesystem::path> Contained(const std::filesystem::path& candidate) const;

    std::filesystem::path _root;
};

}  // namespace nk
