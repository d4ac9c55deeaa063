/*
 * Makes the motion components known to the registry and fills the binding table with the sprite
 * and particle properties that can be animated. Classes are registered first, then the accessors
 * are bound.
 */
#include "engine/motion/RegisterMotion.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/PropertyBinding.h"
#include "engine/motion/StateMachine.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"

namespace nk {
namespace {

void SwapSprite(SpriteRenderer& renderer, const std::string& path) {
    // An empty path clears the sprite before the assets are looked up, so clearing works even when
    // there are none.
    if (path.empty()) {
        renderer.SetSprite(nullptr);
        return;
    }
    RenderAssets* assets = RenderAssets::Current();
    if (!assets) {
        Log::Warning("sprite '{}' cannot be shown: no render assets", path);
        return;
    }
    renderer.SetSprite(assets->Sprites().Get(path));
}

void BindRenderProperties() {
    PropertyBindings::BindColor<SpriteRenderer>(
        "color", [](SpriteRenderer& r) { return r.GetColor(); },
        [](SpriteRenderer& r, Color c) { r.SetColor(c); });
    PropertyBindings::BindFloat<SpriteRenderer>(
        "fill", [](SpriteRenderer& r) { return r.Fill(); }, [](SpriteRenderer& r, float v) { r.SetFill(v); });
    PropertyBindings::BindText<SpriteRenderer>("sprite", SwapSprite);
    // Both names drive the same tint field. The "color" one also makes "alpha" resolve on a
    // particle system, as that looks for a colour binding of that name.
    for (const char* name : {"tint", "color"}) {
        PropertyBindings::BindColor<ParticleSystem>(
            name, [](ParticleSystem& p) { return p.tint; }, [](ParticleSystem& p, Color c) { p.tint = c; });
    }
    PropertyBindings::BindFloat<ParticleSystem>(
        "rate", [](ParticleSystem& p) { return p.rate; }, [](ParticleSystem& p, float v) { p.rate = v; });
}

}  // namespace

void RegisterMotion() {
    Registry::Add<Animator>("Animator");
    Registry::Add<StateMachine>("StateMachine");
    Registry::Add<ParticleSystem, Renderer>("ParticleSystem");
    BindRenderProperties();
}

}  // namespace nk
