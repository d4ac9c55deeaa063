#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace nk {

enum class TextureFormat : uint8_t { Rgba8, R8 };
enum class TextureWrap : uint8_t { Clamp, Repeat };

struct TextureOptions {
    TextureFormat format = TextureFormat::Rgba8;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = true;
    bool smooth = true;
};

/// The engine's view of the GPU. The real back end draws with OpenGL ES 3; the
/// null back end keeps only texture sizes and counts what it was asked to draw.
/// All calls come from the main thread.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    /// `pixels` holds width*height texels of the format (may be empty for a blank texture).
    virtual TextureId CreateTexture(int width, int height, const uint8_t* pixels, TextureOptions options) = 0;
    /// Replaces a region; mipmaps are rebuilt if the texture has them.
    virtual void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               const uint8_t* pixels) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    /// Draws the list to the framebuffer and presents it.
    virtual void Render(const DrawList& list) = 0;
    /// The last rendered frame, for screenshots. Empty on the null back end.
    virtual Image ReadPixels() = 0;

    /// How many draw calls the last Render issued.
    virtual int LastDrawCalls() const = 0;
};

}  // namespace nk
