#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <optional>

namespace nk {

/// One textured quad in framebuffer pixels (top-left origin, y down), corners in the
/// order top-left, top-right, bottom-right, bottom-left.
struct Quad {
    Vec2 corners[4];
    Vec2 uv[4];
    Color color = Color::White();
    float fill = 0;
};

/// The overlap of two clip rectangles; an empty overlap has zero width and height.
ClipRect Intersect(const ClipRect& a, const ClipRect& b);
/// The overlap of two optional clips, where nothing means "no clip".
std::optional<ClipRect> Intersect(std::optional<ClipRect> a, std::optional<ClipRect> b);

/// Appends quads to a DrawList, starting a new command only when the texture,
/// shader, blend, parameters or clip change, so that runs of compatible quads
/// become one draw call. It also joins the list's last command when that one was
/// written by someone else (the text drawer) with the same state.
class DrawBuilder {
public:
    explicit DrawBuilder(DrawList& list) : _list(list) {}

    /// The state of the quads that follow. A null material stands for the plain
    /// sprite shader with alpha blending. `clip` is intersected with the clip stack.
    void SetState(TextureId texture, const Material* material, std::optional<ClipRect> clip = std::nullopt);
    void SetState(TextureId texture, ShaderKind shader, BlendMode blend, Vec4 params,
                  std::optional<ClipRect> clip = std::nullopt);
    void AddQuad(const Quad& quad);
    /// A quad given by its four corners' vertices, in the order of Quad::corners.
    void AddQuad(const DrawVertex (&corners)[4]);
    /// A clip that intersects the current one, for the quads that follow; PopClip
    /// restores the one before.
    void PushClip(ClipRect clip);
    /// Ignored (with a logged warning) when the stack is empty.
    void PopClip();
    std::optional<ClipRect> CurrentClip() const;

    /// The state the next quad is drawn with; firstIndex and indexCount are unused.
    const DrawCommand& State() const { return _state; }
    DrawList& List() { return _list; }

private:
    /// The command the next quad joins, opening one when the last does not fit.
    DrawCommand& OpenCommand();
    void UpdateClip() { _state.clip = Intersect(CurrentClip(), _requestedClip); }

    DrawList& _list;
    DrawCommand _state;
    std::vector<ClipRect> _clips;
    std::optional<ClipRect> _requestedClip;  // the clip of the last SetState
};

}  // namespace nk
