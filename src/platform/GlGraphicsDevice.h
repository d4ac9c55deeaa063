#pragma once

#include "engine/render/GraphicsDevice.h"

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nk {

class SdlWindow;

/// The graphics device on OpenGL ES 3.0. Each frame's vertices and indices stream into
/// one pair of buffers (orphaned every frame); each shader kind is its own program.
/// With the screen effect on, the commands it covers are drawn into an offscreen texture
/// that is copied to the screen through the shake pass, and the rest are drawn over that;
/// otherwise everything goes straight to the screen. Every command with indices is one
/// draw call; the effect's copy is not counted. A texture's mipmaps are remade from its
/// top level when a frame next draws with it after it was made or changed, so that many
/// changes in one frame (an atlas page filling up) cost one remake.
class GlGraphicsDevice : public GraphicsDevice {
public:
    /// Needs the window's context current on this thread. Throws std::runtime_error when
    /// the context is not OpenGL ES 3, or with the log of a shader that does not build.
    explicit GlGraphicsDevice(SdlWindow& window);
    ~GlGraphicsDevice() override;
    GlGraphicsDevice(const GlGraphicsDevice&) = delete;
    GlGraphicsDevice& operator=(const GlGraphicsDevice&) = delete;

    /// Throws std::invalid_argument for an empty size and std::runtime_error for one past
    /// the device's limit or when the device runs out of memory.
    TextureId CreateTexture(int width, int height, const uint8_t* pixels, TextureOptions options) override;
    /// Throws std::invalid_argument for a texture that is not live or a region outside it.
    void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       const uint8_t* pixels) override;
    void DestroyTexture(TextureId texture) override;
    /// Throws std::invalid_argument for a list that reads past its arrays (see CheckDrawList).
    /// Commands naming a texture that is not live draw with white, and say so once in the log.
    void Render(const DrawList& list) override;
    /// Draws the last frame again into an offscreen target and reads it back top row first,
    /// so it does not depend on what the swap left in the back buffer. Alpha is opaque,
    /// as on screen. Empty before the first frame.
    Image ReadPixels() override;
    int LastDrawCalls() const override { return _lastDrawCalls; }

    /// Waits until the GPU has carried out everything asked of it so far.
    void Finish();

private:
    struct Texture {
        uint32_t name = 0;
        int width = 0;
        int height = 0;
        TextureFormat format = TextureFormat::Rgba8;
        bool mipmaps = false;
        bool staleMipmaps = false;  // changed since its mipmaps were last made
    };
    struct SpriteProgram {
        uint32_t program = 0;
        int viewSize = -1, params = -1, phase = -1, time = -1;
    };
    struct EffectProgram {
        uint32_t program = 0;
        int shake = -1, time = -1, viewSize = -1;
    };
    struct RenderTarget {
        uint32_t framebuffer = 0;
        uint32_t texture = 0;
        int width = 0;
        int height = 0;
    };
    // A frame as drawn, its vertices and indices left in the streaming buffers.
    struct Frame {
        int width = 0;
        int height = 0;
        Color clearColor;
        float phase = 0;
        float time = 0;
        ScreenEffect effect;
        std::vector<DrawCommand> commands;
    };

    Texture Allocate(int width, int height, const uint8_t* pixels, TextureOptions options);
    void BuildPrograms();
    void CreateBuffers();
    void Upload(const DrawList& list);
    int DrawFrame(const Frame& frame, uint32_t framebuffer);
    void MarkMipmapsStale(Texture& texture);
    /// Remakes the stale mipmaps of the textures the commands draw with.
    void RefreshMipmaps(std::span<const DrawCommand> commands);
    /// Draws `commands` of the frame into the bound framebuffer, clearing it first when asked.
    int DrawCommands(const Frame& frame, std::span<const DrawCommand> commands, bool clear);
    void DrawEffect(const Frame& frame);
    void PrepareTarget(RenderTarget& target, int width, int height);
    void ReleaseTarget(RenderTarget& target);
    uint32_t TextureName(TextureId texture);
    void ReportErrors(const char* during);

    SdlWindow& _window;
    std::array<SpriteProgram, size_t(ShaderKind::Count)> _programs;
    EffectProgram _effect;
    uint32_t _vertexArray = 0, _vertexBuffer = 0, _indexBuffer = 0, _effectArray = 0;
    size_t _vertexCapacity = 0, _indexCapacity = 0;
    RenderTarget _scene, _capture;
    std::unordered_map<TextureId, Texture> _textures;
    std::unordered_set<TextureId> _reportedMissing;
    TextureId _nextId = 1;
    size_t _staleTextures = 0;
    int _maxTextureSize = 0;
    Frame _last;
    bool _haveFrame = false;
    int _lastDrawCalls = 0;
};

}  // namespace nk
