/*
 * Answers asset queries by passing each path to the AssetFolder it refers to, which must outlive
 * it; a directory or failed file query counts as absent.
 */
#include "engine/render/FolderAssetSource.h"

#include "engine/storage/AssetFolder.h"

#include <filesystem>

namespace nk {

bool FolderAssetSource::Exists(std::string_view path) const {
    auto file = _folder.Resolve(path);
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}

std::optional<std::vector<uint8_t>> FolderAssetSource::ReadBytes(std::string_view path) const {
    return _folder.ReadBytes(path);
}

}  // namespace nk
