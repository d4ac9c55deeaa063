#pragma once

#include "engine/render/AssetSource.h"

namespace nk {

class AssetFolder;

/// Reads the render assets from the game's data folder.
class FolderAssetSource : public AssetSource {
public:
    explicit FolderAssetSource(const AssetFolder& folder) : _folder(folder) {}

    bool Exists(std::string_view path) const override;
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) const override;

private:
    const AssetFolder& _folder;
};

}  // namespace nk
