/*
 * Collects quads into the vertex, index and command arrays of a draw list, using as few commands
 * as the drawing order allows. SetState and the clip stack prepare the state for later quads;
 * AddQuad then asks OpenCommand for a command with that state and extends its index range. Quads
 * already added keep the state they were added with.
 */
#include "engine/render/DrawBuilder.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace nk {

namespace {

// Leaves out the index range, which differs between commands and grows as quads join one.
bool SameState(const DrawCommand& a, const DrawCommand& b) {
    return a.texture == b.texture && a.shader == b.shader && a.blend == b.blend && a.params == b.params &&
           a.clip == b.clip;
}

// Two triangles sharing the diagonal from corner 0 to corner 2; with a base of 8 they become 8, 9,
// 10 and 8, 10, 11.
constexpr uint32_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};

}  // namespace

// {0, 0, 100, 50} and {60, 20, 100, 100} give {60, 20, 40, 30}. Rectangles that only touch or lie
// apart give one of size 0, never a negative size.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top)
        return ClipRect{left, top, 0, 0};
    return ClipRect{left, top, right - left, bottom - top};
}

// No value means unclipped, unlike an empty rectangle, which hides everything.
std::optional<ClipRect> Intersect(std::optional<ClipRect> a, std::optional<ClipRect> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return Intersect(*a, *b);
}

void DrawBuilder::SetState(TextureId texture, const Material* material, std::optional<ClipRect> clip) {
    if (material) {
        SetState(texture, material->shader, material->blend, material->params, clip);
    } else {
        SetState(texture, ShaderKind::Sprite, BlendMode::Alpha, Vec4(0), clip);
    }
}

void DrawBuilder::SetState(TextureId texture, ShaderKind shader, BlendMode blend, Vec4 params,
                           std::optional<ClipRect> clip) {
    _state.texture = texture;
    _state.shader = shader;
    _state.blend = blend;
    _state.params = params;
    _requestedClip = clip;
    UpdateClip();
}

// Reuses the last command only if it is open, its indices end where the next ones begin and its
// state matches; otherwise a new one starts there. The reference holds until another command is
// added.
DrawCommand& DrawBuilder::OpenCommand() {
    const auto indexCount = uint32_t(_list.indices.size());
    if (_list.LastCommandOpen()) {
        DrawCommand& last = _list.commands.back();
        if (last.firstIndex + last.indexCount == indexCount && SameState(last, _state))
            return last;
    }
    DrawCommand& command = _list.commands.emplace_back(_state);
    command.firstIndex = indexCount;
    command.indexCount = 0;
    return command;
}

void DrawBuilder::AddQuad(const Quad& quad) {
    const uint32_t color = quad.color.Packed();
    DrawVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = {quad.corners[i].x, quad.corners[i].y, quad.uv[i].x, quad.uv[i].y, color, quad.fill};
    }
    AddQuad(corners);
}

void DrawBuilder::AddQuad(const DrawVertex (&corners)[4]) {
    // Tested before OpenCommand, so a hidden quad leaves no empty command behind.
    if (_state.clip && (_state.clip->width <= 0 || _state.clip->height <= 0))
        return;  // clipped away whole
    DrawCommand& command = OpenCommand();
    const auto base = uint32_t(_list.vertices.size());
    _list.vertices.insert(_list.vertices.end(), std::begin(corners), std::end(corners));
    for (uint32_t corner : kQuadIndices)
        _list.indices.push_back(base + corner);
    command.indexCount += 6;
}

void DrawBuilder::PushClip(ClipRect clip) {
    // Stored already cut to the clip below it, so a nested clip can only narrow the area and
    // PopClip restores the outer one by dropping the top.
    _clips.push_back(_clips.empty() ? clip : Intersect(_clips.back(), clip));
    UpdateClip();
}

void DrawBuilder::PopClip() {
    if (_clips.empty()) {
        Log::Warning("DrawBuilder::PopClip without a matching PushClip");
        return;
    }
    _clips.pop_back();
    UpdateClip();
}

std::optional<ClipRect> DrawBuilder::CurrentClip() const {
    if (_clips.empty())
        return std::nullopt;
    return _clips.back();
}

}  // namespace nk
