#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nk {

/// A texture known to the graphics device. 0 stands for "none": a plain white texel.
using TextureId = uint32_t;

/// The shader programs behind the sprite materials. Each is a real shader of the
/// graphics device; a material asset names one and gives its parameters.
enum class ShaderKind : uint8_t {
    Sprite,     // texture times vertex colour
    Highlight,  // brightened towards white
    Blink,      // pulses in step with the global phase; params.x is the speed (1 = the phase itself)
    Ready,      // strong golden pulse
    Burned,     // darkened and desaturated towards charcoal
    Sepia,      // mixes towards sepia by the vertex's `fill`
    Additive,   // texture times colour, added to what lies below
    Text,       // coverage in the red channel of an R8 texture, times vertex colour
    Count
};

enum class BlendMode : uint8_t { Alpha, Additive };

/// One corner of a quad, already placed in framebuffer pixels: x to the right,
/// y downwards from the top-left corner.
struct DrawVertex {
    float x, y;
    float u, v;
    uint32_t color;  // see Color::Packed
    float fill;      // per-instance value read by some shaders (sepia amount, ...)
};

struct ClipRect {
    int x, y, width, height;  // framebuffer pixels, top-left origin
    bool operator==(const ClipRect&) const = default;
};

/// A run of indices drawn with one texture, shader and blend state.
struct DrawCommand {
    TextureId texture = 0;
    ShaderKind shader = ShaderKind::Sprite;
    BlendMode blend = BlendMode::Alpha;
    Vec4 params{0};  // shader parameters of the material
    std::optional<ClipRect> clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// A full-screen pass over what the cameras drew: the tavern's camera shake. The first
/// `commandCount` commands (the cameras up to and including the main one) are drawn into
/// an offscreen picture that is copied to the frame through the pass; the commands after
/// them, the screen-space UI among them, are drawn over the result and stay still.
struct ScreenEffect {
    static constexpr uint32_t kAllCommands = UINT32_MAX;

    bool enabled = false;
    float value = 0;  // the camera's fill setting, handed on; the shake does not read it
    float zoom = 0;   // shake strength: 0 holds still, each step moves a pixel or two further
    uint32_t commandCount = kAllCommands;
};

/// Everything needed to draw one frame, built by the engine and consumed by the
/// graphics device. Building it touches no graphics API.
struct DrawList {
    int width = 0;  // framebuffer size in pixels
    int height = 0;
    Color clearColor = Color::Black();
    float phase = 0;  // the global pulse, sin(5 t)
    float time = 0;   // scaled game time in seconds; blink shaders pulse at sin(5 t speed)
    ScreenEffect effect;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;

    /// The last command may take further quads: there is one, and it does not end the
    /// part of the frame under the screen effect.
    bool LastCommandOpen() const { return !commands.empty() && commands.size() != effect.commandCount; }

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        effect = {};
    }
};

}  // namespace nk
