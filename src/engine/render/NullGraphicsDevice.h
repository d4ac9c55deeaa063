#pragma once

#include "engine/render/GraphicsDevice.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace nk {

/// Throws std::invalid_argument when the list could not be drawn as it stands: a
/// negative size, a command whose indices run past the index array, or an index past
/// the vertex array. Both graphics back ends check every list with it.
void CheckDrawList(const DrawList& list);

/// Throws std::invalid_argument when a texture of that size and pixel region cannot exist.
void CheckTextureRegion(int textureWidth, int textureHeight, int x, int y, int width, int height);

/// A graphics device that draws nothing. It keeps the textures' sizes and options so
/// the engine's loaders can be checked, and counts each non-empty command of a list as
/// one draw call, as the real device would issue it. Made with `keepTexels`, it also
/// keeps every texture's texels as they were sent, so a test can read what reached it.
class NullGraphicsDevice : public GraphicsDevice {
public:
    struct TextureInfo {
        int width = 0;
        int height = 0;
        TextureOptions options;
        std::vector<uint8_t> texels;  // row by row, empty unless the device keeps them
    };

    explicit NullGraphicsDevice(bool keepTexels = false) : _keepTexels(keepTexels) {}

    TextureId CreateTexture(int width, int height, const uint8_t* pixels, TextureOptions options) override;
    void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       const uint8_t* pixels) override;
    void DestroyTexture(TextureId texture) override;
    void Render(const DrawList& list) override;
    Image ReadPixels() override { return {}; }
    int LastDrawCalls() const override { return _lastDrawCalls; }

    /// The texture's size and options, or nothing when the id is not (or no longer) live.
    std::optional<TextureInfo> Find(TextureId texture) const;
    /// The texel at (x, y) of a live texture (4 bytes for Rgba8, 1 for R8), or null when
    /// the device does not keep texels or the texture or place does not exist.
    const uint8_t* Texel(TextureId texture, int x, int y) const;
    size_t TextureCount() const { return _textures.size(); }
    int FramesRendered() const { return _frames; }

private:
    std::unordered_map<TextureId, TextureInfo> _textures;
    bool _keepTexels = false;
    TextureId _nextId = 1;
    int _lastDrawCalls = 0;
    int _frames = 0;
};

}  // namespace nk
