#pragma once

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"

#include <memory>
#include <string>

namespace nk {

/// A picture to draw: a rectangle of a texture (possibly an atlas page) with its
/// size in pixels, its pivot and its density. Sprites are shared and immutable;
/// they are handed out by the SpriteLibrary as shared pointers.
struct Sprite {
    std::string name;  // the asset path it was loaded from, e.g. "Sprites/Loading/reel"
    TextureId texture = 0;
    Vec2 uvMin{0}, uvMax{1};    // texture coordinates of the rectangle (v grows downwards)
    Vec2 size{0};               // pixels
    Vec2 pivot{0.5f};           // 0..1 from the lower-left corner
    float pixelsPerUnit = 100;  // world units are size / pixelsPerUnit
    Vec4 border{0};             // nine-slice insets in pixels: left, bottom, right, top

    Vec2 WorldSize() const { return size / pixelsPerUnit; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace nk
