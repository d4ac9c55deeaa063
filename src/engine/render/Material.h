#pragma once

#include "engine/render/DrawList.h"

#include <memory>
#include <string>

namespace nk {

/// A look for sprites and images: which shader draws them, how they blend and the
/// shader's parameters. Materials are assets, shared by every renderer that uses
/// them; a renderer may also have a private copy to change.
struct Material {
    std::string name;
    ShaderKind shader = ShaderKind::Sprite;
    BlendMode blend = BlendMode::Alpha;
    Vec4 params{0};
    float fill = 0;  // "_Fill": read by the sepia shader
    /// "_TintColor": multiplies the colour of every particle a particle system draws
    /// with this material (sprites ignore it).
    Color tintColor = Color::White();

    bool UsesShaderOf(const Material& other) const { return shader == other.shader && blend == other.blend; }
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace nk
