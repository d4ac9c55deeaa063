/*
 * Stands in for a GPU by validating what it is given and recording the results. Textures live in a
 * map keyed by id, and creating, updating and destroying them edit that map; Render checks the
 * list and updates two counters. The two Check functions are free functions that report bad input
 * by throwing, and they run before the device changes any state, so a rejected call leaves it as
 * it was.
 */
#include "engine/render/NullGraphicsDevice.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace nk {

void CheckDrawList(const DrawList& list) {
    if (list.width < 0 || list.height < 0) {
        throw std::invalid_argument(
            fmt::format("draw list has a negative size {}x{}", list.width, list.height));
    }
    for (const DrawCommand& command : list.commands) {
        // The sum is formed in size_t so that, where that is 64 bits wide, two large 32-bit values
        // cannot wrap to a small one. The end is exclusive: firstIndex 6 with indexCount 6 fits 12
        // indices exactly and fails with 11.
        if (size_t(command.firstIndex) + command.indexCount > list.indices.size()) {
            throw std::invalid_argument(
                fmt::format("draw command reads indices {}..{} of {}", command.firstIndex,
                            size_t(command.firstIndex) + command.indexCount, list.indices.size()));
        }
        if (command.shader >= ShaderKind::Count) {
            throw std::invalid_argument(fmt::format("draw command names shader {}", int(command.shader)));
        }
    }
    // The highest index stands for all of them, including indices that no command uses. The guard
    // is needed because max_element of an empty range gives an iterator that must not be
    // dereferenced.
    if (!list.indices.empty()) {
        uint32_t highest = *std::max_element(list.indices.begin(), list.indices.end());
        if (highest >= list.vertices.size()) {
            throw std::invalid_argument(
                fmt::format("draw list index {} is past its {} vertices", highest, list.vertices.size()));
        }
    }
}

void CheckTextureRegion(int textureWidth, int textureHeight, int x, int y, int width, int height) {
    if (textureWidth <= 0 || textureHeight <= 0) {
        throw std::invalid_argument(fmt::format("texture size {}x{} is empty", textureWidth, textureHeight));
    }
    // A region may touch the far edges and may have zero width or height: 2 texels at x = 2 fit a
    // texture 4 wide, while 3 do not.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > textureWidth || y + height > textureHeight) {
        throw std::invalid_argument(fmt::format("region {}x{} at ({}, {}) is outside a {}x{} texture", width,
                                                height, x, y, textureWidth, textureHeight));
    }
}

namespace {

size_t TexelBytes(TextureFormat format) {
    return format == TextureFormat::R8 ? 1 : 4;
}

}  // namespace

TextureId NullGraphicsDevice::CreateTexture(int width, int height, const uint8_t* pixels,
                                            TextureOptions options) {
    // Passing the texture's own size as the region reduces this to a check that both dimensions
    // are positive.
    CheckTextureRegion(width, height, 0, 0, width, height);
    // Ids count up from 1, which leaves 0 to mean "none".
    TextureId id = _nextId++;
    TextureInfo& info = _textures.emplace(id, TextureInfo{width, height, options, {}}).first->second;
    if (_keepTexels) {
        // Texels start as zeros, so a texture created without pixels still has a full-sized buffer
        // for UpdateTexture to write into.
        info.texels.assign(size_t(width) * size_t(height) * TexelBytes(options.format), 0);
        if (pixels)
            std::copy_n(pixels, info.texels.size(), info.texels.begin());
    }
    return id;
}

void NullGraphicsDevice::UpdateTexture(TextureId texture, int x, int y, int width, int height,
                                       const uint8_t* pixels) {
    auto found = _textures.find(texture);
    if (found == _textures.end()) {
        throw std::invalid_argument(fmt::format("texture {} is not live", texture));
    }
    TextureInfo& info = found->second;
    CheckTextureRegion(info.width, info.height, x, y, width, height);
    // Comes after the checks, so a dead id or a bad region throws even when texels are not kept.
    if (!_keepTexels || !pixels)
        return;
    const size_t texel = TexelBytes(info.options.format), row = size_t(width) * texel;
    // Source rows are tightly packed while destination rows are a whole texture width apart, hence
    // the copy line by line. For a 2-wide Rgba8 region at (1, 2) of a texture 4 wide, each row is
    // 8 bytes and the first lands at byte (2 * 4 + 1) * 4 = 36.
    for (int line = 0; line < height; ++line) {
        std::copy_n(
            pixels + size_t(line) * row, row,
            info.texels.begin() + ptrdiff_t((size_t(y + line) * size_t(info.width) + size_t(x)) * texel));
    }
}

void NullGraphicsDevice::DestroyTexture(TextureId texture) {
    // Destroying 0 is a silent no-op; another id that is not in the map only logs a warning.
    if (texture != 0 && _textures.erase(texture) == 0) {
        Log::Warning("destroying texture {}, which is not live", texture);
    }
}

void NullGraphicsDevice::Render(const DrawList& list) {
    CheckDrawList(list);
    _lastDrawCalls = int(std::count_if(list.commands.begin(), list.commands.end(),
                                       [](const DrawCommand& command) { return command.indexCount > 0; }));
    ++_frames;
}

std::optional<NullGraphicsDevice::TextureInfo> NullGraphicsDevice::Find(TextureId texture) const {
    auto found = _textures.find(texture);
    if (found == _textures.end())
        return std::nullopt;
    // Returns a copy, kept texels included, so it does not follow later updates.
    return found->second;
}

const uint8_t* NullGraphicsDevice::Texel(TextureId texture, int x, int y) const {
    auto found = _textures.find(texture);
    if (found == _textures.end() || found->second.texels.empty())
        return nullptr;
    const TextureInfo& info = found->second;
    if (x < 0 || y < 0 || x >= info.width || y >= info.height)
        return nullptr;
    // Points into the device's own buffer: later updates show through it, and it dangles once the
    // texture is destroyed.
    return info.texels.data() +
           (size_t(y) * size_t(info.width) + size_t(x)) * TexelBytes(info.options.format);
}

}  // namespace nk
