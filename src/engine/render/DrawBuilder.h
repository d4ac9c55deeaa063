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

/// Appends quads to a DrawList, starting a new command only when the texture,
/// shader, blend, parameters or clip change, so that runs of compatible quads
/// become one draw call.
class DrawBuilder {
public:
    explicit DrawBuilder(DrawList& list) : _list(list) {}

    void SetState(TextureId texture, const Material* material, std::optional<ClipRect> clip);
    void SetState(TextureId texture, ShaderKind shader, BlendMode blend, Vec4 params,
                  std::optional<ClipRect> clip);
    void AddQuad(const Quad& quad);
    /// A clip that intersects the current one; PopClip restores it.
    void PushClip(ClipRect clip);
    void PopClip();
    std::optional<ClipRect> CurrentClip() const;

    DrawList& List() { return _list; }

private:
    DrawList& _list;
    DrawCommand _state;
    std::vector<ClipRect> _clips;
};

}  // namespace nk
