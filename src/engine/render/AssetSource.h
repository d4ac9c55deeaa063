#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

/// Where the render libraries read their files (pictures, sidecars, materials) by
/// asset path. Both calls must be safe from worker threads at once.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    /// Whether the file is there; never logs.
    virtual bool Exists(std::string_view path) const = 0;
    /// The file's bytes, or nothing (the source may log why).
    virtual std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) const = 0;
};

/// Files held in memory, for tests and for pictures made at run time.
class MemoryAssets : public AssetSource {
public:
    void Put(std::string path, std::vector<uint8_t> bytes) {
        std::lock_guard lock(_mutex);
        _files[std::move(path)] = std::move(bytes);
    }
    void Put(std::string path, std::string_view text) {
        Put(std::move(path), std::vector<uint8_t>(text.begin(), text.end()));
    }

    bool Exists(std::string_view path) const override {
        std::lock_guard lock(_mutex);
        return _files.find(path) != _files.end();
    }
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) const override {
        std::lock_guard lock(_mutex);
        auto found = _files.find(path);
        if (found == _files.end())
            return std::nullopt;
        return found->second;
    }

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::vector<uint8_t>, std::less<>> _files;
};

}  // namespace nk
