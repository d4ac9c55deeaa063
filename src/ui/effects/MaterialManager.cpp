/*
 * Loads one shared material per kind when the manager is created, and answers questions about
 * their paths, pulse and shader.
 */
#include "ui/effects/MaterialManager.h"

#include "engine/render/RenderAssets.h"

#include <cmath>

namespace nk {

namespace {

// The order must match the values of Mat, which index this table and `_materials` alike.
constexpr std::string_view kPaths[MaterialManager::kCount] = {
    "Materials/SpriteDefault",      "Materials/SpriteHighlight",    "Materials/SpriteBlinking",
    "Materials/SpriteBlinkingFast", "Materials/SpriteBlinkingSlow", "Materials/SpriteBlinkingAggressive",
    "Materials/SpriteBurned",       "Materials/SpriteSepia",        "Materials/Sprites-Additive"};

}  // namespace

std::string_view MaterialManager::PathOf(Mat kind) {
    // A value outside the enum gives an empty path.
    const int index = int(kind);
    return index >= 0 && index < kCount ? kPaths[index] : std::string_view{};
}

// The sine is taken in double, so long game times keep their precision until the result is
// narrowed.
float MaterialManager::Phase(double time) {
    return float(std::sin(double(kPhaseRate) * time));
}

void MaterialManager::OnCreate() {
    // No call to the singleton's hook: this manager stays in the scene it was made in.
    RenderAssets* assets = GetWorld().GetService<RenderAssets>();
    // Without any asset library, each kind gets its own blank material, so no entry is null.
    if (!assets)
        assets = RenderAssets::Current();
    for (int i = 0; i < kCount; ++i) {
        if (assets)
            _materials[size_t(i)] = assets->Materials().Get(kPaths[i]);
        else
            _materials[size_t(i)] = std::make_shared<Material>();
    }
}

bool MaterialManager::IsAdditive(const Material* material) const {
    const MaterialRef& additive = _materials[size_t(Mat::ADDITIVE)];
    return material && additive && material->UsesShaderOf(*additive);
}

}  // namespace nk
