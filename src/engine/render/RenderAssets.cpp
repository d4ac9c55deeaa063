/*
 * Connects data fields to the render libraries. The field codecs receive only text and a load
 * context, so they reach the libraries through one process-wide pointer, which SetCurrent stores
 * and Require checks before use.
 */
#include "engine/render/RenderAssets.h"

#include "engine/base/Log.h"

namespace nk {

namespace {

RenderAssets*& TheAssets() {
    static RenderAssets* current = nullptr;
    return current;
}

// The dereference at the end relies on Fail not returning.
RenderAssets& Require(const FieldSource& source) {
    RenderAssets* assets = RenderAssets::Current();
    if (!assets)
        source.Fail("no render assets are set up to resolve '" + std::string(source.text) + "'");
    return *assets;
}

}  // namespace

RenderAssets::RenderAssets(const AssetSource& files, const ImageCodec& codec, GraphicsDevice& device,
                           AtlasOptions atlas)
    : _sprites(files, codec, device, atlas), _materials(files) {}

RenderAssets::~RenderAssets() {
    // Clears the pointer only if it is this instance, so destroying another one leaves the current
    // one in place.
    if (Current() == this)
        SetCurrent(nullptr);
}

RenderAssets* RenderAssets::Current() {
    return TheAssets();
}

void RenderAssets::SetCurrent(RenderAssets* assets) {
    TheAssets() = assets;
}

void FieldCodec<SpriteRef>::Parse(SpriteRef& field, const FieldSource& source, LoadContext&) {
    if (source.text.empty()) {
        field = nullptr;
        return;
    }
    field = Require(source).Sprites().Get(source.text);
}

void FieldCodec<SpritePath>::Parse(SpritePath& field, const FieldSource& source, LoadContext&) {
    field.path = std::string(source.text);
    // An empty path skips Require and so needs no current instance. A missing picture is only
    // logged, and the field keeps its path.
    if (!field.path.empty() && !Require(source).Sprites().HasPicture(field.path))
        Log::Error("{}:{}: no picture '{}' (no .png or .jpg)", source.file, source.line, field.path);
}

void FieldCodec<MaterialRef>::Parse(MaterialRef& field, const FieldSource& source, LoadContext&) {
    // Unlike the sprite codecs, this one needs a current instance even for empty text, because the
    // default material belongs to it.
    RenderAssets& assets = Require(source);
    field = source.text.empty() ? assets.Materials().Default() : assets.Materials().Get(source.text);
}

}  // namespace nk
