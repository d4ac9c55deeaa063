#pragma once

#include "engine/render/AssetSource.h"
#include "engine/render/Material.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace nk {

/// The shader named in data ("Blink"), or nothing.
std::optional<ShaderKind> ShaderByName(std::string_view name);
std::string_view ShaderName(ShaderKind shader);

/// Reads a material file:
///     <material shader="Blink" blend="alpha" params="1 0 0 0" fill="0" tintColor="#ffffffff"/>
/// Every attribute but `shader` is optional. Throws LoadError naming `file` and line.
Material ParseMaterial(std::string_view text, const std::string& file, std::string name);

/// The material assets by path: "Materials/SpriteBlinking" is the file
/// `Materials/SpriteBlinking.xml` of the asset source. Each is loaded once and shared;
/// a missing or broken file logs one error and gives the default material. Main thread.
class MaterialLibrary {
public:
    explicit MaterialLibrary(const AssetSource& files);

    /// Never null. An empty path gives the default.
    MaterialRef Get(std::string_view path);
    /// The built-in plain sprite material: shader Sprite, alpha blending.
    const MaterialRef& Default() const { return _default; }
    size_t LoadedCount() const { return _materials.size(); }

private:
    const AssetSource& _files;
    MaterialRef _default;
    std::unordered_map<std::string, MaterialRef> _materials;
};

}  // namespace nk
